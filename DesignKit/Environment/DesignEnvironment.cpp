/*
 * Keeps one table from widget to what that widget sets and who watches it, and resolves a slot by
 * walking from the widget up its parents, then to the application entry, then to the built-in
 * value. The public setters go through set(), which stores the value, compares the resolved value
 * before and after, and on a difference repaints the widgets that inherit it and refreshes their
 * watchers. Watchers sign in and out through the Registry functions. Signing in also makes sure
 * that an application-wide event filter is there to refresh a widget's subtree when it changes
 * parent.
 */
#include "DesignKit/Environment/DesignEnvironment.h"

#include "DesignKit/Environment/EnvironmentRegistry.h"
#include "DesignKit/Environment/EnvironmentWatcher.h"
#include "DesignKit/MainThread.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

struct Node
{
    EnvironmentOverrides overrides;
    QList<EnvironmentWatcher*> watchers;
};

// Keyed by widget; the nullptr key holds the application-wide values. Main thread only.
QHash<const QWidget*, Node>& nodes()
{
    static QHash<const QWidget*, Node> table;
    return table;
}

// Looks without inserting, so reading a widget's environment adds no entry for it. The pointer
// holds only until the table next changes.
const Node* find(const QWidget* widget)
{
    const auto found = nodes().constFind(widget);
    return found == nodes().constEnd() ? nullptr : &*found;
}

// Creates the entry on first use and ties its removal to the widget's destruction, so a later
// widget at the same address does not pick up old values. Use the reference at once: another
// insertion may move the entries.
Node& nodeFor(const QWidget* widget)
{
    auto& table = nodes();
    auto found = table.find(widget);
    if (found != table.end())
        return *found;
    if (widget)
        QObject::connect(widget, &QObject::destroyed, [widget] { nodes().remove(widget); });
    return table[widget];
}

template <typename T>
using Slot = std::optional<T> EnvironmentOverrides::*;

bool sets(const QWidget* widget, auto slot)
{
    const Node* node = find(widget);
    return node && (node->overrides.*slot).has_value();
}

// The nearest value set on the widget, an ancestor, or the application; else the built-in one.
template <typename T>
T resolve(const QWidget* widget, Slot<T> slot, const T& builtIn)
{
    // Tests whether the optional holds a value, not the value itself: reduceMotion set to false on
    // a child still hides a parent's true.
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (const Node* node = find(at); node && node->overrides.*slot)
            return *(node->overrides.*slot);
    if (const Node* app = find(nullptr); app && app->overrides.*slot)
        return *(app->overrides.*slot);
    return builtIn;
}

// The widget and every descendant that inherits the slot from it (a descendant that sets the
// slot itself keeps its value, and so does its subtree).
template <typename T>
void collectInheriting(QWidget* widget, Slot<T> slot, QList<QPointer<QWidget>>& out)
{
    out.append(widget);
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !sets(w, slot))
            collectInheriting(w, slot, out);
}

void refreshWatchers(const QList<QPointer<QWidget>>& widgets, bool repaint)
{
    QList<QPointer<EnvironmentWatcher>> watchers;
    for (const QPointer<QWidget>& w : widgets) {
        if (!w)
            continue;
        if (repaint)
            w->update();
        if (const Node* node = find(w))
            for (EnvironmentWatcher* watcher : node->watchers)
                watchers.append(watcher);
    }
    // A watcher's listener may change the tree, so the list is taken first.
    for (const QPointer<EnvironmentWatcher>& watcher : watchers)
        if (watcher)
            watcher->refresh();
}

template <typename T>
void set(QWidget* widget, Slot<T> slot, std::optional<T> value, const T& builtIn)
{
    DesignKit::requireMainThread("The design environment");
    const T before = resolve(widget, slot, builtIn);
    nodeFor(widget).overrides.*slot = std::move(value);
    // An override equal to the inherited value is stored all the same, but nobody is told. With
    // dark inherited, setting dark returns here, and a later light on the parent then passes this
    // widget by.
    if (resolve(widget, slot, builtIn) == before)
        return;

    QList<QPointer<QWidget>> changed;
    if (widget) {
        collectInheriting(widget, slot, changed);
    } else {
        // A window with a parent, such as a dialog, is reached as its parent's child, so starting
        // from it as well would list it twice.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!top->parentWidget() && !sets(top, slot))
                collectInheriting(top, slot, changed);
    }
    refreshWatchers(changed, true);
}

