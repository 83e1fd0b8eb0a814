#include "BrevixUI/About/AboutView.h"
#include "BrevixUI/About/AboutWindowController.h"
#include "BrevixUI/Look/PanelScroll.h"
#include "BrevixUI/Look/WindowPlacement.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The window lives for the whole run, so these run in order on one window.
TEST(AboutWindow, OneWindowForTheRunWithTheAccentReadOnce)
{
    MemoryDefaultsStore store;
    store.setBool(DefaultsKeys::useSystemAccent, false);
    store.setString(DefaultsKeys::accent, QStringLiteral("green"));
    EXPECT_EQ(AboutWindowController::window(), nullptr);

    AboutWindowController::show(store);
    QWidget* window = AboutWindowController::window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About Tessary"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(DesignEnvironment::values(window).designKitTheme.accent.name, QStringLiteral("green"));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(window->windowType(), Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    // Centred by its frame (here the estimate: this platform draws none).
    EXPECT_EQ(window->geometry().marginsAdded(WindowPlacement::frameMargins(*window)).center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());

    window->move(window->pos() + QPoint(10, 10));
    const QPoint moved = window->pos();
    window->close();
    store.setString(DefaultsKeys::accent, QStringLiteral("pink"));
    AboutWindowController::show(store);
    EXPECT_EQ(AboutWindowController::window(), window) << "the same window again";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), moved) << "where it was left";
    EXPECT_EQ(DesignEnvironment::values(window).designKitTheme.accent.name, QStringLiteral("green"))
        << "the theme is read once";

    // Escape closes it. (Checked here: the window lives for the run over this test's store.)
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    // Shown again after Acknowledgements had the keys, it has them itself: no row a Space away.
    AboutWindowController::show(store);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window);
    AboutView* view = window->findChild<AboutView*>();
    ASSERT_TRUE(view);
    view->row()->setFocus(Qt::TabFocusReason);
    window->close();
    AboutWindowController::show(store);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window);
    window->close();
}

// The panel's scroll is a Tab stop only while its content outgrows it: one that fits would ring
// the panel's edge and scroll nothing.
TEST(PanelScroll, ATabStopOnlyWhileTheContentOutgrowsIt)
{
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* content = new QWidget;
    content->setMinimumHeight(100);
    QScrollArea* scroll = PanelScroll::make(content, &panel);
    layout->addWidget(scroll);
    panel.resize(300, 400);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus);
    content->setMinimumHeight(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->focusPolicy() == Qt::TabFocus; }));
    content->setMinimumHeight(100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->focusPolicy() == Qt::NoFocus; }));
}

TEST(AboutView, VersionLine)
{
    EXPECT_EQ(AboutView::versionLine("1.2", "34"), QStringLiteral("Version 1.2 (34)"));
    EXPECT_EQ(AboutView::versionLine("1.2", ""), QStringLiteral("Version 1.2"));
    EXPECT_EQ(AboutView::versionLine("", "34"), QStringLiteral("Development build"));
}

}
