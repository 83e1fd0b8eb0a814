// Which vector form of the library's scaled inverse DCTs a decompression gets: the one Highway
// chooses for this processor among the bodies compiled for every instruction set
// (JpegScaledIdctLanes-inl.h), in place of the library's own plain routine, which stays the
// reference every form must equal.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdctLanes-inl.h"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdctLanes-inl.h"

#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdct.h"

// After jpeglib.h (JpegScaledIdct.h): the decompressor's inverse DCT methods.
#include <jpegint.h>

#include <atomic>
#include <cstdint>

namespace JpegScaledIdctLanes {
HWY_EXPORT(vectorMethod);
}

namespace {

std::atomic<bool> allowed{true};

// The library's multiplier table is read as 16-bit entries (its build with SIMD); a build whose
// table holds wider ones would not match the quantisation table read that way.
bool tableOf16BitEntries(const jpeg_component_info& component)
{
    if (!component.quant_table)
        return true; // no table yet: the library left the multipliers zero, and reads zeros
    const auto* multipliers = static_cast<const std::int16_t*>(component.dct_table);
    for (int i = 0; i < DCTSIZE2; ++i)
        if (multipliers[i] != std::int16_t(component.quant_table->quantval[i]))
            return false;
    return true;
}

}

int JpegScaledIdct::sizeOf(Method library)
{
    if (library == jpeg_idct_3x3)
        return 3;
    if (library == jpeg_idct_5x5)
        return 5;
    if (library == jpeg_idct_6x6)
        return 6;
    if (library == jpeg_idct_7x7)
        return 7;
    if (library == jpeg_idct_10x10)
        return 10;
    if (library == jpeg_idct_12x12)
        return 12;
    if (library == jpeg_idct_14x14)
        return 14;
    return 0;
}

JpegScaledIdct::Method JpegScaledIdct::vectorFor(Method library)
{
    const int size = sizeOf(library);
    return size ? HWY_DYNAMIC_DISPATCH(JpegScaledIdctLanes::vectorMethod)(size) : nullptr;
}

void JpegScaledIdct::install(j_decompress_ptr cinfo)
{
    // cinfo->idct is libjpeg's struct jpeg_inverse_dct (jpegint.h): start_pass, then one method
    // per component. Its layout is the same in every release since 6b.
    if (!allowed.load(std::memory_order_relaxed) || cinfo->data_precision != 8 || !cinfo->idct)
        return;
    for (int ci = 0; ci < cinfo->num_components && ci < MAX_COMPONENTS; ++ci) {
        const jpeg_component_info& component = cinfo->comp_info[ci];
        const Method vector = vectorFor(cinfo->idct->inverse_DCT[ci]);
        if (vector && component.component_needed && tableOf16BitEntries(component))
            cinfo->idct->inverse_DCT[ci] = vector;
    }
}

void JpegScaledIdct::allow(bool allow)
{
    allowed.store(allow);
}
