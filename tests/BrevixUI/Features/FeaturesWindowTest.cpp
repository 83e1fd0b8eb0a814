/*
 * Tests the Features window from its plain rules up to the live widgets. The first tests call the
 * tab table and the plan functions with simple values and need no window. The view tests build a
 * shown window through Made, drive it with key, mouse and hover events, and read back its tab,
 * search, open rows and painted pixels. The last test goes through the controller's static
 * functions, whose window lives on between calls, so its steps build on each other and must stay
 * in order.
 */
#include "BrevixUI/Features/FeaturesTab.h"
#include "BrevixUI/Features/FeaturesWindow.h"
#include "BrevixUI/Features/FeaturesWindowController.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Symbols/SymbolTable.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using Tab = FeaturesWindowTab;

TEST(FeaturesWindowTabs, RawValuesTitlesAndSymbols)
{
    struct Row { Tab tab; const char* raw; QString title; const char* symbol; };
    const QList<Row> rows{{Tab::whatsNew, "whatsNew", QStringLiteral("What\u2019s New"), "sparkles"},
                          {Tab::features, "features", QStringLiteral("Features"), "list.bullet"},
                          {Tab::guide, "guide", QStringLiteral("Guide"), "book"}};
    // The rows double as the expected order of allCases(), so moving a row changes what the test
    // asks for.
    QList<Tab> order;
    for (const Row& row : rows) {
        order << row.tab;
        EXPECT_EQ(FeaturesWindowTabs::rawValue(row.tab), row.raw);
        EXPECT_EQ(FeaturesWindowTabs::fromRawValue(row.raw), row.tab);
        EXPECT_EQ(FeaturesWindowTabs::title(row.tab), row.title);
        // Only checks that the tab's symbol can be found in SymbolTable; row.symbol is the label
        // printed on a failure.
        EXPECT_TRUE(SymbolTable::find(FeaturesWindowTabs::symbol(row.tab))) << row.symbol;
    }
    EXPECT_EQ(FeaturesWindowTabs::allCases(), order);
    // The lookup from a raw value is exact: a capital, a hyphen, a leading space or an empty text
    // finds no tab.
    for (const char* wrong : {"Guide", "", "whats-new", " features"})
        EXPECT_FALSE(FeaturesWindowTabs::fromRawValue(wrong)) << wrong;
}

TEST(FeaturesWindowPlan, FillInkHoverAndNeighbours)
{
    using namespace FeaturesWindowPlan;
    // The arguments are the tab, the selected tab and the hovered tab. Selection wins: a tab that
    // is both selected and hovered still gets "card".
    EXPECT_EQ(FeaturesWindowPlan::fill(Tab::features, Tab::features, Tab::features), "card");
    EXPECT_EQ(FeaturesWindowPlan::fill(Tab::guide, Tab::features, Tab::guide), "controlRest");
    EXPECT_EQ(FeaturesWindowPlan::fill(Tab::guide, Tab::features, Tab::whatsNew), std::nullopt);
    // std::nullopt makes argument-dependent lookup consider std::fill for an unqualified call, so
    // the namespace is spelled out here.
    EXPECT_EQ(FeaturesWindowPlan::fill(Tab::guide, Tab::features, std::nullopt), std::nullopt);
    EXPECT_EQ(ink(Tab::guide, Tab::guide), "text1");
    EXPECT_EQ(ink(Tab::whatsNew, Tab::guide), "text2");

    // Leaving clears only the tab it still names.
    EXPECT_EQ(afterLeave(Tab::features, Tab::features), std::nullopt);
    // The pointer is already on the guide when the leave for features arrives, so the guide stays
    // hovered.
    EXPECT_EQ(afterLeave(Tab::guide, Tab::features), Tab::guide);
    EXPECT_EQ(afterLeave(std::nullopt, Tab::features), std::nullopt);

    // Neighbours do not wrap: a step off either end gives nothing, which is what keeps the arrow
    // keys at the ends of the bar.
    EXPECT_EQ(neighbour(Tab::whatsNew, -1), std::nullopt);
    EXPECT_EQ(neighbour(Tab::whatsNew, 1), Tab::features);
    EXPECT_EQ(neighbour(Tab::guide, -1), Tab::features);
    EXPECT_EQ(neighbour(Tab::guide, 1), std::nullopt);
}

