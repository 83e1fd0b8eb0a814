#pragma once
// One frame's scans written: each scan's symbols gathered (and counted) in one walk of its
// blocks, its optimal tables made from the counts, and the symbols written from the gathered list.
// The DC walks are in ScanDcWalks.cpp; the AC walks come in two forms, SSE2 (ScanAcPlain.cpp) and
// AVX-512 (ScanAcWide.cpp), one chosen per frame, which gather the same entries.

#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanBytes.h"
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanGatherer.h"

#include <array>
#include <functional>
#include <memory>

namespace ProgressiveScans {

class ScanWriter {
public:
    // Takes the memory a photograph's scans need before anything is written, so that a picture
    // already short of it is told before the first byte (the lists may still grow: past that,
    // running out fails the picture, as in any other step).
    ScanWriter(const ProgressiveScans::Frame& frame, const ProgressiveScans::Sink& sink,
               const std::function<bool()>& stopped, std::size_t mostEntries);

    Bytes& out() { return m_out; }

    // One scan's markers and data appended to out() (its larger part perhaps handed on to the
    // sink already); false to stop.
    bool scan(const ProgressiveScans::Scan& scan);

private:
    // How the gathered list is used: kept whole for the writing (one walk), or, once it outgrew
    // its bound, emptied after each block row: counted only on a first walk, written on a second.
    enum class Drain { keep, count, write };

    // The scan's symbols gathered (and counted) in file order, the last EOB run included.
    bool gather(const ProgressiveScans::Scan& scan);

    // After a block row (nothing of the list in use): a list past its bound is emptied, once
    // counted or once written. A picture's scans hold about two symbols a block at the usual
    // qualities; noise at the highest holds one a coefficient, which would otherwise keep a whole
    // scan's worth of words beside the picture.
    bool drained() { return m_gather.used <= m_mostEntries || emptiedPastBound(); }
    // The rest of drained(), once the list is past its bound: kept out of the walks' loops.
    bool emptiedPastBound();

    bool ask(int row) const
    {
        return row % kRowsBetweenQuestions != 0 || !m_stopped || !m_stopped();
    }

    // The DC walks (ScanDcWalks.cpp).
    template<typename Block>
    bool forEachDcBlock(const ProgressiveScans::Scan& scan, Block&& block);
    bool gatherDc(const ProgressiveScans::Scan& scan, bool refine);
    static bool sameComponents(const ProgressiveScans::Scan& a, const ProgressiveScans::Scan& b);
    bool refinedLater(const ProgressiveScans::Scan& scan) const;
    std::size_t dcBlocks(const ProgressiveScans::Scan& scan) const;

    // The AC walks in each form (ScanAcPlain.cpp, ScanAcWide.cpp).
    bool gatherAcFirstPlain(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c);
    bool gatherAcRefinePlain(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c);
    TESSARY_SCANS_WIDE bool gatherAcFirstWide(const ProgressiveScans::Scan& scan,
                                              const ProgressiveScans::Component& c);
    TESSARY_SCANS_WIDE bool gatherAcRefineWide(const ProgressiveScans::Scan& scan,
                                               const ProgressiveScans::Component& c);

    // The first AC walk, written once for both forms' bands and inlined into a function per
    // instruction set.
    template<typename BandForm>
    __attribute__((always_inline)) bool gatherAcFirst(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c)
    {
        const int ss = scan.Ss;
        const int length = scan.Se - scan.Ss + 1;
        const int al = scan.Al;
        const int t = c.acTable;
        Gatherer& g = m_gather;
        BandForm band;
        for (int r = 0; r < c.heightInBlocks; ++r) {
            if (!ask(r))
                return false;
            const std::int16_t* row = c.rows[size_t(r)];
            for (int x = 0; x < c.widthInBlocks; ++x) {
                band.take(row + x * 64, ss, length, al, false);
                std::uint64_t nonzero = band.nonzero;
                g.room();
                if (nonzero && g.eobRun > 0)
                    g.emitEobRun();
                int previous = -1;
                while (nonzero) {
                    const int k = std::countr_zero(nonzero);
                    nonzero &= nonzero - 1;
                    int run = k - previous - 1;
                    previous = k;
                    while (run > 15) {
                        g.symbol(t, 0xF0, 0, 0);
                        run -= 16;
                    }
                    const int v = band.values[size_t(k)];
                    const int sign = v >> 31;
                    const unsigned a = unsigned((v ^ sign) - sign) >> al;
                    const int bits = bitLength(a);
                    if (bits > kLongestAcBits)
                        return false;
                    g.symbol(t, (run << 4) + bits, bits, a ^ unsigned(sign));
                }
                if (previous < length - 1 && ++g.eobRun == kLongestEobRun)
                    g.emitEobRun();
                g.done();
            }
            if (!drained())
                return false;
        }
        return true;
    }

    const ProgressiveScans::Frame& m_frame;
    const ProgressiveScans::Sink& m_sink;
    const std::function<bool()>& m_stopped;
    const std::size_t m_mostEntries;
    Bytes m_out;
    int m_maxH = 1;
    int m_maxV = 1;
    const bool m_wide = ProgressiveScans::lanes() == ProgressiveScans::Lanes::avx512;
    Gatherer m_gather;
    // The bits a DC refinement takes (`bit` of each DC value of `scan`'s blocks, in its order),
    // gathered by the first scan's walk; `bit` is -1 when there are none.
    struct {
        RawBuffer<std::uint32_t> entries;
        std::size_t used = 0;
        ProgressiveScans::Scan scan;
        int bit = -1;
    } m_dcBits;
    Drain m_drain = Drain::keep;
    // The scan's writer and codes while a second walk writes as it gathers.
    BitWriter* m_bits = nullptr;
    const std::array<std::unique_ptr<Codes>, 4>* m_codes = nullptr;
};

}
