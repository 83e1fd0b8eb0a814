#pragma once
// The bounds every decoder checks before it allocates. Declared sizes come from outside (a hostile
// header can claim anything), so nothing is allocated for a picture beyond these.
//
// - a side of at most 65535 pixels (what JPEG and most containers can declare anyway);
// - at most 2^28 pixels (16384 x 16384), which at 16 bits per channel is a 2 GiB buffer;
// - a decoder's working buffers (rows, planes, frames being composited) stay within
//   kMaxDecodeBytes;
// - at most kMaxFrameCount frames or pages are counted; a file that declares more counts as that many.
// Pictures outside these bounds still report their declared size in their properties; only decoding
// them fails.

#include <QtGlobal>

namespace ImageLimits {
constexpr int kMaxSide = 65535;
constexpr qint64 kMaxPixels = qint64(1) << 28;
constexpr qint64 kMaxDecodeBytes = qint64(3) << 30;
constexpr int kMaxFrameCount = 100000;
// A source is held whole in memory while it is open (files are read, never mapped): 1 GiB at most.
constexpr qint64 kMaxSourceBytes = qint64(1) << 30;

inline bool fits(qint64 width, qint64 height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}
}