TEST(FeaturesWindowPlan, OnlyTheFeaturesButtonCarriesTheCountAndPaddingsStayFixedWhenTextGrows)
{
    using namespace FeaturesWindowPlan;
    // The last argument is the text scale. The same button at 1 and at 2 shows which measures grow
    // and which stay.
    const TabButton plain = tabButton(Tab::features, 54, 1);
    const TabButton doubled = tabButton(Tab::features, 54, 2);
    // The pill is optional and is dereferenced below, so the test stops here if it is absent.
    ASSERT_TRUE(plain.pill && doubled.pill);
    EXPECT_EQ(plain.count, "54");
    EXPECT_DOUBLE_EQ(plain.symbol.left(), TabButton::horizontal);
    EXPECT_DOUBLE_EQ(doubled.symbol.left(), TabButton::horizontal);
    EXPECT_DOUBLE_EQ(doubled.symbol.width(), 22);
    // The space after the pill equals the space before the symbol, with up to 1 of slack.
    EXPECT_NEAR(plain.size.width() - plain.pill->right(), TabButton::horizontal, 1);
    EXPECT_GT(doubled.size.height(), plain.size.height());
    EXPECT_FALSE(tabButton(Tab::guide, 54, 1).pill);
    EXPECT_FALSE(tabButton(Tab::whatsNew, 54, 1).pill);
}

TEST(FeaturesWindowPlan, SearchAndItsMessage)
{
    using namespace FeaturesWindowPlan;
    const QList<Feature>& all = Feature::all();
    // A query of nothing but spaces counts as no search and keeps the whole list in its order.
    EXPECT_EQ(matching(all, QStringLiteral("   ")), all);
    EXPECT_TRUE(matching(all, QStringLiteral(" xyzzy ")).isEmpty());
    // The message quotes the query with its outer spaces, exactly as it was typed.
    EXPECT_EQ(noMatch(QStringLiteral(" xyz ")), QStringLiteral("Nothing matches \u201C xyz \u201D."));
    // Shown plain: markup and placeholders stay as typed.
    EXPECT_EQ(noMatch(QStringLiteral("<b>%1")), QStringLiteral("Nothing matches \u201C<b>%1\u201D."));
}

namespace {

// A shown window together with what it needs. Members are initialised in declaration order, so
// store and anchors must stay above window: its constructor is handed the store and a callback
// that writes to anchors. The callback captures this, so a Made must not be copied or moved.
struct Made {
    explicit Made(Tab tab, std::optional<QString> section = std::nullopt)
        : window(store, tab, std::move(section), 720, 600, [this](const QString& anchor) {
              // Records each guide page made, so a test can tell both how many there were and
              // which anchor each one got.
              anchors << anchor;
              return new QWidget;
          })
    {
        window.resize(720, 600);
        // isVisible() is true only when the ancestors are shown too, so the visibility checks in
        // the tests rely on this call.
        window.show();
    }
    MemoryDefaultsStore store;
    QStringList anchors;
    FeaturesWindow window;
};

}

TEST(FeaturesWindowView, TheSearchFieldBelongsToTheFeaturesTabOnly)
{
    for (Tab tab : FeaturesWindowTabs::allCases()) {
        Made made(tab);
        EXPECT_EQ(made.window.searchBox()->isVisible(), tab == Tab::features) << int(tab);
        EXPECT_EQ(made.window.column()->width(), 720);
    }
    Made made(Tab::features);
    EXPECT_EQ(made.window.searchField()->placeholderText(), QStringLiteral("Search features\u2026"));
    EXPECT_EQ(made.window.searchField()->parentWidget()->height(), 30);
    // The column stays 720 wide and centred in a wider window.
    made.window.resize(1000, 700);
    // Lets pending events run, so that the resize has reached the layout before the geometry is
    // read.
    QTest::qWait(0);
    // The spare width is split evenly: (1000 - 720) / 2 = 140 on the left.
    EXPECT_EQ(made.window.column()->geometry(), QRect(140, 0, 720, 700));
}

TEST(FeaturesWindowView, ANoMatchSearchLeavesOnlyTheMessageAndTheCountStays)
{
    Made made(Tab::features);
    FeaturesWindow& window = made.window;
    const QString count = QString::number(Feature::all().size());
    // Typed key by key to go through the field itself; setSearch() further down enters the query
    // directly.
    QTest::keyClicks(window.searchField(), QStringLiteral(" xyz "));
    EXPECT_FALSE(window.featuresTab()->isVisible());
    ASSERT_TRUE(window.noMatchLabel()->isVisible());
    EXPECT_EQ(window.noMatchLabel()->text(), QStringLiteral("Nothing matches \u201C xyz \u201D."));
    EXPECT_EQ(FeaturesWindowPlan::tabButton(Tab::features, int(Feature::all().size()), 1).count, count);

    // Its words stand 40 below the top of the page's content and 40 above the message's end.
    QCoreApplication::processEvents();
    QLabel* message = window.noMatchLabel();
    QWidget* page = window.scrollArea()->widget();
    // The label's rectangle in the page's coordinates, so that the distances below are measured
    // from the page's own edges.
    const QRect words(message->mapTo(page, QPoint(0, 0)), message->size());
    // At least one line of text tall, which rules out a label squeezed flat by the layout.
    EXPECT_GE(words.height(), QFontMetrics(message->font()).height());
    EXPECT_EQ(words.top(), 8 + 40) << "the page's padding, then the message's own 40";
    // QRect::bottom() is top + height - 1, hence the + 1. With words 16 high from 48, bottom() is
    // 63 and the page must be at least 63 + 1 + 40 + 24 = 128 high.
    EXPECT_GE(page->height(), words.bottom() + 1 + 40 + 24);

    // Spaces alone bring back the full list and hide the message, the same rule that matching()
    // follows.
    window.setSearch(QStringLiteral("   "));
    EXPECT_TRUE(window.featuresTab()->isVisible());
    EXPECT_FALSE(window.noMatchLabel()->isVisible());
    EXPECT_EQ(window.featuresTab()->plan().rows.size(), Feature::all().size());
}

