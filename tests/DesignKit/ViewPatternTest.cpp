/*
 * Tests the pieces that keep widgets in step with a model: a recompute put off to the event loop,
 * widgets reused by key, and fields that are not overwritten while they have the focus. The event
 * loop is turned by hand, so a test can look at the state before and after the deferred work. The
 * last test joins two of the pieces: losing the focus requests a refresh, and the refresh then
 * writes the field.
 */
#include "DesignKit/ViewPattern/FieldEcho.h"
#include "DesignKit/ViewPattern/KeyedWidgets.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

TEST(PlanRefresh, ManyRequestsInOneTurnRecomputeOnce)
{
    QObject owner;
    int runs = 0;
    auto* refresh = new PlanRefresh(&owner, [&] { ++runs; });
    for (int i = 0; i < 5; ++i)
        refresh->request();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(refresh->isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // A finished run must leave the object ready for the next request.
    refresh->request();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
}

TEST(PlanRefresh, FlushRunsNowAndNotAgain)
{
    QObject owner;
    int runs = 0;
    auto* refresh = new PlanRefresh(&owner, [&] { ++runs; });
    refresh->flush();
    // Nothing was requested, so there is nothing to flush.
    EXPECT_EQ(runs, 0);
    refresh->request();
    refresh->flush();
    EXPECT_EQ(runs, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(PlanRefresh, DiesWithItsOwner)
{
    // Declared outside the owner's block, so that a run arriving too late would count here instead
    // of writing to a dead variable.
    int runs = 0;
    {
        QObject owner;
        (new PlanRefresh(&owner, [&] { ++runs; }))->request();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

namespace {

struct Element
{
    int id;
    QString text;
};

}

TEST(KeyedWidgets, KeepsWidgetsOfElementsThatStay)
{
    QWidget parent;
    KeyedWidgets<int, QLabel> labels;
    int made = 0;
    auto reconcile = [&](const QList<Element>& plan) {
        return labels.reconcile(
            plan, [](const Element& e) { return e.id; },
            [&](const Element&) { ++made; return new QLabel(&parent); },
            [](QLabel& label, const Element& e) { label.setText(e.text); });
    };

    const QList<QLabel*> first = reconcile({{1, "a"}, {2, "b"}, {3, "c"}});
    ASSERT_EQ(first.size(), 3);
    QPointer<QLabel> gone = first[1];

    // Key 3 comes twice and its first element wins: the label reads "C", not "again", and four
    // elements give three widgets. Only key 4 is new, so `made` goes from 3 to 4.
    const QList<QLabel*> second = reconcile({{3, "C"}, {1, "a"}, {4, "d"}, {3, "again"}});
    EXPECT_EQ(made, 4);
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second[0], first[2]); // moved, same widget, updated in place
    EXPECT_EQ(second[0]->text(), "C");
    EXPECT_EQ(second[1], first[0]);
    EXPECT_EQ(labels.widget(4), second[2]);
    EXPECT_EQ(labels.widget(2), nullptr);
    EXPECT_EQ(labels.size(), 3);
    // processEvents() would not deliver a deleteLater() asked for at this loop level, so deferred
    // deletions are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(FieldEcho, AFocusedFieldKeepsWhatTheUserTyped)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = new QLineEdit(&window);
    auto* notes = new QPlainTextEdit(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(name);
    layout->addWidget(notes);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    other->setFocus();

    EXPECT_TRUE(FieldEcho::setText(name, "model"));
    EXPECT_FALSE(FieldEcho::setText(name, "model")); // already shown: the cursor stays

    name->setFocus();
    ASSERT_TRUE(FieldEcho::isBeingEdited(name));
    name->setText("typing");
    // The caret is put inside the text, where a rewrite would be seen to move it.
    name->setCursorPosition(3);
    EXPECT_FALSE(FieldEcho::setText(name, "typ"));
    EXPECT_EQ(name->text(), "typing");
    EXPECT_EQ(name->cursorPosition(), 3);
    // The guard is per field: notes is written although name is being edited.
    EXPECT_TRUE(FieldEcho::setPlainText(notes, "notes"));
    EXPECT_EQ(notes->toPlainText(), "notes");

    notes->setFocus();
    EXPECT_FALSE(FieldEcho::setPlainText(notes, "other notes"));
    EXPECT_TRUE(FieldEcho::setText(name, "typ"));
    bool wrote = false;
    EXPECT_FALSE(FieldEcho::writeUnlessEditing(notes, [&] { wrote = true; }));
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(FieldEcho::writeUnlessEditing(other, [&] { wrote = true; }));
    EXPECT_TRUE(wrote);

    // Leaving the field asks for a plan, which then writes the model's value.
    auto* refresh = new PlanRefresh(&window, [&] { FieldEcho::setPlainText(notes, "model notes"); });
    FieldEcho::refreshOnFocusOut(notes, refresh);
    // By the time the requested refresh runs, the focus is already elsewhere, so the write goes
    // through.
    other->setFocus();
    EXPECT_TRUE(refresh->isPending());
    QCoreApplication::processEvents();
    EXPECT_EQ(notes->toPlainText(), "model notes");
}
