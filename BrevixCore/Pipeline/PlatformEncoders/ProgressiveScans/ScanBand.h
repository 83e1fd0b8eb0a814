#pragma once
// The plain form of a block's band, on SSE2, which every x86-64 processor runs: the reference the
// AVX-512 form (ScanAcWide.cpp) must equal.

#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanTables.h"

#include <immintrin.h>

namespace ProgressiveScans {

// One block's band in zigzag order (what lies past its end is never read) and where its
// coefficients, shifted right by Al in magnitude, are nonzero, are one, and are not negative:
// bit k for the band's k-th. The wide form also says where they are odd (with the ones), which
// are the correction bits of a refinement.
struct Band {
    alignas(64) std::array<std::int16_t, 64> values {};
    std::uint64_t nonzero = 0;
    std::uint64_t one = 0;
    std::uint64_t positive = 0;
    std::uint64_t odd = 0;

    // SSE2, which every x86-64 processor has: eight coefficients to an instruction, each vector
    // built in its registers (eight narrow stores read back as one vector would stall).
    void take(const std::int16_t* block, int ss, int length, int al, bool wantOnes)
    {
        const int* order = kNaturalOrder.data() + ss;
        const __m128i shift = _mm_cvtsi32_si128(al);
        const __m128i zero = _mm_setzero_si128();
        const __m128i ones = _mm_set1_epi16(1);
        std::uint64_t isZero = 0, isOne = 0, isNegative = 0;
        for (int i = 0; i < length; i += 8, order += 8) {
            __m128i v = _mm_cvtsi32_si128(block[order[0]]);
            v = _mm_insert_epi16(v, block[order[1]], 1);
            v = _mm_insert_epi16(v, block[order[2]], 2);
            v = _mm_insert_epi16(v, block[order[3]], 3);
            v = _mm_insert_epi16(v, block[order[4]], 4);
            v = _mm_insert_epi16(v, block[order[5]], 5);
            v = _mm_insert_epi16(v, block[order[6]], 6);
            v = _mm_insert_epi16(v, block[order[7]], 7);
            _mm_store_si128(reinterpret_cast<__m128i*>(values.data() + i), v);
            const __m128i a = _mm_srl_epi16(_mm_max_epi16(v, _mm_sub_epi16(zero, v)), shift);
            isZero |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, zero), zero)))) << i;
            isNegative |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(v, zero)))) << i;
            if (wantOnes)
                isOne |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, ones), zero)))) << i;
        }
        // Lanes past the band read the block's last coefficient (the order's padding) and are
        // masked off here.
        const std::uint64_t inBand = length >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << length) - 1;
        nonzero = ~isZero & inBand;
        one = isOne & inBand;
        positive = ~isNegative & inBand;
    }
};

}
