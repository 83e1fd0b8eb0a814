#pragma once
// Four RGBA pixels of floats as one 512-bit vector, for the TESSARY_WIDEST forms of the loops of the
// picture steps that treat neighbouring pixels alike (PixelPairs.h holds two, PixelLanes.h one).

#include "Platform/ImageIO/PixelPairs.h"

#include <atomic>

#include <immintrin.h>

// Marks a function compiled a third time for processors with 512-bit vector registers (AVX-512F).
// Those processors also fuse a multiply and an add into one instruction, which rounds once where
// the plain form rounds twice; the compiler would fuse them on its own, so contraction is turned
// off here and every product is still rounded before its sum, as in the other forms. Callers choose
// the form at run time with PixelLanes::widest().
#define TESSARY_WIDEST __attribute__((target("avx512f"), optimize("fp-contract=off")))
// The helpers of TESSARY_WIDEST code: compiled alike and always inlined into it.
#define TESSARY_WIDEST_LANES TESSARY_WIDEST TESSARY_LANES

namespace PixelLanes {

namespace Detail {
inline std::atomic<bool> widestAllowed { true };
}

// Whether the processor has AVX-512F (which the system saves the registers of) and the form is
// allowed (true unless allowWidest(false)).
inline bool widest()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") != 0;
    }();
    return has && Detail::widestAllowed.load(std::memory_order_relaxed);
}

// Tests and benches turn the 512-bit form off to compare it with the narrower ones (which
// allowWide then chooses between). Not meant to be called while pictures are being worked on.
inline void allowWidest(bool allowed)
{
    Detail::widestAllowed.store(allowed, std::memory_order_relaxed);
}

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined value, which its
// warnings take for a variable read before it is set (callers that inline these helpers say the
// same around their own code).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Four pixels of 8 or 16-bit channels as floats.
template <typename Channel>
TESSARY_WIDEST_LANES __m512 loadQuad(const Channel* s)
{
    __m512i wholes;
    if constexpr (sizeof(Channel) == 1)
        wholes = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
    else
        wholes = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    return _mm512_cvtepi32_ps(wholes);
}

// Four pixels' lanes, each a whole number within the channel's range, as 8 or 16-bit channels.
template <typename Channel>
TESSARY_WIDEST_LANES void storeQuad(Channel* d, __m512i wholes)
{
    // Narrowing with saturation leaves a value already in range as it is.
    if constexpr (sizeof(Channel) == 1)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm512_cvtusepi32_epi8(wholes));
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm512_cvtusepi32_epi16(wholes));
}

#pragma GCC diagnostic pop

// Each pixel's alpha (lane 3 of its four) in all four of its lanes.
TESSARY_WIDEST_LANES __m512 quadAlphas(__m512 v)
{
    return _mm512_permute_ps(v, 0xff);
}

// The lanes that hold alpha: 3, 7, 11 and 15.
constexpr __mmask16 kQuadAlphaLanes = 0x8888;

} // namespace PixelLanes
