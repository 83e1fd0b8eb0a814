// The library's scaled inverse DCTs on vector lanes: the column pass with a lane per column of the
// block, the row pass with a lane per row, each the library's own statements (JpegScaledIdctKernels)
// on 32-bit lanes. A block whose values could overflow 32 bits (JpegScaledIdctBounds; no real
// photograph comes near) is handed to the library's routine, so every block gives the library's
// samples.
//
// The bodies of every instruction set: Highway compiles this file once per target it builds for
// (from SSE2 to AVX-512), each time in that target's own namespace and with its own target
// attribute, and JpegScaledIdct.cpp chooses among them at run time. The 256-bit and 512-bit
// targets share this one body because a block's 8 columns cap its lanes at 8 (CappedTag below):
// the AVX-512 targets run the same eight lanes with their own instructions, and there is no wider
// loop that a form of their own could make.

// Compiled once per target: Highway's include guard, flipped for each (HWY_TARGET_TOGGLE).
#if defined(TESSARY_JPEG_SCALED_IDCT_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef TESSARY_JPEG_SCALED_IDCT_LANES_INL_H_
#undef TESSARY_JPEG_SCALED_IDCT_LANES_INL_H_
#else
#define TESSARY_JPEG_SCALED_IDCT_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdct.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdctBounds.h"

#include <cstdint>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace JpegScaledIdctLanes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// At most 8 lanes: a block has 8 columns (and its rows are done 8 at a time).
using D = hn::CappedTag<std::int32_t, 8>;
using Lane = hn::Vec<D>;

HWY_INLINE Lane cst(std::int32_t v) { return hn::Set(D(), v); }
HWY_INLINE Lane mul(Lane v, std::int32_t c) { return hn::Mul(v, hn::Set(D(), c)); }
template <int n>
HWY_INLINE Lane shl(Lane v)
{
    return hn::ShiftLeft<n>(v);
}
template <int n>
HWY_INLINE Lane shr(Lane v)
{
    return hn::ShiftRight<n>(v);
}

#define IDCT_KERNEL HWY_INLINE
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdctKernels.inc"
#undef IDCT_KERNEL

// Every loop over a block's vectors is unrolled whole, so that the block stays in registers.
#define UNROLLED _Pragma("GCC unroll 16")

// The library's range limit up to its clamp: the value's low 10 bits as a signed number, plus 128.
// The clamp to 0...255 is the saturation of the narrowing to bytes (or an explicit one).
HWY_INLINE Lane rangeLimitedBeforeClamp(Lane v)
{
    const D d;
    return hn::Sub(hn::And(hn::Add(v, hn::Set(d, 512)), hn::Set(d, 1023)), hn::Set(d, 384));
}

// rows[0..7] (8 lanes each) into their columns.
HWY_INLINE void transpose8(const Lane* rows, Lane* columns)
{
    const D d;
    const hn::Repartition<std::uint64_t, D> d64;
    Lane t[8];
    UNROLLED
    for (int i = 0; i < 8; i += 2) {
        t[i] = hn::InterleaveLower(d, rows[i], rows[i + 1]);
        t[i + 1] = hn::InterleaveUpper(d, rows[i], rows[i + 1]);
    }
    Lane u[8];
    UNROLLED
    for (int i = 0; i < 8; i += 4) {
        UNROLLED
        for (int k = 0; k < 2; ++k) {
            const auto a = hn::BitCast(d64, t[i + k]), b = hn::BitCast(d64, t[i + 2 + k]);
            u[i + 2 * k] = hn::BitCast(d, hn::InterleaveLower(d64, a, b));
            u[i + 2 * k + 1] = hn::BitCast(d, hn::InterleaveUpper(d64, a, b));
        }
    }
    UNROLLED
    for (int k = 0; k < 4; ++k) {
        columns[k] = hn::ConcatLowerLower(d, u[4 + k], u[k]);
        columns[4 + k] = hn::ConcatUpperUpper(d, u[4 + k], u[k]);
    }
}

using Pass = void (*)(const Lane*, Lane*);

