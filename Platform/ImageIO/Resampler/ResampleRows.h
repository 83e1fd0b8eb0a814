#pragma once
// What each form of the resampler's row loops offers the band that runs them (Resampler.cpp): a
// source row filtered across, an output row summed down from the filtered rows, and, in the forms
// that have them, two neighbouring rows of either at once. The plain form (ResamplePlain.cpp) is
// the reference; the 256-bit (ResampleWide.cpp) and 512-bit (ResampleWidest.cpp) forms give the
// same bytes, lane for lane the same products and sums in the same order.

#include "Platform/ImageIO/Picture.h"
#include "Platform/ImageIO/Resampler/ResampleTaps.h"

namespace Resampler {

// Where the output rows go: the output picture's own memory, or the source's when the output is
// made over it.
struct Rows {
    uchar* first = nullptr;
    qsizetype bytesPerLine = 0;
    int width = 0;
    bool premultiplied = false;

    explicit Rows(Picture& p)
        : first(reinterpret_cast<uchar*>(p.pixels.data()))
        , bytesPerLine(p.bytesPerLine())
        , width(p.width)
        , premultiplied(p.premultiplied)
    {
    }
    Rows(uchar* memory, const Picture& source, int width)
        : first(memory)
        , bytesPerLine(qsizetype(width) * source.bytesPerPixel())
        , width(width)
        , premultiplied(source.premultiplied)
    {
    }
    uchar* row(int y) const { return first + y * bytesPerLine; }
};

struct RowLoops {
    // Source row y loaded into `source` (a row padded with zeros, see GroupedTaps) and filtered
    // across into m, `width` output pixels.
    void (*filter)(const Picture& picture, int y, const Across& taps, float* source, float* m, int width);
    // Output row y, each pixel the weighted sum of the filtered rows `taps` points at.
    void (*store)(const Rows& p, int y, const float* const* taps, const float* weights, int count);
    // Source rows y and y + 1 (which the picture has) at once; null in the plain form.
    void (*filterTwo)(const Picture& picture, int y, const Across& taps, float* source, float* source2, float* m,
                      float* m2, int width) = nullptr;
    // Output rows y and y + 1 at once, row y + 1's filtered rows taps[shift, shift + count2) (starting
    // within row y's and ending at or after them); null in the forms without it.
    void (*storeTwo)(const Rows& p, int y, const float* const* taps, const float* weights, int count,
                     const float* weights2, int count2, int shift) = nullptr;
};

// Each form's loops for pictures of the given depth. The vector forms may be asked for only where
// the processor runs them (PixelLanes::wide(), PixelLanes::widest()).
RowLoops plainLoops(Picture::Depth depth);
RowLoops wideLoops(Picture::Depth depth);
RowLoops widestLoops(Picture::Depth depth);

}