TEST(FeaturesWindowView, SearchAndOpenRowsSurviveTabSwitches)
{
    Made made(Tab::features);
    FeaturesWindow& window = made.window;
    window.setSearch(QStringLiteral("crop"));
    // value(0) gives a default row when the list is empty, so a search without results fails at
    // the check below instead of reading past the end.
    const QString first = window.featuresTab()->plan().rows.value(0).id;
    ASSERT_FALSE(first.isEmpty());
    window.featuresTab()->toggle(first);
    // Clicks close to the corner, so the button's edge has to take the click as well as its text.
    QTest::mouseClick(window.tabButton(Tab::whatsNew), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(window.tab(), Tab::whatsNew);
    EXPECT_FALSE(window.searchBox()->isVisible());
    QTest::mouseClick(window.tabButton(Tab::features), Qt::LeftButton);
    EXPECT_TRUE(window.searchBox()->isVisible());
    EXPECT_EQ(window.search(), "crop");
    // The open rows are read from the window, which still holds them after the features tab has
    // been left and chosen again.
    EXPECT_EQ(window.open(), QSet<QString>{first});
}

TEST(FeaturesWindowView, HoverEndsOnTheSecondButtonWhicheverEventComesFirst)
{
    Made made(Tab::whatsNew);
    FeaturesWindow& window = made.window;
    // Sends the event straight to the button and handles it at once, so the test alone decides the
    // order and no real pointer is involved.
    auto enter = [&](Tab tab) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(window.tabButton(tab), &event);
    };
    auto leave = [&](Tab tab) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(window.tabButton(tab), &event);
    };
    // First order: the old button is left before the new one is entered.
    enter(Tab::features);
    leave(Tab::features);
    enter(Tab::guide);
    EXPECT_EQ(window.hoveredTab(), Tab::guide);
    // Second order: the new button is entered while the guide is still hovered, and the guide's
    // late leave must not clear the new hover.
    enter(Tab::features);
    leave(Tab::guide);
    EXPECT_EQ(window.hoveredTab(), Tab::features);
    leave(Tab::features);
    EXPECT_EQ(window.hoveredTab(), std::nullopt);
}

TEST(FeaturesWindowView, TheBarIsOneTabStopAndTheArrowsChooseTheNeighbour)
{
    Made made(Tab::whatsNew);
    FeaturesWindow& window = made.window;
    EXPECT_EQ(window.tabBar()->focusPolicy(), Qt::StrongFocus);
    for (Tab tab : FeaturesWindowTabs::allCases())
        EXPECT_EQ(window.tabButton(tab)->focusPolicy(), Qt::NoFocus);
    // The window opens with the keyboard on the bar and no ring round it; the first arrow, or
    // coming by Tab, shows the ring.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // hasFocus() is true only in the active window, so the window is made active before the bar
    // takes the focus.
    QApplication::setActiveWindow(&window);
    window.tabBar()->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(window.tabBar()->hasFocus());
    // Detects the focus ring by painting the bar to an image and counting the pixels close to the
    // accent colour.
    const auto ringPixels = [&] {
        const QImage bar = window.tabBar()->grab().toImage();
        const QColor accent = DesignEnvironment::values(window.tabBar()).colors().accent();
        int count = 0;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x) {
                const QColor c = bar.pixelColor(x, y);
                // The comparison binds more loosely than the sums, so each pixel adds 1 or 0. A
                // pixel 10 off in every channel differs by 30 and counts; one 15 off differs by 45
                // and does not.
                count += std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green())
                             + std::abs(c.blue() - accent.blue()) < 40;
            }
        return count;
    };
    EXPECT_EQ(ringPixels(), 0);
    // The first tab has no left neighbour, so the tab stays, yet the key press still brings up the
    // ring.
    QTest::keyClick(window.tabBar(), Qt::Key_Left);
    EXPECT_EQ(window.tab(), Tab::whatsNew);
    EXPECT_GT(ringPixels(), 50);
    // setFocus() does nothing on a widget that already has the focus, so it is dropped first to
    // let the new reason arrive.
    window.tabBar()->clearFocus();
    window.tabBar()->setFocus(Qt::TabFocusReason);
    EXPECT_GT(ringPixels(), 50);
    window.tabBar()->clearFocus();
    window.tabBar()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ringPixels(), 0);
    // Three presses for two steps: features, then the guide, and the third stays on the guide.
    QTest::keyClick(window.tabBar(), Qt::Key_Right);
    QTest::keyClick(window.tabBar(), Qt::Key_Right);
    QTest::keyClick(window.tabBar(), Qt::Key_Right);
    EXPECT_EQ(window.tab(), Tab::guide);
}

