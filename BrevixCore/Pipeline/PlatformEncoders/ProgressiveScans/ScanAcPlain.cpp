// The AC walks on the SSE2 band (ScanBand.h), which every x86-64 processor runs: the reference
// the AVX-512 walks must equal entry for entry.
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanBand.h"
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanWriter.h"

namespace ProgressiveScans {

bool ScanWriter::gatherAcFirstPlain(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c)
{
    return gatherAcFirst<Band>(scan, c);
}

bool ScanWriter::gatherAcRefinePlain(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c)
{
    const int ss = scan.Ss;
    const int length = scan.Se - scan.Ss + 1;
    const int al = scan.Al;
    const int t = c.acTable;
    Gatherer& g = m_gather;
    Band band;
    for (int r = 0; r < c.heightInBlocks; ++r) {
        if (!ask(r))
            return false;
        const std::int16_t* row = c.rows[size_t(r)];
        for (int x = 0; x < c.widthInBlocks; ++x) {
            band.take(row + x * 64, ss, length, al, true);
            std::uint64_t nonzero = band.nonzero;
            const std::uint64_t positive = band.positive;
            // The last coefficient newly nonzero in this scan (0 when none is).
            const int eob = band.one ? 63 - std::countl_zero(band.one) : 0;
            g.room();
            // The correction bits of coefficients already nonzero go after the next symbol
            // written; while none is, they join those held for the EOB run.
            unsigned from = g.held;
            unsigned pending = 0;
            int run = 0;
            int next = 0;
            while (nonzero) {
                const int k = std::countr_zero(nonzero);
                nonzero &= nonzero - 1;
                run += k - next;
                next = k + 1;
                while (run > 15 && k <= eob) {
                    g.emitEobRun();
                    g.symbol(t, 0xF0, 0, 0);
                    run -= 16;
                    g.rawBits(g.heldBits.data() + from, pending);
                    from = 0;
                    pending = 0;
                }
                const int v = band.values[size_t(k)];
                const unsigned a = unsigned(v < 0 ? -v : v) >> al;
                if (a > 1) {
                    g.heldBits[from + pending++] = char(a & 1);
                    continue;
                }
                g.emitEobRun();
                g.symbol(t, (run << 4) + 1, 1, unsigned(positive >> k) & 1u);
                g.rawBits(g.heldBits.data() + from, pending);
                from = 0;
                pending = 0;
                run = 0;
            }
            run += length - next;
            if (run > 0 || pending > 0) {
                g.held += pending;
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