// One block: dequantised as the library does (its multiplier table holds 16-bit entries), the
// column pass into the work array (rows of 8), the row pass out of it, the library's range limit
// (the sample is the value's low 10 bits as a signed number, plus 128, clamped to 0...255).
template <int N, Pass kColumns, Pass kRows, JpegScaledIdct::Method kLibrary>
void inverseDct(j_decompress_ptr cinfo, jpeg_component_info* component, JCOEFPTR coefficients, JSAMPARRAY output,
                JDIMENSION outputColumn)
{
    constexpr int kInputs = N < 8 ? N : 8; // coefficients a 1-D pass reads (N < 8: the first N)
    const D d;
    const hn::Rebind<std::int16_t, D> d16;
    const int lanes = int(hn::Lanes(d));
    const auto* quantisation = static_cast<const std::int16_t*>(component->dct_table);

    alignas(64) std::int32_t work[N * 8];
    Lane largestInput = hn::Zero(d), largestWork = hn::Zero(d);
    UNROLLED
    for (int c0 = 0; c0 < kInputs; c0 += lanes) {
        const auto used = hn::FirstN(d, size_t(kInputs - c0));
        Lane in[8];
        UNROLLED
        for (int k = 0; k < kInputs; ++k) {
            const Lane coefficient = hn::PromoteTo(d, hn::LoadU(d16, coefficients + k * 8 + c0));
            in[k] = hn::Mul(coefficient, hn::PromoteTo(d, hn::LoadU(d16, quantisation + k * 8 + c0)));
            largestInput = hn::Max(largestInput, hn::IfThenElseZero(used, hn::Abs(in[k])));
        }
        Lane out[N];
        kColumns(in, out);
        UNROLLED
        for (int r = 0; r < N; ++r) {
            hn::StoreU(out[r], d, work + r * 8 + c0);
            largestWork = hn::Max(largestWork, hn::IfThenElseZero(used, hn::Abs(out[r])));
        }
    }
    if (!hn::AllFalse(d, hn::Gt(largestInput, hn::Set(d, JpegIdctBounds::kCoefficients<N>)))
        || !hn::AllFalse(d, hn::Gt(largestWork, hn::Set(d, JpegIdctBounds::kWork<N>)))) {
        kLibrary(cinfo, component, coefficients, output, outputColumn);
        return;
    }

    if constexpr (hn::MaxLanes(D()) == 8) {
        // Eight lanes: the block's transposes in registers (no work array in memory is read).
        constexpr int kPadded = (N + 7) / 8 * 8;
        Lane rowsOfWork[kPadded];
        UNROLLED
        for (int r = 0; r < kPadded; ++r)
            rowsOfWork[r] = r < N ? hn::LoadU(d, work + r * 8) : hn::Zero(d);
        UNROLLED
        for (int r0 = 0; r0 < N; r0 += 8) {
            Lane in[8];
            transpose8(rowsOfWork + r0, in);
            Lane out[kPadded];
            kRows(in, out);
            UNROLLED
            for (int j = 0; j < kPadded; ++j)
                out[j] = j < N ? rangeLimitedBeforeClamp(out[j]) : hn::Zero(d);
            const int rows = N - r0 < 8 ? N - r0 : 8;
            UNROLLED
            for (int j0 = 0; j0 < N; j0 += 8) {
                Lane samples[8];
                transpose8(out + j0, samples);
                const hn::Rebind<std::uint8_t, D> d8;
                UNROLLED
                for (int i = 0; i < rows; ++i) {
                    JSAMPROW row = output[r0 + i] + outputColumn + j0;
                    if (N - j0 >= 8) {
                        hn::StoreU(hn::DemoteTo(d8, samples[i]), d8, row);
                    } else {
                        alignas(16) std::uint8_t bytes[8];
                        hn::StoreU(hn::DemoteTo(d8, samples[i]), d8, bytes);
                        std::memcpy(row, bytes, size_t(N - j0 < 8 ? N - j0 : 8));
                    }
                }
            }
        }
        return;
    }
    alignas(64) std::int32_t samples[N * 8];
    UNROLLED
    for (int r0 = 0; r0 < N; r0 += lanes) {
        const auto rowStarts = hn::Mul(hn::Min(hn::Iota(d, r0), hn::Set(d, N - 1)), hn::Set(d, 8));
        Lane in[8];
        UNROLLED
        for (int k = 0; k < kInputs; ++k)
            in[k] = hn::GatherIndex(d, work + k, rowStarts);
        Lane out[N];
        kRows(in, out);
        UNROLLED
        for (int j = 0; j < N; ++j) {
            const Lane sample = hn::Min(hn::Max(rangeLimitedBeforeClamp(out[j]), hn::Zero(d)), hn::Set(d, 255));
            hn::StoreU(sample, d, samples + j * 8);
        }
        const int rows = N - r0 < lanes ? N - r0 : lanes;
        UNROLLED
        for (int i = 0; i < rows; ++i) {
            JSAMPROW row = output[r0 + i] + outputColumn;
            UNROLLED
            for (int j = 0; j < N; ++j)
                row[j] = JSAMPLE(samples[j * 8 + i]);
        }
    }
}

#undef UNROLLED

JpegScaledIdct::Method vectorMethod(int size)
{
    switch (size) {
    case 3: return inverseDct<3, points3<true>, points3<false>, jpeg_idct_3x3>;
    case 5: return inverseDct<5, points5<true>, points5<false>, jpeg_idct_5x5>;
    case 6: return inverseDct<6, points6<true>, points6<false>, jpeg_idct_6x6>;
    case 7: return inverseDct<7, points7<true>, points7<false>, jpeg_idct_7x7>;
    case 10: return inverseDct<10, points10<true>, points10<false>, jpeg_idct_10x10>;
    case 12: return inverseDct<12, points12<true>, points12<false>, jpeg_idct_12x12>;
    case 14: return inverseDct<14, points14<true>, points14<false>, jpeg_idct_14x14>;
    default: return nullptr;
    }
}

}
}
HWY_AFTER_NAMESPACE();

#endif
