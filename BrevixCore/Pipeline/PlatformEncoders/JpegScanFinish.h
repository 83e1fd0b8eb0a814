#pragma once
// Between libjpeg's last row and its jpeg_finish_compress: whether the rest of the file can be
// written by ProgressiveScans instead (the same bytes in one walk of the coefficients per scan),
// and the frame it writes, taken from the compressor's settings and coefficient arrays.
//
// Known: progressive Huffman coding with optimised tables, the library's own simple progression
// script, no restart intervals, 8-bit samples, and the encoder's layouts: grey (one component) or
// YCbCr with luma sampled 1x1, 2x1 or 2x2 and chroma 1x1. Anything else is left to the library.

#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"

#include <cstdio>

#include <jpeglib.h>

namespace JpegScanFinish {

bool knows(const jpeg_compress_struct& info);

// `arrays` are the coefficient arrays libjpeg asked for (request_virt_barray), `count` of them, in
// the order of the components, with the sides asked. False when they are not the ones expected.
// Reads the arrays through libjpeg's memory manager, which reports a bad access through the
// error handler: call it where the caller's jump point can take that.
bool describe(jpeg_compress_struct& info, const jvirt_barray_ptr* arrays, const JDIMENSION* blocksPerRow,
    const JDIMENSION* rows, int count, ProgressiveScans::Frame& frame);

}
