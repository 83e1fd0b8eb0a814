#pragma once
// Vector forms of libjpeg's scaled inverse DCTs that have none in the library (3, 5, 6, 7, 10, 12
// and 14 points: the decodes at 3/8, 5/8, 6/8 and 7/8, and subsampled colour at twice those),
// giving the library's samples bit for bit.
#include <cstdio>
#include <jpeglib.h>

extern "C" {
// The library's own routines (exported by libjpeg-turbo, not declared in its public headers).
void jpeg_idct_3x3(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
void jpeg_idct_5x5(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
void jpeg_idct_6x6(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
void jpeg_idct_7x7(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
void jpeg_idct_10x10(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
void jpeg_idct_12x12(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
void jpeg_idct_14x14(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);
}

namespace JpegScaledIdct {

using Method = void (*)(j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION);

// Replaces each component's inverse DCT that is exactly one of the library's routines above with
// its vector form. Call after every call that sets up an output pass (jpeg_start_decompress
// outside buffered-image mode, jpeg_start_output in it): the library chooses its routines anew
// for each pass.
void install(j_decompress_ptr cinfo);

// The vector form of one of the library's routines above on this machine's widest lanes, or null.
Method vectorFor(Method library);
// The points of one of the library's routines above, or 0.
int sizeOf(Method library);

// For tests and benches: whether install replaces anything (by default it does).
void allow(bool allowed);

}
