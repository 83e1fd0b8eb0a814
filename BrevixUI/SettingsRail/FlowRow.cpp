/*
 * Lays out the items it owns by turning their size hints into sizes for FlowArithmetic, then using
 * the answers for the size queries and for the final geometry. All of these go through
 * visibleItems() and sizesOf(), so measuring and placing see the same children in the same order.
 * Anything that changes the items or the spacing calls invalidate(), so that Qt asks for the sizes
 * again.
 */
#include "BrevixUI/SettingsRail/FlowRow.h"

#include "BrevixUI/SettingsRail/FlowArithmetic.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

FlowRow::FlowRow(double spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow()
{
    // The layout owns its items, so each is taken out and deleted here; a widget inside an item
    // belongs to its parent widget and survives.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowRow::setFlowSpacing(double spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    invalidate();
}

void FlowRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

int FlowRow::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowRow::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets nullptr, so an index past the end must
    // be answered and not asserted.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowRow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowRow::expandingDirections() const
{
    return {};
}

bool FlowRow::hasHeightForWidth() const
{
    return true;
}

QList<QLayoutItem*> FlowRow::visibleItems() const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            shown.append(item);
    return shown;
}

QList<QSizeF> FlowRow::sizesOf(const QList<QLayoutItem*>& items) const
{
    QList<QSizeF> sizes;
    for (QLayoutItem* item : items)
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

int FlowRow::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Margins wider than the given width would make the limit negative, so it stops at 0, where
    // each child gets a line of its own.
    const QSizeF needed = FlowArithmetic::sizeThatFits(double(std::max(0, width - m.left() - m.right())),
                                                       sizesOf(visibleItems()), m_spacing);
    // Rounded up, since a fraction cut off would clip the last line: 40.5 becomes 41.
    return int(std::ceil(needed.height())) + m.top() + m.bottom();
}

QSize FlowRow::sizeHint() const
{
    const QMargins m = contentsMargins();
    // Everything on one line, with the spacing after the last child too, as the arithmetic says.
    const QSizeF needed = FlowArithmetic::sizeThatFits(std::nullopt, sizesOf(visibleItems()), m_spacing);
    return QSize(int(std::ceil(needed.width())), int(std::ceil(needed.height()))) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowRow::minimumSize() const
{
    QSize least;
    for (QLayoutItem* item : visibleItems())
        least = least.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> items = visibleItems();
    const QList<QSizeF> sizes = sizesOf(items);
    // QRectF's right edge is x + width, where QRect's right() is one short of it.
    const QList<QPointF> origins = FlowArithmetic::place(QRectF(rect.marginsRemoved(contentsMargins())), sizes, m_spacing);
    // Origins and sizes were built from the same list, so index i means the same child in all
    // three.
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setGeometry(QRect(QPoint(int(std::lround(origins[i].x())), int(std::lround(origins[i].y()))),
                                    sizes[i].toSize()));
}
