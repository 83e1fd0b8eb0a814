/*
 * Tests how theme, density and colour scheme pass down the widget tree. A value set on a widget
 * holds for it and its descendants until one of them sets its own; a null widget stands for the
 * whole application, and defaults apply where nothing is set. values() gives the resolved result,
 * overrides() what a widget sets itself, and EnvironmentWatcher signals when the resolved result
 * changes. Signal counts are read straight after each call, so changes must arrive without the
 * event loop. Application-wide values outlast a test and have to be cleared at its end.
 */
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"
#include "DesignKit/Tokens/Tokens.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include <memory>

namespace {

// Built afresh on each call, so wherever two of these are compared, themes must be equal by
// content.
Theme violetTheme()
{
    return Theme{Tokens::formaPalette(), Tokens::violetAccent(), std::nullopt, std::nullopt};
}

// window > panel > (field, bar > button)
struct Tree
{
    // Owns the whole tree: the raw pointers below belong to their Qt parents and go with the
    // window. Members are initialised in this order, so each parent has to be declared before its
    // children.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* panel = new QWidget(window.get());
    QWidget* field = new QWidget(panel);
    QWidget* bar = new QWidget(panel);
    QWidget* button = new QWidget(bar);
};

}

TEST(DesignEnvironment, NothingSetGivesTheDefaults)
{
    Tree tree;
    const EnvironmentValues v = DesignEnvironment::values(tree.button);
    EXPECT_EQ(v.designKitTheme, Theme::defaultTheme());
    EXPECT_EQ(v.designKitDensity, DKDensity::content);
    EXPECT_EQ(v.colorScheme, ColorScheme::dark);
    EXPECT_EQ(v.colors()("canvas"), QColor(0x16, 0x16, 0x18));
    EXPECT_EQ(v.metrics().controlHeight(), 44);
}

TEST(DesignEnvironment, ValuesApplyToDescendantsUntilOneSetsAnother)
{
    Tree tree;
    DesignEnvironment::setDesignKitDensity(tree.panel, DKDensity::chrome);
    DesignEnvironment::setDesignKitDensity(tree.bar, DKDensity::content);
    // Each value is inherited separately: bar sets its own density and scheme, yet the theme still
    // passes through it to button.
    DesignEnvironment::setDesignKitTheme(tree.window.get(), violetTheme());
    DesignEnvironment::setColorScheme(tree.bar, ColorScheme::light);

    EXPECT_EQ(DesignEnvironment::values(tree.window.get()).designKitDensity, DKDensity::content);
    EXPECT_EQ(DesignEnvironment::values(tree.field).designKitDensity, DKDensity::chrome);
    EXPECT_EQ(DesignEnvironment::values(tree.button).designKitDensity, DKDensity::content);
    EXPECT_EQ(DesignEnvironment::values(tree.button).designKitTheme, violetTheme());
    EXPECT_EQ(DesignEnvironment::values(tree.button).colorScheme, ColorScheme::light);
    EXPECT_EQ(DesignEnvironment::values(tree.field).colorScheme, ColorScheme::dark);

    // Removing a widget's own value lets it inherit again.
    DesignEnvironment::setDesignKitDensity(tree.bar, std::nullopt);
    // The nearest value above button is now panel's chrome.
    EXPECT_EQ(DesignEnvironment::values(tree.button).designKitDensity, DKDensity::chrome);
    EXPECT_FALSE(DesignEnvironment::overrides(tree.bar).designKitDensity);
}

