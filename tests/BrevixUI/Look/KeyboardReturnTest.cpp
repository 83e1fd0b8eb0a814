// Where the keys go back to: a panel that a control opened closes (chosen or cancelled) with the
// control still there, rebuilt meanwhile, or replaced by the one that takes turns with it; a
// control that went with the keys while the window was active; what a flow hands the keys on to;
// a pop-over over a control that was rebuilt; and the user's own next key, after which nothing
// is taken back.
#include "BrevixUI/Look/KeyboardReturn.h"

#include "support/widgets/KeyboardFocus.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

class KeyboardReturnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeyboardReturn::install();
        column = new QVBoxLayout(&window);
        first = button(QStringLiteral("first"));
        opener = button(QStringLiteral("opener"));
        after = button(QStringLiteral("after"));
        ASSERT_TRUE(giveKeyboardFocus(window, opener));
    }

    QPushButton* button(const QString& name, int at = -1)
    {
        auto* made = new QPushButton(name, &window);
        made->setObjectName(name);
        column->insertWidget(at, made);
        made->show();
        return made;
    }

    // Another window takes the activation while `meanwhile` runs (a panel, modal over this one),
    // then this window has it back.
    bool awayWhile(const std::function<void()>& meanwhile) { return awayBehindAPanel(window, meanwhile); }

    // The opener made again in its place (a plan update), the old one deleted.
    QPushButton* rebuildOpener()
    {
        const int at = column->indexOf(opener);
        delete opener;
        opener = button(QStringLiteral("opener"), at);
        return opener;
    }

    QWidget window;
    QVBoxLayout* column = nullptr;
    QPushButton* first = nullptr;
    QPushButton* opener = nullptr;
    QPushButton* after = nullptr;
};

// A panel closes: the keys are on the control that opened it, or on the one made again in its
// place (matched by its object name), whether it was made again while the panel was open or only
// once the window is back; a panel closed with nothing done leaves the opener as it was.
TEST_F(KeyboardReturnTest, APanelClosedGivesTheKeysBackToItsOpenerOrToWhatStandsInItsPlace)
{
    for (const char* when : {"cancelled", "rebuilt behind the panel", "rebuilt once back"}) {
        SCOPED_TRACE(when);
        const std::string how = when;
        opener->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(awayWhile([&] {
            if (how == "rebuilt behind the panel")
                rebuildOpener();
        }));
        if (how == "rebuilt once back") {
            // Deleted later (the click that led here may still run in it), hidden first.
            QPushButton* old = opener;
            old->hide();
            old->deleteLater();
            opener = button(QStringLiteral("opener"), column->indexOf(old));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }
}

// "Choose a picture…" hides as "Change…" shows in the same place: the keys go on to "Change…",
// not to the next stop, also when it shows only after Qt has moved them on; a control switched
// off while it works has them back once on again. With nothing in its place the next stop keeps
// them; and a key the user types first ends the wait.
TEST_F(KeyboardReturnTest, AControlThatGoesWithTheKeysHandsThemToTheOneTakingItsTurn)
{
    QPushButton* change = button(QStringLiteral("change"), column->indexOf(opener) + 1);
    change->hide();
    KeyboardReturn::setPlace(opener, QStringLiteral("logo"));
    KeyboardReturn::setPlace(change, QStringLiteral("logo"));
    opener->hide();
    EXPECT_EQ(QApplication::focusWidget(), after) << "Qt moves the keys on at once";
    change->show();
    EXPECT_EQ(QApplication::focusWidget(), change);

    // Switched off while it works (a file it opened being read) and on again: it has them back.
    change->setEnabled(false);
    EXPECT_NE(QApplication::focusWidget(), change);
    change->setEnabled(true);
    EXPECT_EQ(QApplication::focusWidget(), change);

    // Nothing in its place: Qt's next stop (its chain wraps from the last one made to the first).
    change->setFocus(Qt::TabFocusReason);
    KeyboardReturn::setPlace(change, QString());
    change->hide();
    EXPECT_EQ(QApplication::focusWidget(), first);

    // The user types before a stand-in comes: the keys stay where the user found them.
    first->setFocus(Qt::TabFocusReason);
    first->hide();
    ASSERT_EQ(QApplication::focusWidget(), opener->isVisible() ? opener : after);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
    QPushButton* standIn = button(QStringLiteral("first"), 0);
    EXPECT_NE(QApplication::focusWidget(), standIn);
}

// A flow hands the keys on (the new folder's row after "Add a folder…"): to the row's first stop,
// once the row shows; only when its opener had them (a click gives a button no keys).
TEST_F(KeyboardReturnTest, WhatAFlowMadeTakesTheKeysOnlyFromAnOpenerThatHadThem)
{
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "opened with the keys" : "opened with a click");
        (opened ? opener : first)->setFocus(Qt::TabFocusReason);
        auto* row = new QWidget(&window);
        auto* line = new QVBoxLayout(row);
        auto* label = new QWidget(row);
        auto* rowSwitch = new QPushButton(QStringLiteral("switch"), row);
        line->addWidget(label);
        line->addWidget(rowSwitch);
        ASSERT_TRUE(awayWhile([&] {
            column->insertWidget(0, row);
            row->hide(); // shown later, as a list shows a row once it has laid it out
        }));
        KeyboardReturn::handOn(opener, row);
        EXPECT_EQ(QApplication::focusWidget(), opened ? static_cast<QWidget*>(opener) : first) << "before it shows";
        row->show();
        EXPECT_EQ(QApplication::focusWidget(), opened ? static_cast<QWidget*>(rowSwitch) : first);
        delete row;
    }
}

// A pop-over opened from a control that is made again while it is open: closed, the keys go to
// the control in its place (Qt would leave them with no widget at all).
TEST_F(KeyboardReturnTest, APopOverClosedOverARebuiltOpenerGivesTheKeysToItsStandIn)
{
    opener->setFocus(Qt::TabFocusReason);
    auto* popover = new QWidget(&window, Qt::Popup);
    auto* inside = new QPushButton(QStringLiteral("inside"), popover);
    popover->show();
    inside->setFocus(Qt::PopupFocusReason);
    rebuildOpener();
    popover->close();
    delete popover;
    EXPECT_EQ(QApplication::focusWidget(), opener);
}

}
