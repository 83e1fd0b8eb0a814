// Whether a mark is spread across the picture: only a text or image mark can be; a QR code is
// always one placement in the editor, whatever its stored flag says. Pure.
#pragma once

#include "BrevixCore/Watermark/Watermark.h"

namespace EditedMark {

inline bool spreadsAcross(const Watermark& mark)
{
    return mark.isAcross && mark.kind != Watermark::Kind::qr;
}

}