TEST(FeaturesWindowView, TheGuideJumpsOnlyWhenMadeOnTheGuideTab)
{
    {
        Made made(Tab::guide, QStringLiteral("a-picture-s-own-settings"));
        // The page was made with the window because the guide was the opening tab, so it received
        // the section.
        EXPECT_EQ(made.anchors, QStringList{"a-picture-s-own-settings"});
        EXPECT_TRUE(made.window.guidePage()->isVisible());
    }
    {
        // Opened on another tab, the window makes no guide page yet, and the section is not kept
        // for later.
        Made made(Tab::features, QStringLiteral("a-picture-s-own-settings"));
        EXPECT_TRUE(made.anchors.isEmpty());
        made.window.setTab(Tab::guide);
        made.window.setTab(Tab::features);
        made.window.setTab(Tab::guide);
        // Made once, at the top.
        EXPECT_EQ(made.anchors, QStringList{QString()});
    }
    // Without a maker, a plain placeholder.
    MemoryDefaultsStore store;
    FeaturesWindow window(store, Tab::guide, QStringLiteral("quality"), 720, 600);
    ASSERT_TRUE(window.guidePage());
    EXPECT_EQ(window.guidePage()->objectName(), "features.guidePlaceholder");
}

TEST(FeaturesWindowControllerTest, OneWindowForTheRunWithFreshContentOnEveryCall)
{
    MemoryDefaultsStore store;
    // With the system accent off, the theme's accent has a fixed name that can be checked below on
    // any machine.
    store.setBool(QStringLiteral("useSystemAccent"), false);
    FeaturesWindowController::show(store, Tab::features);
    // Kept for the whole test, to prove that later calls bring back this same window.
    QWidget* window = FeaturesWindowController::window();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Tessary");
    FeaturesWindowController::content()->setTab(Tab::guide);
    EXPECT_EQ(window->windowTitle(), "Guide"); // the frame shows "Guide — Tessary": one name
    FeaturesWindowController::content()->setTab(Tab::features);
    EXPECT_EQ(window->windowTitle(), "Tessary");
    EXPECT_EQ(window->size(), QSize(720, 600));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(DesignEnvironment::values(window).designKitTheme.accent.name, "blue");
    FeaturesWindowController::content()->setSearch(QStringLiteral("crop"));
    const QString first = FeaturesWindowController::content()->featuresTab()->plan().rows.value(0).id;
    FeaturesWindowController::content()->featuresTab()->toggle(first);
    // Moved off its first position, so that a second show() which placed the window anew would be
    // noticed.
    window->move(window->pos() + QPoint(13, 7));
    const QRect frame = window->geometry();

    FeaturesWindowController::show(store, Tab::guide, QStringLiteral("quality"));
    // An object passed to deleteLater() stays a child until this event is delivered; without it,
    // replaced content could still be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FeaturesWindowController::window(), window);
    EXPECT_EQ(window->geometry(), frame);
    // Fetched again after the second show(), because a pointer to the earlier content may no
    // longer be valid.
    FeaturesWindow* content = FeaturesWindowController::content();
    EXPECT_EQ(content->tab(), Tab::guide);
    EXPECT_EQ(content->search(), "");
    EXPECT_TRUE(content->open().isEmpty());
    EXPECT_EQ(window->findChildren<FeaturesWindow*>().size(), 1);

    // Closing must only hide the window: the pointer taken at the start has to be the one that
    // show() brings back.
    window->close();
    FeaturesWindowController::show(store, Tab::features);
    EXPECT_EQ(FeaturesWindowController::window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(FeaturesWindowController::content()->tab(), Tab::features);
    // The keys are the window's own, not the tab bar's that Qt's activation would pick: the first
    // Tab rings the bar at the top.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), window);
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FeaturesWindowController::content()->tabBar());
}
