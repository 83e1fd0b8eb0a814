#pragma once
// The direct road's image data inflated by libdeflate in one call, into the rows' own buffer.

#include "Platform/ImageIO/Decoders/PngDirect/PngChunks.h"

namespace PngDirect {

// Whether the image data can be one zlib stream that fills the rows, inflating as zlib would.
bool mayInflate(const Plan& plan);

// Inflates the rows with their filter bytes into `rows` (rawBytes); false unless the data is one
// zlib stream that fills them exactly. Image data in several chunks is gathered first, into
// `gatherInto` when given (dataBytes, apart from `rows`).
bool inflateRows(const Plan& plan, uchar* rows, uchar* gatherInto);

}