TEST(DesignEnvironment, WatchersHearOnlyRealChanges)
{
    Tree tree;
    // Declared after the tree, so it is destroyed before the widget it watches.
    EnvironmentWatcher fieldWatcher(tree.field);
    auto* buttonWatcher = new EnvironmentWatcher(tree.button);
    QSignalSpy field(&fieldWatcher, &EnvironmentWatcher::changed);
    QSignalSpy button(buttonWatcher, &EnvironmentWatcher::changed);

    DesignEnvironment::setDesignKitTheme(tree.window.get(), violetTheme());
    EXPECT_EQ(field.count(), 1);
    EXPECT_EQ(button.count(), 1);
    EXPECT_EQ(buttonWatcher->values().designKitTheme, violetTheme());

    // An equal theme, set again or set lower down, is no change.
    DesignEnvironment::setDesignKitTheme(tree.window.get(), violetTheme());
    // Panel now has a theme of its own, but the result for its descendants is the same, and the
    // result is what watchers compare.
    DesignEnvironment::setDesignKitTheme(tree.panel, violetTheme());
    EXPECT_EQ(field.count(), 1);
    EXPECT_EQ(button.count(), 1);

    // A value set on a branch reaches only that branch.
    DesignEnvironment::setDesignKitDensity(tree.bar, DKDensity::chrome);
    EXPECT_EQ(field.count(), 1);
    EXPECT_EQ(button.count(), 2);

    // Below a widget that sets its own value, an ancestor's change is not felt.
    DesignEnvironment::setDesignKitDensity(tree.panel, DKDensity::chrome);
    // Field inherits the new density from panel, while button still gets bar's chrome and its
    // count stays at 2.
    EXPECT_EQ(field.count(), 2);
    EXPECT_EQ(button.count(), 2);
}

TEST(DesignEnvironment, ApplicationWideValuesApplyWhereNoWidgetSetsOne)
{
    Tree tree;
    // Dark is also the default, but setting it here still shields this branch from the
    // application-wide change below.
    DesignEnvironment::setColorScheme(tree.bar, ColorScheme::dark);
    EnvironmentWatcher field(tree.field);
    EnvironmentWatcher button(tree.button);
    QSignalSpy fieldSpy(&field, &EnvironmentWatcher::changed);
    QSignalSpy buttonSpy(&button, &EnvironmentWatcher::changed);

    DesignEnvironment::setColorScheme(nullptr, ColorScheme::light);
    EXPECT_EQ(DesignEnvironment::values(tree.field).colorScheme, ColorScheme::light);
    EXPECT_EQ(DesignEnvironment::values(tree.button).colorScheme, ColorScheme::dark);
    EXPECT_EQ(fieldSpy.count(), 1);
    EXPECT_EQ(buttonSpy.count(), 0);

    // Clears the application-wide value, which would otherwise carry over into later tests. Field
    // hears of it because its scheme goes back to dark.
    DesignEnvironment::setColorScheme(nullptr, std::nullopt);
    EXPECT_EQ(fieldSpy.count(), 2);
    EXPECT_EQ(DesignEnvironment::values(nullptr).colorScheme, ColorScheme::dark);
}

TEST(DesignEnvironment, MovingAWidgetToAnotherParentIsAChange)
{
    Tree tree;
    QWidget lightWindow;
    DesignEnvironment::setColorScheme(&lightWindow, ColorScheme::light);
    EnvironmentWatcher watcher(tree.button);
    QSignalSpy spy(&watcher, &EnvironmentWatcher::changed);

    // Only bar changes its parent, yet the watcher sits on button below it, so a move has to be
    // noticed by the whole branch that moves.
    tree.bar->setParent(&lightWindow);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(watcher.values().colorScheme, ColorScheme::light);
    tree.bar->setParent(tree.panel); // the tree owns it again
}

TEST(DesignEnvironment, DestroyedWidgetsLeaveNothingBehind)
{
    auto window = std::make_unique<QWidget>();
    auto* child = new QWidget(window.get());
    new EnvironmentWatcher(child);
    // Gives the child both a watcher and a value of its own, the two things that could be left
    // behind when it is deleted.
    DesignEnvironment::setDesignKitDensity(child, DKDensity::chrome);
    delete child;
    // Nothing is left for a widget made afterwards, even one at the same address.
    auto* next = new QWidget(window.get());
    // If values are looked up by widget address, a leftover entry would now pass to the new widget
    // as its own.
    EXPECT_FALSE(DesignEnvironment::overrides(next).designKitDensity);
    // Passing the change down must not reach the deleted child or its watcher.
    DesignEnvironment::setDesignKitTheme(window.get(), Theme::defaultTheme()); // walks the tree
    window.reset();
}
