// Where the sheet's tiles are in the widget: the layout at its size, the scroll offset and the scroll
// bar laid over the tiles, and the no-match line across the top.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/QueueList/QueueList.h"

#include <algorithm>

ContactSheet::SheetGeometry ContactSheetView::geometry() const
{
    return ContactSheet::layout(int(m_plan.items.size()), m_density, QSizeF(size()));
}

void ContactSheetView::setWordsArea(const QRectF& area)
{
    if (area == m_words)
        return;
    // The tiles under the words as they were and as they are now draw their overlays afresh.
    QRegion tiles;
    const auto [first, last] = geometry().visibleRange(m_scroll);
    for (int i = first; i < last; ++i)
        if (const QRectF tile = tileRect(i); tile.intersects(m_words) || tile.intersects(area))
            tiles += tile.toAlignedRect();
    m_words = area;
    if (!tiles.isEmpty())
        invalidate(tiles.boundingRect());
}

std::optional<QPointF> ContactSheetView::glyphCentre(const QRectF& tile, double side) const
{
    const auto square = [side](QPointF centre) { return QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side)); };
    if (!underWords(square(tile.center())))
        return tile.center();
    const double room = side + 2 * SheetTile::padding;
    if (const QRectF above(tile.topLeft(), QPointF(tile.right(), m_words.top())); above.height() >= room)
        return above.center();
    if (const QRectF beside(QPointF(m_words.right(), tile.top()), tile.bottomRight()); beside.width() >= room)
        return beside.center();
    return std::nullopt;
}

double ContactSheetView::leastClearRoom() const
{
    return ContactSheet::leastClearRoom(ContactSheet::layout(int(m_plan.items.size()), m_density, QSizeF(size())),
                                        m_chipRoom);
}

QRegion ContactSheetView::pictureArea() const
{
    // The tiles in view with the gaps between them, short of the clear cells after the last
    // picture (and of the gap before each), which show the bare mat.
    const ContactSheet::SheetGeometry g = geometry();
    const auto [first, last] = g.visibleRange(m_scroll);
    QRectF bounds;
    for (int i = first; i < last; ++i)
        bounds |= tileRect(i);
    QRegion area(bounds.toAlignedRect());
    const int cells = g.strip ? g.stripColumns * g.rows : g.rows * g.across;
    for (int i = g.count; i < cells; ++i) {
        const QRectF clear = g.cellRect(i).translated(-m_scroll, 0);
        area -= (g.strip ? clear.adjusted(0, -ContactSheet::gap, 0, 0) : clear.adjusted(-ContactSheet::gap, 0, 0, 0))
                    .toAlignedRect();
    }
    return area & rect();
}

double ContactSheetView::footTileRight() const
{
    const ContactSheet::SheetGeometry g = geometry();
    return g.count > 0 ? g.tileWidth : 0;
}

QList<QRectF> ContactSheetView::chipRects() const
{
    QList<QRectF> rects;
    const auto [first, last] = geometry().visibleRange(m_scroll);
    for (int i = first; i < last; ++i) {
        const BatchItem& item = m_plan.items.at(i);
        if (!overlaysOf(item, m_states.value(item.id, SheetTile::RunState::developed)).chips)
            continue;
        const QRectF stack = chipStack(tileRect(i), item.id).stack;
        if (!stack.isNull() && !underWords(stack))
            rects.append(stack);
    }
    return rects;
}

void ContactSheetView::measureChipRoom()
{
    const ContactSheet::SheetGeometry plain = geometry();
    double room = 0;
    if (m_showsOverlays) {
        const double own = OwnSettingsChip::size(m_textScale).height();
        const double saving = chipFont(13).height() + 4;
        const double changed = chipFont(11).height() + 4;
        const int count = int(m_plan.items.size());
        const int line = plain.lineLength;
        // The bottom row: the last fitted row, or the foot of every strip column.
        QList<int> bottom;
        if (!plain.strip) {
            for (int i = (plain.rows - 1) * line; i < count; ++i)
                bottom.append(i);
        } else {
            for (int i = line - 1; i < count; i += line)
                bottom.append(i);
        }
        for (const int i : std::as_const(bottom)) {
            const BatchItem& item = m_plan.items.at(i);
            const bool hasSizeLine = m_plan.sizeLines && m_plan.sizeLines->contains(item.id);
            QList<double> chips;
            if (item.hasOwnSettings())
                chips.append(own);
            if (!hasSizeLine)
                chips.append(saving);
            if (item.hasEarlierSave)
                chips.append(changed);
            double stack = 0;
            for (double chip : chips)
                stack += chip;
            if (!chips.isEmpty())
                room = std::max(room, SheetTile::padding + stack + SheetTile::chipSpacing * double(chips.size() - 1));
        }
    }
    if (room == m_chipRoom)
        return;
    m_chipRoom = room;
    // The photo stage reads what the chips need again with the sheet's pixels.
    invalidateAll();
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
    measureChipRoom();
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
