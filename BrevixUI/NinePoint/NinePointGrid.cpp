/*
 * Sizes and places nine cells with plain geometry functions, then lets each cell paint itself from
 * the grid's style and the owner's binding. A click goes through choose(), which writes the cell's
 * index into the binding and repaints; the grid keeps no copy of the selection, so a value the
 * owner adjusts or refuses shows as the owner holds it. When the owner changes the value by
 * itself, it must call selectionDidChange(), or the old cell stays lit until the next repaint.
 */
#include "BrevixUI/NinePoint/NinePointGrid.h"

#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* source = "NinePointGrid";

}

QSizeF NinePointGridPlan::size(const NinePointGridStyle& style, double offeredWidth)
{
    const double twoGaps = 2 * style.gap;
    // With a gap of 2 and a cell height of 24, an offer of 100 gives 100 × 76; an offer of 0 still
    // gives a width of 4, the room of the gaps.
    if (style.cellHeight)
        return {std::max(offeredWidth, twoGaps), 3 * *style.cellHeight + twoGaps};
    const double side = 3 * NinePointGridStyle::squareSide + twoGaps;
    return {side, side};
}

QList<QRectF> NinePointGridPlan::cells(const NinePointGridStyle& style, double width)
{
    const QSizeF whole = size(style, width);
    // At width 100 and gap 2, stretched cells are 32 wide and start at 0, while squares make a row
    // of 64 that starts at 18. A width below the row clamps the start to 0, so squares run past
    // the right edge and not the left.
    const double cellWidth =
        style.cellHeight ? std::max(0.0, (whole.width() - 2 * style.gap) / 3) : NinePointGridStyle::squareSide;
    const double cellHeight = style.cellHeight.value_or(NinePointGridStyle::squareSide);
    const double rowWidth = 3 * cellWidth + 2 * style.gap;
    const double left = std::max(0.0, (width - rowWidth) / 2);
    QList<QRectF> rects;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rects.append(QRectF(left + column * (cellWidth + style.gap), row * (cellHeight + style.gap), cellWidth,
                                cellHeight));
    return rects;
}

NinePointCell::NinePointCell(const NinePointFace& face, QWidget* parent) : QAbstractButton(parent), m_face(face)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(face.label);
    setText(face.label);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

bool NinePointCell::isLit() const
{
    // The cast needs the parent to be a NinePointGrid; paintEvent relies on the same rule.
    const auto* grid = static_cast<const NinePointGrid*>(parentWidget());
    return grid->style().litSelection && grid->cells().indexOf(const_cast<NinePointCell*>(this)) == grid->selectedIndex();
}

void NinePointCell::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const bool lit = isLit();
    const QColor fill = lit ? colors.brand() : colors(QStringLiteral("well"));
    const QColor outline = lit ? colors.brand() : colors(QStringLiteral("border"));
    const double radius = static_cast<const NinePointGrid*>(parentWidget())->style().radius;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(whole, radius, radius);
    painter.fillPath(shape, fill);
    // The 1 pt border lies inside the edge: a 1 pt pen along a path half a point in.
    QPen pen(outline, 1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inner = std::max(0.0, radius - 0.5);
    painter.drawRoundedRect(whole.adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
    if (hasFocus()) {
        // A 2-wide pen centred one unit in covers the outer two units, so the ring stays inside
        // the cell and lies over the border.
        painter.setPen(QPen(colors.accent(), 2));
        painter.drawRoundedRect(whole.adjusted(1, 1, -1, -1), inner, inner);
    }
}

NinePointGrid::NinePointGrid(const QList<NinePointFace>& faces, RailBinding<int> selection, const QString& identifier,
                             const NinePointGridStyle& style, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_style(style)
{
    DesignKit::requireMainThread(source);
    setObjectName(identifier);
    setAccessibleName(identifier);
    for (qsizetype i = 0; i < faces.size(); ++i) {
        auto* cell = new NinePointCell(faces[i], this);
        cell->setObjectName(identifier + QLatin1Char('.') + faces[i].key);
        Tip::attach(cell, TipContent(faces[i].label), store);
        // The index ties a cell to its place in faces, so faces must come in the order the
        // binding's numbers mean.
        connect(cell, &QAbstractButton::clicked, this, [this, i] { choose(int(i)); });
        m_cells.append(cell);
    }
    setSizePolicy(style.cellHeight ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    place();
}

void NinePointGrid::setLitSelection(bool lit)
{
    if (m_style.litSelection == lit)
        return;
    m_style.litSelection = lit;
    selectionDidChange();
}

void NinePointGrid::selectionDidChange()
{
    for (NinePointCell* cell : std::as_const(m_cells))
        cell->update();
}

void NinePointGrid::choose(int index)
{
    DesignKit::requireMainThread(source);
    if (m_selection.set)
        m_selection.set(index);
    selectionDidChange();
}

QSize NinePointGrid::sizeHint() const
{
    // Stretched cells take what the layout offers; squares are as big as they are.
    return NinePointGridPlan::size(m_style, 3 * NinePointGridStyle::squareSide + 2 * m_style.gap).toSize();
}

QSize NinePointGrid::minimumSizeHint() const
{
    // An offer of 0 lets stretched cells shrink until only the two gaps remain, while squares keep
    // their full 64 at the default gap.
    return NinePointGridPlan::size(m_style, 0).toSize();
}

int NinePointGrid::heightForWidth(int width) const
{
    return int(std::ceil(NinePointGridPlan::size(m_style, width).height()));
}

void NinePointGrid::resizeEvent(QResizeEvent*)
{
    place();
}

void NinePointGrid::place()
{
    const QList<QRectF> rects = NinePointGridPlan::cells(m_style, width());
    for (qsizetype i = 0; i < m_cells.size() && i < rects.size(); ++i)
        m_cells[i]->setGeometry(rects[i].toRect());
}
