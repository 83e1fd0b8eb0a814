/*
 * Works out the pills' rectangles, contents and colours as plain values, without a widget.
 * planShapePills() measures every pill, has FlowArithmetic place them, then derives each glyph and
 * word box from its capsule's rectangle. glyphScale() grows glyph boxes and outlines together,
 * while the capsule's height stays fixed. shapePillInks() turns a face's state into colours
 * separately, so the layout needs no theme.
 */
#include "BrevixUI/RailControls/ShapePillsPlan.h"

#include "BrevixUI/SettingsRail/FlowArithmetic.h"
#include "BrevixUI/SettingsRail/RailInkSurface.h"

#include <algorithm>

// Width by height at 100 %: 10 by 12.5 is 4:5. The empty size is what makes planShapePills()
// choose a symbol instead of an outline.
QSizeF outlineSize(SizeShape shape)
{
    switch (shape) {
    case SizeShape::square: return {12, 12};
    case SizeShape::fourFive: return {10, 12.5};
    case SizeShape::threeTwo: return {15, 10};
    case SizeShape::sixteenNine: return {16, 9};
    case SizeShape::nineSixteen: return {9, 16};
    case SizeShape::automatic:
    case SizeShape::custom: return {};
    }
    return {};
}

double ShapePillsPlan::glyphScale(const UIFont& font)
{
    // The tallest outline is 16 points at 100 %.
    const double most = (height - 2 * outlineRoom) / 16;
    // The limit is (32 - 2 × 3) / 16 = 1.625. Words at 19.5 pixels give 1.5, words at 26 would
    // give 2 and are held to 1.625, and words below 13 keep 1.
    return std::clamp(font.pixelSize() / wordSize, 1.0, most);
}

ShapePillsPlan planShapePills(const UIFont& font, std::optional<SizeShape> selected, std::optional<SizeShape> hovered,
                              double width)
{
    using P = ShapePillsPlan;
    const auto shapes = allCases<SizeShape>();
    const double grown = P::glyphScale(font);
    const double glyphSide = P::glyphSide * grown;
    QList<QSizeF> sizes;
    // A word 30 wide at 100 % gives 8 + 20 + 6 + 30 + 12 = 76.
    for (SizeShape shape : shapes)
        sizes.append(QSizeF(P::leading + glyphSide + P::innerSpacing + font.advance(label(shape)) + P::trailing, P::height));
    const QList<QPointF> origins = FlowArithmetic::place(QRectF(0, 0, width, 0), sizes, P::spacing);

    ShapePillsPlan plan;
    // Takes the same sizes and spacing as the placing above; otherwise the total would not match
    // the pills' positions.
    plan.size = FlowArithmetic::sizeThatFits(width, sizes, P::spacing);
    for (qsizetype i = 0; i < qsizetype(shapes.size()); ++i) {
        const SizeShape shape = shapes[i];
        ShapePillFace face;
        face.shape = shape;
        face.rect = QRectF(origins[i], sizes[i]);
        face.glyphBox = QRectF(face.rect.left() + P::leading, face.rect.center().y() - glyphSide / 2, glyphSide, glyphSide);
        // Scaling keeps the ratio and leaves an empty size empty. At 1.625 the 9 by 16 outline
        // becomes 14.625 by 26, which leaves 3 above and below in the capsule.
        const QSizeF outline = outlineSize(shape) * grown;
        if (outline.isEmpty())
            face.symbol = symbolName(shape);
        else
            face.outline = QRectF(face.glyphBox.center() - QPointF(outline.width() / 2, outline.height() / 2), outline);
        const double wordLeft = face.glyphBox.right() + P::innerSpacing;
        face.wordBox = QRectF(wordLeft, face.rect.top(), face.rect.right() - P::trailing - wordLeft, P::height);
        face.word = label(shape);
        // Selected is tested first, so hovering over the selected pill changes nothing. An empty
        // optional equals no shape.
        face.state = selected == shape ? ShapePillState::selected
            : hovered == shape         ? ShapePillState::hovered
                                       : ShapePillState::rest;
        plan.pills.append(face);
    }
    return plan;
}

ShapePillInks shapePillInks(ShapePillState state, const ThemedColor& colors, const QString& surface)
{
    const QColor quiet = colors(RailInkSurface::quietInkToken(surface));
    switch (state) {
    case ShapePillState::selected: return {colors.brand(), colors.onBrand(), colors.onBrand()};
    case ShapePillState::hovered: return {colors(QStringLiteral("rowLift")), quiet, colors(QStringLiteral("text1"))};
    case ShapePillState::rest: break;
    }
    return {colors(QStringLiteral("controlRest")), quiet, colors(QStringLiteral("text2"))};
}
