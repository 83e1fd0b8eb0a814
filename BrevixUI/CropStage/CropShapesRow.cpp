/*
 * Builds the row by matching the shapes it is given to the chips it already has, then places the
 * chips by hand, since no Qt layout manages them. A chip measures itself in chipSize() and paints
 * by walking the same widths again, so a change to one must be made in the other. The row's own
 * size and its chips' places both come from the chips' size hints. Fonts are asked for afresh on
 * each measure and paint, so a new text scale needs only a new placement and a repaint.
 */
#include "BrevixUI/CropStage/CropShapesRow.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/BarSurface.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace CropShapes {

QString chipAccessibleName(const CropStage::Shape& shape)
{
    return QStringLiteral("Frame the ") + shape.name + QStringLiteral(" output");
}

}

namespace {

namespace C = CropShapes;

// Measuring and painting both take their fonts here, so the widths reserved match the text drawn.
UIFont chipFont(const DefaultsStore& store, bool tabular)
{
    return TextScale::appFont(C::textSize, Tokens::FontWeight::regular, tabular, store);
}

}

CropShapeChip::CropShapeChip(const CropStage::Shape& shape, std::function<void()> action, DefaultsStore& store,
                             QWidget* parent)
    : RailButtonBase(std::move(action), store, parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    setShape(shape);
}

void CropShapeChip::setShape(const CropStage::Shape& shape)
{
    // Selection is left out on purpose: it changes colours but no width, so choosing another chip
    // repaints without a new layout.
    const bool resized = shape.name != m_shape.name || shape.ratio != m_shape.ratio || shape.isTouched != m_shape.isTouched;
    m_shape = shape;
    setAccessibleName(CropShapes::chipAccessibleName(shape));
    if (resized)
        updateGeometry();
    update();
}

// Across: 8 + name + 6 + ratio + 8, so 22 plus the two texts, or 32 with the dot and its gap. Only
// the line height follows the text scale, while the insets, gaps and dot stay fixed: at 11 px text
// the chip is 14 + 8 = 22 high, at 22 px it is 28 + 8 = 36.
QSizeF CropShapeChip::chipSize() const
{
    const UIFont name = chipFont(store(), false);
    const UIFont ratio = chipFont(store(), true);
    const double scale = name.pixelSize() / C::textSize;
    double width = C::chipInsetX + name.advance(m_shape.name) + C::chipSpacing + ratio.advance(m_shape.ratio);
    if (m_shape.isTouched)
        width += C::chipSpacing + C::dotSide;
    width += C::chipInsetX;
    return {width, C::lineHeight * scale + 2 * C::chipInsetY};
}

