// The menus' Alt letters are underlined while the keys are on the menus and not otherwise: held
// Alt, the bar holding the keyboard after a lone Alt, a menu opened by Alt and its letter; never
// for a menu opened by the pointer, and gone again once Escape hands the keys back.
#include "BrevixUI/Look/AltMnemonics.h"
#include "BrevixUI/Look/MenuMarks.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AltMnemonicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MenuMarks::install();
        window.setCentralWidget(field);
        file = window.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("Open…"));
        window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("Copy"));
        window.resize(400, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        rest = bar()->grab().toImage();
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::processEvents();
    }

    QMenuBar* bar() { return window.menuBar(); }
    // Closing menus settles after the event loop has run once.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    bool barLooksAtRest() { return bar()->grab().toImage() == rest; }

    QMainWindow window;
    QLineEdit* field = new QLineEdit;
    QMenu* file = nullptr;
    QImage rest;
};

TEST_F(AltMnemonicsTest, ALoneAltShowsTheLettersUntilEscapeHandsTheKeysBack)
{
    EXPECT_FALSE(AltMnemonics::shown(bar()));
    QTest::keyPress(field, Qt::Key_Alt);
    EXPECT_TRUE(AltMnemonics::shown(bar()));
    EXPECT_FALSE(barLooksAtRest()) << "no letter underlined while Alt is held";
    QTest::keyRelease(field, Qt::Key_Alt, Qt::AltModifier);
    settle();
    ASSERT_TRUE(bar()->hasFocus()) << "a lone Alt puts the keyboard on the bar";
    EXPECT_TRUE(AltMnemonics::shown(bar()));
    QTest::keyClick(bar(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(bar()->hasFocus());
    EXPECT_FALSE(AltMnemonics::shown(bar()));
    EXPECT_TRUE(barLooksAtRest());
}

TEST_F(AltMnemonicsTest, AMenuOpenedByItsLetterShowsThemAndOneOpenedByThePointerDoesNot)
{
    // By the keys: Alt+F.
    QTest::keyPress(field, Qt::Key_Alt);
    QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    settle();
    ASSERT_TRUE(file->isVisible()) << "Alt+F opened no menu";
    EXPECT_TRUE(AltMnemonics::shown(file));
    EXPECT_TRUE(AltMnemonics::shown(bar()));
    // Escape closes the menu and leaves the keys on the bar, its letters still shown; a second
    // hands them back.
    QTest::keyClick(file, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(AltMnemonics::shown(bar()), bar()->hasFocus());
    if (bar()->hasFocus())
        QTest::keyClick(bar(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(AltMnemonics::shown(bar()));
    EXPECT_FALSE(AltMnemonics::shown(file));

    // By the pointer, after a key pressed elsewhere.
    QTest::keyClick(field, Qt::Key_A);
    const QRect title = bar()->actionGeometry(bar()->actions().first());
    QTest::mouseClick(bar(), Qt::LeftButton, {}, title.center());
    settle();
    ASSERT_TRUE(file->isVisible()) << "the click opened no menu";
    EXPECT_FALSE(AltMnemonics::shown(file));
    EXPECT_FALSE(AltMnemonics::shown(bar()));
}

TEST_F(AltMnemonicsTest, AltLetGoInAnotherWindowLeavesNoLettersBehind)
{
    QTest::keyPress(field, Qt::Key_Alt);
    ASSERT_TRUE(AltMnemonics::shown(bar()));
    // Alt+Tab: the window goes, the release never comes.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window, &deactivate);
    EXPECT_FALSE(AltMnemonics::shown(bar()));
}

}
