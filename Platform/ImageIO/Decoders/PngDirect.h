#pragma once
// The PNG decoder's two roads. Most PNG files are one plain picture (8 or 16 bits, not interlaced):
// those are read directly, their image data inflated in one go by libdeflate and their rows
// unfiltered and expanded here. Everything else goes through libpng, and so does any file the direct
// road finds the least fault with (a checksum, a chunk out of place or cut short, image data that
// inflates to more or less than the header says), so that what libpng accepts, refuses or reports
// stays exactly what it was. Both roads give the same pixels for every file the direct one takes.

#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/Decoders/PngDirect/PngShrink.h"

namespace PngDirect {
// The picture, as libpng would decode it (RGBA, 8 or 16 bits, shrunk as Decoders::decodePng
// shrinks), or none when the file is not one this road takes or it finds a fault: then libpng
// decides. Its rows may be averaged on spare cores (SpareCores::forRows). Throws std::bad_alloc
// where Picture::allocate does, and SpareCores::Stopped once the picture's work is stopped (asked
// after the inflating and every few rows).
std::optional<Picture> decode(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);

// Inflated image data unfiltered in place: `height` rows, each its filter type and then rowBytes
// bytes, pixelBytes (1, 2, 3, 4, 6 or 8) apart, followed by 8 spare bytes the filters may read.
// False for a filter type that does not exist or another pixelBytes.
bool unfilter(uchar* rows, quint32 height, size_t rowBytes, int pixelBytes);

}

namespace Decoders {
// decodePng through libpng alone, never the direct road.
std::optional<Picture> decodePngThroughLibpng(QByteArrayView bytes, const SourceInfo& info, int minLongEdge);
}