// A widget that moves to another parent may inherit other values: its watchers look again.
class ParentChangeFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange && object->isWidgetType() && hasWatchers()) {
            auto* widget = static_cast<QWidget*>(object);
            QList<QPointer<QWidget>> subtree{widget};
            for (QWidget* child : widget->findChildren<QWidget*>())
                subtree.append(child);
            // Any slot may resolve differently under the new parent, so the whole subtree is
            // looked at; each watcher compares for itself and stays silent where nothing changed.
            refreshWatchers(subtree, false);
        }
        return false;
    }

private:
    static bool hasWatchers()
    {
        for (const Node& node : nodes())
            if (!node.watchers.isEmpty())
                return true;
        return false;
    }
};

void ensureParentChangeFilter()
{
    // The application owns the filter, so the pointer turns null when the application goes and a
    // later one gets a filter of its own. With no application yet, the next watcher to sign in
    // tries again.
    static QPointer<ParentChangeFilter> filter;
    if (!filter && qApp) {
        filter = new ParentChangeFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

}

namespace DesignEnvironment {

// Resolves each slot on its own, so the theme may come from the widget, the density from an
// ancestor and the scheme from the application.
EnvironmentValues values(const QWidget* widget)
{
    const EnvironmentValues builtIn;
    EnvironmentValues v;
    v.designKitTheme = resolve(widget, &EnvironmentOverrides::designKitTheme, builtIn.designKitTheme);
    v.colorScheme = resolve(widget, &EnvironmentOverrides::colorScheme, builtIn.colorScheme);
    v.designKitDensity = resolve(widget, &EnvironmentOverrides::designKitDensity, builtIn.designKitDensity);
    v.reduceMotion = resolve(widget, &EnvironmentOverrides::reduceMotion, builtIn.reduceMotion);
    v.reduceTransparency = resolve(widget, &EnvironmentOverrides::reduceTransparency, builtIn.reduceTransparency);
    return v;
}

EnvironmentOverrides overrides(const QWidget* widget)
{
    const Node* node = find(widget);
    return node ? node->overrides : EnvironmentOverrides{};
}

void setDesignKitTheme(QWidget* widget, std::optional<Theme> theme)
{
    set(widget, &EnvironmentOverrides::designKitTheme, std::move(theme), EnvironmentValues{}.designKitTheme);
}

void setColorScheme(QWidget* widget, std::optional<ColorScheme> scheme)
{
    set(widget, &EnvironmentOverrides::colorScheme, scheme, EnvironmentValues{}.colorScheme);
}

void setDesignKitDensity(QWidget* widget, std::optional<DKDensity> density)
{
    set(widget, &EnvironmentOverrides::designKitDensity, density, EnvironmentValues{}.designKitDensity);
}

void setReduceMotion(QWidget* widget, std::optional<bool> reduce)
{
    set(widget, &EnvironmentOverrides::reduceMotion, reduce, EnvironmentValues{}.reduceMotion);
}

void setReduceTransparency(QWidget* widget, std::optional<bool> reduce)
{
    set(widget, &EnvironmentOverrides::reduceTransparency, reduce, EnvironmentValues{}.reduceTransparency);
}

}

namespace DesignEnvironment::Registry {

void addWatcher(const QWidget* view, EnvironmentWatcher* watcher)
{
    DesignKit::requireMainThread("EnvironmentWatcher");
    ensureParentChangeFilter();
    nodeFor(view).watchers.append(watcher);
}

void removeWatcher(const QWidget* view, EnvironmentWatcher* watcher)
{
    auto& table = nodes();
    // Looks up rather than calling nodeFor(), so signing out does not create an entry; a view
    // without one is left alone.
    if (auto found = table.find(view); found != table.end())
        found->watchers.removeAll(watcher);
}

}
