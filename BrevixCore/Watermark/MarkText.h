#pragma once
// Mark texts as glyph outlines: set once at a reference size of 100 px and scaled to fit, so a
// mark's box is the exact box of its glyphs at any size (fractional ones included), on any paint
// device.

#include "BrevixCore/Watermark/PreparedMark.h"

#include <QColor>
#include <QPainterPath>
#include <QString>

namespace MarkText {
constexpr double referenceSize = 100;

// The text in one line (never wrapped) in the face at the reference size, baseline at y = 0, with
// `kern` px added after each character.
QPainterPath outline(const QString& text, const QString& fontName, double kern = 0);

// The outline scaled by `scale` as a mark whose box is its glyph bounds, filled in `colour`; none
// when the glyphs have no width or no height.
std::optional<PreparedMark> prepared(const QPainterPath& outline, double scale, const QColor& colour);
}
