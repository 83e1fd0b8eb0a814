#pragma once
// QR code marks: a white plate carrying the code of the mark's address, optionally with the
// mark's initials in its centre and a caption strip under it.

#include "BrevixCore/Watermark/PreparedMark.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <optional>

namespace QRMark {
// The plate at a width in pixels, its backing rim as dark as `backing` (0…1); none when no code
// can be made of the address.
std::optional<PreparedMark> make(const Watermark& mark, double width, double backing);
// Whether a caption would be set large enough under the mark's code to be read.
bool labelFits(const Watermark& mark, const QString& caption);
// The first `count` characters as a reader counts them (grapheme clusters), so that an accent or
// an emoji is never cut in two; the whole text when it has no more.
QString firstCharacters(const QString& text, int count);
}
