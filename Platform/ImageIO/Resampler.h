#pragma once
// Our high-quality resampler: separable Lanczos-3, widened by the reduction factor so that a
// downscale averages every source pixel it covers. Colour is filtered premultiplied, so transparent
// pixels never bleed their colour into their neighbours. Works on 8- and 16-bit pictures alike and
// keeps the depth, premultiplied flag and profile of its input.

#include "Platform/ImageIO/Picture.h"

#include <functional>
#include <optional>

namespace Resampler {
// The picture at width x height; none when either is below 1, beyond ImageLimits, or the picture is
// null. The same size gives an exact copy.
std::optional<Picture> resize(const Picture& picture, int width, int height);
// The same from a picture given up: a reduction done in one pass is written over the picture's own
// memory (unless it shares it with another copy), so no second full-size buffer is touched. The
// pixels are the same either way.
std::optional<Picture> resize(Picture&& picture, int width, int height);
// The rows of a picture being decoded, handed to the resize one at a time as they come, so that
// the picture is never held whole at its full size.
struct RowFeed {
    int width = 0;
    int height = 0;
    Picture::Depth depth = Picture::Depth::eight;
    bool premultiplied = false;
    QByteArray iccProfile;
    // Source row y as a Picture row of the feed's width and depth, asked for from the top down, each
    // once (a row may be passed over): a pointer valid until the next call, or nullptr when the row
    // cannot be had, which ends the resize with none. It may throw, and the exception ends it.
    std::function<const uchar*(int y)> row;
    // Optionally, memory the output may be written over from its start while the rows are read:
    // freeBytes(n) is how many of its first bytes the feed no longer reads once rows 0...n-1 have
    // been handed over. Used (and moved into the output) only when no output row could reach
    // bytes still to be read, and it holds the output; otherwise the output has memory of its own.
    // Once used, its contents are the resize's, whether it ends with a picture or none.
    QByteArray* reusable = nullptr;
    std::function<qsizetype(int rowsHanded)> freeBytes;
};
// The fed picture at width x height, in one pass on the calling thread, with the pixels resize()
// gives the whole picture; none when either is below 1 or beyond ImageLimits, or the feed ends.
std::optional<Picture> resize(RowFeed& feed, int width, int height);
// How far into memory a feed's rows must lie for resize(feed) to write its output over it: the
// least lead that keeps every output row of `line` bytes, written from the memory's start, within
// lead + leftBehind(n) once n source rows are handed over, where leftBehind(n) is how many bytes
// from the rows' own start the feed no longer reads then. 0 when no lead is needed.
qsizetype leadOverFeed(int sourceHeight, int height, qsizetype line, const std::function<qsizetype(int rowsHanded)>& leftBehind);
// The size a picture takes when its long edge is brought down to maxPixelSize: each side
// width * f rounded (halves away from zero), at least 1. Never larger than the picture.
std::pair<int, int> fittedSize(int width, int height, int maxPixelSize);
}