QSize CropShapeChip::sizeHint() const
{
    const QSizeF size = chipSize();
    // Rounded up, since a fraction lost here would cut into the right inset.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void CropShapeChip::textScaleDidChange()
{
    updateGeometry();
    update();
}

void CropShapeChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    const QRectF bounds(rect());
    if (m_shape.isSelected) {
        QPainterPath capsule;
        const double radius = bounds.height() / 2;
        capsule.addRoundedRect(bounds, radius, radius);
        painter.fillPath(capsule, colours.brand());
    }
    const QColor ink = m_shape.isSelected ? QColor(Qt::white) : Opacity::white(0.851);
    const UIFont name = chipFont(store(), false);
    const UIFont ratio = chipFont(store(), true);
    // Centres the span from ascent to descent rather than the baseline itself: with the middle at
    // 11, ascent 10 and descent 3, the baseline is 14.5 and the text spans 4.5 to 17.5.
    const double baseline = bounds.center().y() + (name.ascent() - name.descent()) / 2;
    double x = C::chipInsetX;
    painter.setPen(ink);
    name.draw(painter, QPointF(x, baseline), m_shape.name);
    x += name.advance(m_shape.name) + C::chipSpacing;
    QColor faded = ink;
    // Scales the ink's own alpha instead of setting a fixed one, so the ratio stays fainter than
    // the name in both states: 0.6 on the selected chip, about 0.51 on the others.
    faded.setAlphaF(ink.alphaF() * 0.6f);
    painter.setPen(faded);
    ratio.draw(painter, QPointF(x, baseline), m_shape.ratio);
    x += ratio.advance(m_shape.ratio);
    if (m_shape.isTouched) {
        x += C::chipSpacing;
        QColor dot = ink;
        dot.setAlphaF(ink.alphaF() * 0.7f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        painter.drawEllipse(QRectF(x, bounds.center().y() - C::dotSide / 2, C::dotSide, C::dotSide));
    }
    if (hasFocus()) {
        // The row's capsule lies over the picture; the chosen chip is filled with the brand.
        const FocusRing::Side around = FocusRing::overAnyPicture(BarSurface::fill(DesignEnvironment::values(this)));
        ControlPaint::focusRing(painter, bounds, bounds.height() / 2, colours.accent(),
                                {m_shape.isSelected ? FocusRing::Side{colours.brand()} : FocusRing::Side{}, around});
    }
}

CropShapesRow::CropShapesRow(DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ContractProbe::tag(this, QString::fromLatin1(C::probeTag), QString());
    // The chips grow with the text scale; the row follows them.
    TextScale::follow(this, store, [this] {
        place();
        updateGeometry();
    });
}

void CropShapesRow::setShapes(const QList<CropStage::Shape>& shapes)
{
    // Chips are kept by id and updated in place, so one that has the keyboard keeps it.
    QList<CropShapeChip*> next;
    for (const CropStage::Shape& shape : shapes) {
        CropShapeChip* chip = nullptr;
        // A chip already in `next` is passed over, so two shapes with the same id get a chip each
        // instead of sharing one.
        for (CropShapeChip* old : std::as_const(m_chips))
            if (old && old->shape().id == shape.id && !next.contains(old))
                chip = old;
        if (chip) {
            chip->setShape(shape);
        } else {
            // Made without an action, because new and kept chips alike get theirs just below.
            chip = new CropShapeChip(shape, {}, m_store, this);
            // Qt keeps a child added to an already visible parent hidden until it is shown.
            chip->show();
        }
        // The id is copied into the action, while onSelectShape is looked up at the click, so the
        // owner may set or replace it after the chips exist.
        chip->setAction([this, id = shape.id] {
            if (onSelectShape)
                onSelectShape(id);
        });
        next.append(chip);
    }
    // Must run before m_chips is replaced: the old list is what finds the dropped chips, which
    // would otherwise stay on the row as its children.
    for (CropShapeChip* old : std::as_const(m_chips))
        if (!next.contains(old))
            delete old;
    m_chips = next;
    ContractProbe::tag(this, QString::fromLatin1(C::probeTag), CropStage::shapesProbeText(shapes));
    // Qt's tab order follows creation, so a new chip put first would be reached last; linking
    // neighbours restores the order shown.
    for (qsizetype i = 1; i < m_chips.size(); ++i)
        setTabOrder(m_chips[i - 1], m_chips[i]);
    place();
    updateGeometry();
    update();
}

// Two chips 60 and 80 wide and 22 high give 140 + 6 + 8 = 154 by 30. Without chips the gap term is
// skipped, as it would count minus one gap.
QSize CropShapesRow::sizeHint() const
{
    double width = 0;
    double height = 0;
    for (const CropShapeChip* chip : m_chips) {
        width += chip->sizeHint().width();
        height = std::max(height, double(chip->sizeHint().height()));
    }
    if (!m_chips.isEmpty())
        width += C::chipSpacing * double(m_chips.size() - 1);
    return {int(std::ceil(width + 2 * C::rowPadding)), int(std::ceil(height + 2 * C::rowPadding))};
}

// Works from the size hint, not the row's present size, so it is right even before the owner has
// resized the row. Lower chips are centred against the tallest.
void CropShapesRow::place()
{
    const int height = sizeHint().height() - int(2 * C::rowPadding);
    double x = C::rowPadding;
    for (CropShapeChip* chip : std::as_const(m_chips)) {
        const QSize size = chip->sizeHint();
        chip->setGeometry(int(std::round(x)), int(C::rowPadding + (height - size.height()) / 2), size.width(),
                          size.height());
        x += size.width() + C::chipSpacing;
    }
}

void CropShapesRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    BarSurface::paint(painter, bounds, DesignEnvironment::values(this));
    // A 1 px pen straddles its path; moved in by half a pixel, the outline falls inside the widget
    // instead of being half clipped.
    const QRectF line = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Opacity::white(C::outlineOpacity), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(line, line.height() / 2, line.height() / 2);
}
