#pragma once
// Text and logo marks prepared at a width, shared by single marks and repeated patterns.

#include "BrevixCore/Watermark/Watermarker.h"

namespace MarkPreparing {
// The logo at the width, its height from its aspect ratio, faded by the mark's opacity; none when
// there is no logo or it would be under 1 px high.
std::optional<PreparedMark> imageMark(const Watermark& mark, double width);
// The text with its tokens filled, fitted to the width in the mark's face, in the ink at the
// mark's opacity; none when the filled text is empty or has no glyph box.
std::optional<PreparedMark> textMark(const Watermark& mark, const Watermark::TokenValues& values, double width,
    Watermark::Ink ink);
// The mark's face, or the default one.
QString fontName(const Watermark& mark);
}
