// The AC walks on AVX-512 (F and BW, with BMI2): the band built from two 512-bit registers, and
// the refinement walk on the band's masks. Every function here is compiled for those instructions
// (TESSARY_SCANS_WIDE); the entries are the SSE2 walks' (ScanAcPlain.cpp).
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanBand.h"
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanWriter.h"

#include <immintrin.h>

namespace ProgressiveScans {

namespace {

// The same band on AVX-512 (F and BW): the block is two 512-bit registers, and one two-source
// permute gives any 32 of its coefficients in zigzag order, so a band is one or two permutes and
// its masks come straight from compares.
struct WideBand : Band {
    TESSARY_SCANS_WIDE void take(const std::int16_t* block, int ss, int length, int al, bool wantOnes)
    {
        const __m512i low = _mm512_loadu_si512(block);
        const __m512i high = _mm512_loadu_si512(block + 32);
        const __m128i shift = _mm_cvtsi32_si128(al);
        const __m512i ones = _mm512_set1_epi16(1);
        const __m512i first = _mm512_permutex2var_epi16(low, _mm512_loadu_si512(kNaturalOrder16.data() + ss), high);
        _mm512_store_si512(values.data(), first);
        const __m512i a = _mm512_srl_epi16(_mm512_abs_epi16(first), shift);
        std::uint64_t isNonzero = _mm512_test_epi16_mask(a, a);
        std::uint64_t isNegative = _mm512_movepi16_mask(first);
        std::uint64_t isOne = wantOnes ? std::uint64_t(_mm512_cmpeq_epi16_mask(a, ones)) : 0;
        std::uint64_t isOdd = wantOnes ? std::uint64_t(_mm512_test_epi16_mask(a, ones)) : 0;
        if (length > 32) {
            const __m512i second = _mm512_permutex2var_epi16(low, _mm512_loadu_si512(kNaturalOrder16.data() + ss + 32), high);
            _mm512_store_si512(values.data() + 32, second);
            const __m512i b = _mm512_srl_epi16(_mm512_abs_epi16(second), shift);
            isNonzero |= std::uint64_t(_mm512_test_epi16_mask(b, b)) << 32;
            isNegative |= std::uint64_t(_mm512_movepi16_mask(second)) << 32;
            if (wantOnes) {
                isOne |= std::uint64_t(_mm512_cmpeq_epi16_mask(b, ones)) << 32;
                isOdd |= std::uint64_t(_mm512_test_epi16_mask(b, ones)) << 32;
            }
        }
        const std::uint64_t inBand = length >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << length) - 1;
        nonzero = isNonzero & inBand;
        one = isOne & inBand;
        positive = ~isNegative & inBand;
        odd = isOdd & inBand;
    }
};

// Coefficients [0, end) of a band (end at most 64).
TESSARY_SCANS_WIDE inline std::uint64_t below(int end)
{
    return _bzhi_u64(~std::uint64_t(0), unsigned(end));
}

}

TESSARY_SCANS_WIDE bool ScanWriter::gatherAcFirstWide(const ProgressiveScans::Scan& scan,
                                                      const ProgressiveScans::Component& c)
{
    return gatherAcFirst<WideBand>(scan, c);
}

// The refinement on the wide form's masks: the walk visits only the newly nonzero coefficients
// (and, rarely, the places a zero run past 15 breaks), and takes the correction bits of the
// already nonzero ones between two such places in one pext. Same entries as gatherAcRefinePlain.
TESSARY_SCANS_WIDE bool ScanWriter::gatherAcRefineWide(const ProgressiveScans::Scan& scan,
                                                       const ProgressiveScans::Component& c)
{
    const int ss = scan.Ss;
    const int length = scan.Se - scan.Ss + 1;
    const int al = scan.Al;
    const int t = c.acTable;
    const std::uint64_t inBand = below(length);
    Gatherer& g = m_gather;
    WideBand band;
    for (int r = 0; r < c.heightInBlocks; ++r) {
        if (!ask(r))
            return false;
        const std::int16_t* row = c.rows[size_t(r)];
        for (int x = 0; x < c.widthInBlocks; ++x) {
            band.take(row + x * 64, ss, length, al, true);
            const std::uint64_t nonzero = band.nonzero;
            const std::uint64_t zero = inBand & ~nonzero;
            const std::uint64_t already = nonzero & ~band.one;
            const std::uint64_t odd = band.odd;
            g.room();
            // Correction bits of [from, end) written after what is gathered so far.
            int from = 0;
            const auto correctionsUpTo = [&](int end) TESSARY_SCANS_WIDE {
                const std::uint64_t taken = already & below(end) & ~below(from);
                g.rawBitsInBulk(_pext_u64(odd, taken), unsigned(std::popcount(taken)));
                from = end;
            };
            int runFrom = 0; // where the zero run of the next symbol starts
            for (std::uint64_t ones = band.one; ones; ones &= ones - 1) {
                const int k = std::countr_zero(ones);
                std::uint64_t zeros = zero & below(k) & ~below(runFrom);
                int run = std::popcount(zeros);
                // A ZRL goes before the first nonzero coefficient past each 16th zero of the run.
                while (run > 15) {
                    const int sixteenth = std::countr_zero(_pdep_u64(std::uint64_t(1) << 15, zeros));
                    zeros &= ~below(sixteenth + 1);
                    g.emitEobRun();
                    g.symbol(t, 0xF0, 0, 0);
                    correctionsUpTo(std::countr_zero(nonzero & ~below(sixteenth + 1)));
                    run -= 16;
                }
                g.emitEobRun();
                g.symbol(t, (run << 4) + 1, 1, unsigned(band.positive >> k) & 1u);
                correctionsUpTo(k);
                from = runFrom = k + 1;
            }
            // Past the last newly nonzero coefficient: zeros and correction bits go to the EOB run.
            const std::uint64_t held = already & ~below(from);
            if ((zero & ~below(runFrom)) != 0 || held != 0) {
                g.heldInBulk(_pext_u64(odd, held), unsigned(std::popcount(held)));
                g.refinedBlockJoinsEobRun();
            }
            g.done();
        }
        if (!drained())
            return false;
    }
    return true;
}

}
