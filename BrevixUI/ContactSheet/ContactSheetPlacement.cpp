// Where the sheet's tiles are in the widget: the layout at its size, the scroll offset and the scroll
// bar laid over the tiles, and the no-match line across the top.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/QueueList/QueueList.h"

#include <algorithm>

ContactSheet::SheetGeometry ContactSheetView::geometry() const
{
    return ContactSheet::layout(int(m_plan.items.size()), m_density, QSizeF(size()));
}

void ContactSheetView::setScrollOffset(double x)
{
    const double clamped = std::clamp(x, 0.0, geometry().maxScroll());
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    // Tiles that changed out of view come into it at rest, not on their way.
    aimInView(true);
    syncScrollBar();
    updateClock(); // running tiles may have come into view or left it
    invalidateAll();
}

void ContactSheetView::syncScrollBar()
{
    const ContactSheet::SheetGeometry g = geometry();
    // Over the tiles' bottom edge: the strip keeps its whole height.
    m_bar->place(QRectF(rect()));
    m_bar->setExtent(g.strip ? width() + g.maxScroll() : 0, width(), m_scroll);
}

QRectF ContactSheetView::tileRect(int index) const
{
    return geometry().cellRect(index).translated(-m_scroll, 0);
}

std::optional<int> ContactSheetView::indexAt(QPointF widgetPoint) const
{
    return geometry().indexAt(widgetPoint + QPointF(m_scroll, 0));
}

int ContactSheetView::indexOfID(std::optional<int> id) const
{
    if (!id)
        return -1;
    for (int i = 0; i < m_plan.items.size(); ++i)
        if (m_plan.items.at(i).id == *id)
            return i;
    return -1;
}

void ContactSheetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setScrollOffset(m_scroll);
    aimInView(true);
    syncScrollBar();
    placeNoMatchLine();
}

void ContactSheetView::setNoMatchLine(QWidget* line)
{
    m_noMatchLine = line;
    line->setParent(this);
    placeNoMatchLine();
}

void ContactSheetView::placeNoMatchLine()
{
    if (!m_noMatchLine)
        return;
    m_noMatchLine->setVisible(m_plan.noMatch.has_value());
    if (!m_plan.noMatch)
        return;
    const int inset = QueueList::sidePadding;
    m_noMatchLine->setGeometry(inset, 0, std::max(0, width() - 2 * inset), m_noMatchLine->sizeHint().height());
}
