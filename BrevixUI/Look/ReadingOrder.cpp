/*
 * Works out the order in which Tab visits the widgets under a root, from their layouts and
 * positions. A depth-first walk lists the widgets that can take the keys and notes where the
 * current one falls among them. A step forward or back is then an index into that list, wrapping
 * at both ends. The list is built anew on each call, so moved or hidden widgets need no
 * bookkeeping.
 */
#include "BrevixUI/Look/ReadingOrder.h"

#include "DesignKit/MainThread.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QWidget>

#include <algorithm>

namespace {

// The widgets `layout` holds for `parent`, in the layout's order (nested layouts in place).
void collect(const QLayout* layout, const QWidget* parent, QList<QWidget*>& into)
{
    QList<QLayoutItem*> items;
    if (const auto* grid = qobject_cast<const QGridLayout*>(layout)) {
        struct Cell
        {
            int row, column, index;
        };
        QList<Cell> cells;
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            cells.append({row, column, i});
        }
        // The grid hands out its items in the order they were added: cells filled as (1,0), (0,1),
        // (0,0) are read as (0,0), (0,1), (1,0).
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        for (const Cell& cell : cells)
            items.append(grid->itemAt(cell.index));
    } else {
        for (int i = 0; i < layout->count(); ++i)
            items.append(layout->itemAt(i));
        if (const auto* box = qobject_cast<const QBoxLayout*>(layout);
            box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
            std::reverse(items.begin(), items.end());
    }
    for (QLayoutItem* item : std::as_const(items)) {
        if (QWidget* widget = item->widget()) {
            if (widget->parentWidget() == parent)
                into.append(widget);
        } else if (const QLayout* inner = item->layout()) {
            collect(inner, parent, into);
        }
    }
}

// Widgets a parent places itself, by rows from the top (a row: what starts above the bottom of
// the row's first), each row from the left; ties keep the order they were made in.
void sortByRows(QList<QWidget*>& widgets)
{
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    for (qsizetype start = 0; start < widgets.size();) {
        // The topmost widget alone sets the row's depth: with tops 0, 10 and 40, each 30 high, its
        // bottom is 29, so 10 joins the row and 40 opens the next.
        const int bottom = widgets[start]->geometry().bottom();
        qsizetype end = start + 1;
        while (end < widgets.size() && widgets[end]->geometry().top() <= bottom)
            ++end;
        std::stable_sort(widgets.begin() + start, widgets.begin() + end,
                         [](const QWidget* a, const QWidget* b) { return a->geometry().left() < b->geometry().left(); });
        start = end;
    }
}

// Children held by the layout come first, then those placed by hand. Child windows are left out,
// as they have a focus of their own.
QList<QWidget*> childrenInOrder(const QWidget* parent)
{
    QList<QWidget*> ordered;
    if (const QLayout* layout = parent->layout())
        collect(layout, parent, ordered);
    QList<QWidget*> placed;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !ordered.contains(widget))
            placed.append(widget);
    }
    sortByRows(placed);
    return ordered + placed;
}

struct Walk
{
    const QWidget* root;
    const QWidget* from;
    QList<QWidget*> stops;
    qsizetype fromAt = -1; // how many stops come before `from` (its own index when it is one)
    bool fromIsStop = false;
};

// Visibility is judged relative to the root, so the order holds before the root is shown. A widget
// with a focus proxy is no stop, since its focus would land on the proxy.
bool isStop(const QWidget* widget, const QWidget* root)
{
    return widget->isVisibleTo(root) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)
        && !widget->focusProxy();
}

void walk(const QWidget* parent, Walk& walk)
{
    for (QWidget* child : childrenInOrder(parent)) {
        // A hidden branch is skipped unless it holds `from`, whose place among the stops is still
        // needed to step on from it.
        const bool holdsFrom = walk.from && (child == walk.from || child->isAncestorOf(walk.from));
        if (!holdsFrom && !child->isVisibleTo(walk.root))
            continue;
        if (child == walk.from) {
            walk.fromAt = walk.stops.size();
            walk.fromIsStop = isStop(child, walk.root);
        }
        if (isStop(child, walk.root))
            walk.stops.append(child);
        ::walk(child, walk);
    }
}

}

namespace ReadingOrder {

QList<QWidget*> tabStops(QWidget* root)
{
    DesignKit::requireMainThread("ReadingOrder::tabStops");
    Walk w{root, nullptr, {}};
    walk(root, w);
    return w.stops;
}

QWidget* next(QWidget* root, const QWidget* from, bool forward)
{
    DesignKit::requireMainThread("ReadingOrder::next");
    // The walk meets only what lies below the root, so starting at the root counts as starting
    // nowhere.
    Walk w{root, from == root ? nullptr : from, {}};
    walk(root, w);
    const qsizetype count = w.stops.size();
    if (count == 0)
        return nullptr;
    if (w.fromAt < 0)
        return forward ? w.stops.first() : w.stops.last();
    // When `from` is no stop, fromAt is already the index of the stop after it. From stop 3 of 4,
    // (3 + 1) % 4 wraps to 0.
    if (forward)
        return w.stops[(w.fromAt + (w.fromIsStop ? 1 : 0)) % count];
    // Adding the count keeps the remainder from going negative: from stop 0 of 4, (0 - 1 + 4) % 4
    // gives 3.
    return w.stops[(w.fromAt - 1 + count) % count];
}

bool moveFocus(QWidget* root, bool forward)
{
    QWidget* to = next(root, root->focusWidget(), forward);
    if (!to)
        return false;
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// With the window itself focused, a move rooted at it begins at the first stop, or at the last
// when going back.
void giveKeysToWindow(QWidget* window)
{
    DesignKit::requireMainThread("ReadingOrder::giveKeysToWindow");
    window->setFocus(Qt::OtherFocusReason);
}

}
