/*
 * Presses keys in real widgets to see whether the widget or a menu gets them. The fixture installs
 * the filter and shows an active window; menuFires() then binds the keys to a temporary action,
 * presses them and reports whether it was triggered: false means the menu did not get them, true
 * that it did. The last test builds a main window of its own and follows a lone Alt by the focus
 * and the bar's active title.
 */
#include "BrevixUI/Look/TextKeysFirst.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a field, a read-only field, a spin box and a list ("the grid"), and one menu
// action for each key the cases press.
class TextKeysFirstTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TextKeysFirst::install();
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(readOnly),
                           static_cast<QWidget*>(spin), static_cast<QWidget*>(grid)})
            layout->addWidget(w);
        field->setText("hello world");
        readOnly->setText("hello world");
        readOnly->setReadOnly(true);
        grid->addItems({"a", "b"});
        window.show();
        window.activateWindow();
        // Focus and shortcuts need an active window; a failure here keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Whether the action bound to the keys fired when they were pressed in `target`.
    bool menuFires(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        // The action lives for one press: two actions with the same keys in one window would be
        // ambiguous, and neither would be triggered.
        QAction action(&window);
        action.setShortcut(QKeySequence(int(mods) | int(key)));
        window.addAction(&action);
        QSignalSpy fired(&action, &QAction::triggered);
        target->setFocus();
        QTest::keyClick(target, key, mods);
        window.removeAction(&action);
        return fired.count() > 0;
    }

    // Declared first, because the widgets below take it as their parent as they are made; it also
    // deletes them.
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QLineEdit* readOnly = new QLineEdit(&window);
    QSpinBox* spin = new QSpinBox(&window);
    QListWidget* grid = new QListWidget(&window);
};

TEST_F(TextKeysFirstTest, EditingKeysInAFieldBeatTheMenus)
{
    // Position 11 is the end of the text, and a word to the left of it is 6, where "world" starts.
    field->setCursorPosition(11);
    EXPECT_FALSE(menuFires(field, Qt::Key_Left, Qt::ControlModifier));
    EXPECT_EQ(field->cursorPosition(), 6); // moved a word
    EXPECT_FALSE(menuFires(field, Qt::Key_Left, Qt::AltModifier));
    EXPECT_FALSE(menuFires(field, Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_FALSE(menuFires(spin, Qt::Key_Up, Qt::ControlModifier));
}

TEST_F(TextKeysFirstTest, OtherKeysAndPlacesPassOn)
{
    EXPECT_TRUE(menuFires(grid, Qt::Key_Left, Qt::ControlModifier));
    EXPECT_TRUE(menuFires(field, Qt::Key_Left, Qt::MetaModifier | Qt::AltModifier));
    EXPECT_TRUE(menuFires(readOnly, Qt::Key_Left, Qt::AltModifier));
    EXPECT_TRUE(menuFires(field, Qt::Key_Home, Qt::AltModifier));
    // The same press that the editable spin box kept from the menu now reaches it.
    spin->setReadOnly(true);
    EXPECT_TRUE(menuFires(spin, Qt::Key_Up, Qt::ControlModifier));
}

TEST_F(TextKeysFirstTest, InstallsOneFilter)
{
    // With the call in SetUp() the filter is installed three times here; it is counted by its
    // object name, directly under the application.
    TextKeysFirst::install();
    TextKeysFirst::install();
    EXPECT_EQ(qApp->findChildren<QObject*>("textKeysFirst", Qt::FindDirectChildrenOnly).size(), 1);
}

}

#include "BrevixUI/Look/MenuMarks.h"

#include <QMainWindow>
#include <QMenuBar>

namespace {

// A lone Alt press and release puts the keyboard on the menu bar (the arrows then walk its
// titles), except from a text field, which keeps its Alt; Alt with the title's letter opens the
// menu from the field too.
TEST(MenuBarAlt, ALoneAltGivesTheBarTheKeysExceptFromATextField)
{
    TextKeysFirst::install();
    QMainWindow window;
    MenuMarks style;
    window.menuBar()->setStyle(&style);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open"));
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("Undo"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* plain = new QWidget;
    plain->setFocusPolicy(Qt::StrongFocus);
    auto* field = new QLineEdit;
    layout->addWidget(plain);
    layout->addWidget(field);
    window.setCentralWidget(page);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto loneAlt = [](QWidget* target) {
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
    };

    field->setFocus();
    loneAlt(field);
    EXPECT_EQ(QApplication::focusWidget(), field);
    // Left would walk the titles if the bar had the keys; no active title shows that it has not.
    QTest::keyClick(field, Qt::Key_Left);
    EXPECT_EQ(window.menuBar()->activeAction(), nullptr);

    plain->setFocus();
    loneAlt(plain);
    // Asserted, not just expected, because the lines below use the bar's active action, which
    // needs the bar to have the keys.
    ASSERT_EQ(QApplication::focusWidget(), window.menuBar());
    EXPECT_EQ(window.menuBar()->activeAction(), file->menuAction());
    QTest::keyClick(window.menuBar(), Qt::Key_Right);
    EXPECT_EQ(window.menuBar()->activeAction()->text(), "&Edit");
    QTest::keyClick(window.menuBar(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), plain) << "Escape gives the keys back";

    field->setFocus();
    QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(waitFor([&] { return file->isVisible(); }, 2000));
    file->hide();
    // A widget does not own the style set on it, and this one is destroyed before the window, so
    // the bar has to let go of it first.
    window.menuBar()->setStyle(nullptr);
}

}
