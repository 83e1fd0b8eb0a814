// The DC scans' walks: every block's DC value in the scan's order (MCU by MCU where the scan
// interleaves components), first scans as coded differences, refinements as their bits.
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanWriter.h"

#include <algorithm>
#include <cstring>

namespace ProgressiveScans {

namespace {

// The DC walks read two bytes of each block's 128, so the processor's own prefetching (which
// follows lines read one after the other) does not keep up and each block waits for its
// line: it is asked for this many blocks (or MCUs) ahead. Past a row's end the address is only
// a hint, never read.
constexpr int kDcBlocksAhead = 16;
constexpr int kDcMcusAhead = 8;
void prefetchDc(const std::int16_t* row, int block)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(row) + std::uintptr_t(block) * 128));
}

}

// The interleaved order of DC scans: MCU by MCU, each component's blocks of it row by row; a
// single-component scan covers the component's own blocks only.
template<typename Block>
bool ScanWriter::forEachDcBlock(const ProgressiveScans::Scan& scan, Block&& block)
{
    if (scan.count == 1) {
        const ProgressiveScans::Component& c = m_frame.components[size_t(scan.components[0])];
        for (int r = 0; r < c.heightInBlocks; ++r) {
            if (!ask(r))
                return false;
            m_gather.room();
            const std::int16_t* row = c.rows[size_t(r)];
            for (int x = 0; x < c.widthInBlocks; ++x) {
                prefetchDc(row, x + kDcBlocksAhead);
                block(0, row[x * 64]);
                if ((x & 31) == 31) {
                    m_gather.done();
                    m_gather.room();
                }
            }
            m_gather.done();
            if (!drained())
                return false;
        }
        return true;
    }
    const int mcusAcross = (m_frame.width + m_maxH * 8 - 1) / (m_maxH * 8);
    const int mcuRows = (m_frame.height + m_maxV * 8 - 1) / (m_maxV * 8);
    for (int mr = 0; mr < mcuRows; ++mr) {
        if (!ask(mr))
            return false;
        for (int mc = 0; mc < mcusAcross; ++mc) {
            m_gather.room();
            for (int i = 0; i < scan.count; ++i) {
                const ProgressiveScans::Component& c = m_frame.components[size_t(scan.components[size_t(i)])];
                for (int y = 0; y < c.verticalSampling; ++y) {
                    const std::int16_t* row = c.rows[size_t(mr * c.verticalSampling + y)];
                    for (int x = 0; x < c.horizontalSampling; ++x) {
                        prefetchDc(row, (mc + kDcMcusAhead) * c.horizontalSampling + x);
                        block(i, row[(mc * c.horizontalSampling + x) * 64]);
                    }
                }
            }
            m_gather.done();
        }
        if (!drained())
            return false;
    }
    return true;
}

bool ScanWriter::gatherDc(const ProgressiveScans::Scan& scan, bool refine)
{
    const int al = scan.Al;
    if (refine) {
        if (m_dcBits.bit == al && sameComponents(m_dcBits.scan, scan) && m_dcBits.used <= m_mostEntries) {
            // Taken by the first scan's walk: the same blocks in the same order.
            m_gather.at = m_gather.entries.room(0, m_dcBits.used + kBlockMost);
            std::memcpy(m_gather.at, m_dcBits.entries.data.get(), m_dcBits.used * sizeof(std::uint32_t));
            m_gather.at += m_dcBits.used;
            m_gather.done();
            return true;
        }
        const bool ok = forEachDcBlock(scan, [&](int, std::int16_t dc) { m_gather.packBit(unsigned(dc >> al) & 1u); });
        m_gather.room();
        m_gather.flushPacked();
        m_gather.done();
        return ok;
    }
    std::array<int, 4> last {};
    std::array<int, 4> table {};
    for (int i = 0; i < scan.count; ++i)
        table[size_t(i)] = m_frame.components[size_t(scan.components[size_t(i)])].dcTable;
    bool inRange = true;
    const auto symbol = [&](int i, std::int16_t dc) {
        const int value = int(dc) >> al;
        const int diff = value - last[size_t(i)];
        last[size_t(i)] = value;
        const int sign = diff >> 31;
        const unsigned magnitude = unsigned((diff ^ sign) - sign);
        const int bits = bitLength(magnitude);
        inRange &= bits <= kLongestDcBits;
        m_gather.symbol(table[size_t(i)], bits, bits, magnitude ^ unsigned(sign));
    };
    // Where a later refinement of these blocks takes the bit below Al, this walk gathers its
    // bits too (the DC walks touch a cache line a block for two bytes: one walk, not two).
    m_dcBits.bit = -1;
    if (al == 0 || !refinedLater(scan))
        return forEachDcBlock(scan, symbol) && inRange;
    const std::size_t room = dcBlocks(scan) / 16 + 1;
    std::uint32_t* at = m_dcBits.entries.room(0, room);
    // The room comes from a count of the walk's blocks made apart from the walk: should the
    // two ever disagree, the bits are dropped (the refinement then walks its blocks itself)
    // instead of written past the room.
    std::uint32_t* const end = at + room;
    bool fits = true;
    unsigned packed = 0;
    int packedCount = 0;
    const int below = al - 1;
    const bool ok = forEachDcBlock(scan, [&](int i, std::int16_t dc) {
        symbol(i, dc);
        packed = packed << 1 | (unsigned(dc >> below) & 1u);
        if (++packedCount == 16) {
            if (at < end)
                *at++ = Entry::bits(16, packed);
            else
                fits = false;
            packed = 0;
            packedCount = 0;
        }
    });
    if (packedCount > 0) {
        if (at < end)
            *at++ = Entry::bits(packedCount, packed);
        else
            fits = false;
    }
    if (!fits)
        return ok && inRange;
    m_dcBits.used = std::size_t(at - m_dcBits.entries.data.get());
    m_dcBits.scan = scan;
    m_dcBits.bit = below;
    return ok && inRange;
}

bool ScanWriter::sameComponents(const ProgressiveScans::Scan& a, const ProgressiveScans::Scan& b)
{
    return a.count == b.count && std::equal(a.components.begin(), a.components.begin() + a.count, b.components.begin());
}

// Whether the script refines the DC values of `scan`'s blocks by the bit below its Al.
bool ScanWriter::refinedLater(const ProgressiveScans::Scan& scan) const
{
    return std::any_of(m_frame.scans.begin(), m_frame.scans.end(), [&](const ProgressiveScans::Scan& s) {
        return s.Ss == 0 && s.Ah != 0 && s.Al == scan.Al - 1 && sameComponents(s, scan);
    });
}

// The blocks a DC scan walks.
std::size_t ScanWriter::dcBlocks(const ProgressiveScans::Scan& scan) const
{
    if (scan.count == 1) {
        const ProgressiveScans::Component& c = m_frame.components[size_t(scan.components[0])];
        return std::size_t(c.widthInBlocks) * std::size_t(c.heightInBlocks);
    }
    std::size_t perMcu = 0;
    for (int i = 0; i < scan.count; ++i) {
        const ProgressiveScans::Component& c = m_frame.components[size_t(scan.components[size_t(i)])];
        perMcu += std::size_t(c.horizontalSampling * c.verticalSampling);
    }
    const std::size_t mcusAcross = std::size_t((m_frame.width + m_maxH * 8 - 1) / (m_maxH * 8));
    const std::size_t mcuRows = std::size_t((m_frame.height + m_maxV * 8 - 1) / (m_maxV * 8));
    return perMcu * mcusAcross * mcuRows;
}

}
