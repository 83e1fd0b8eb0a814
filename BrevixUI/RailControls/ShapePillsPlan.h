// Where the shape pills draw what: seven capsules 32 high in the shapes' own order, each 8 of
// padding, a 20 x 20 glyph box, 6, the word and 12 of padding, wrapped by the flow row's
// arithmetic 6 apart. The fixed shapes' glyphs are outlined boxes at their exact sizes centred in
// the glyph box; Auto and Custom show a symbol at the word's size. A larger text size grows the
// glyph box and the outlines with the words, as far as the capsule leaves the tallest outline
// 3 points above and below it (1.625 times), so a ratio is never cut by its pill. Colours by state: selected
// (hover changes nothing on it) brand with on-brand ink; hovered "rowLift", quiet glyph, "text1"
// word; at rest "controlRest", quiet glyph, "text2" word. Pure.
#pragma once

#include "BrevixCore/Settings/SizeShape.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Theme/Theme.h"

#include <QList>
#include <QRectF>

#include <optional>

enum class ShapePillState { selected, hovered, rest };

struct ShapePillFace
{
    SizeShape shape = SizeShape::automatic;
    QRectF rect;
    QRectF glyphBox;
    QString symbol;   // Auto and Custom; empty for an outlined box
    QRectF outline;   // the outlined box's bounds, the stroke kept inside them
    QRectF wordBox;
    QString word;
    ShapePillState state = ShapePillState::rest;
};

struct ShapePillInks
{
    QColor capsule;
    QColor glyph;
    QColor word;
};

struct ShapePillsPlan
{
    static constexpr double height = 32;
    static constexpr double leading = 8;
    static constexpr double trailing = 12;
    static constexpr double glyphSide = 20;
    static constexpr double innerSpacing = 6;
    static constexpr double spacing = 6;
    static constexpr double wordSize = 13; // at 100 %, medium; the symbols follow it
    static constexpr double outlineWidth = 1.4;
    static constexpr double outlineRadius = 2;
    static constexpr double outlineRoom = 3; // above and below the tallest outline, at most grown

    // How much the glyphs grow for words of `font`: with the text size, up to what the capsule holds.
    static double glyphScale(const UIFont& font);

    QList<ShapePillFace> pills;
    QSizeF size; // for the width given
};

// The outlined box of a fixed shape; an empty size for Auto and Custom.
QSizeF outlineSize(SizeShape shape);

ShapePillsPlan planShapePills(const UIFont& font, std::optional<SizeShape> selected, std::optional<SizeShape> hovered,
                              double width);

// The state's colours; `surface` is the rail ink surface, which picks the quiet ink.
ShapePillInks shapePillInks(ShapePillState state, const ThemedColor& colors, const QString& surface);
