#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanWriter.h"

#include <algorithm>
#include <vector>

namespace ProgressiveScans {

namespace {

// Tables used by a scan, in the order the library writes them: by component, each once.
std::vector<int> tablesOf(const ProgressiveScans::Frame& frame, const ProgressiveScans::Scan& scan)
{
    std::vector<int> tables;
    if (scan.Ss == 0 && scan.Ah != 0)
        return tables; // DC refinement: bits only
    for (int i = 0; i < scan.count; ++i) {
        const ProgressiveScans::Component& c = frame.components[size_t(scan.components[size_t(i)])];
        const int t = scan.Ss == 0 ? c.dcTable : c.acTable;
        if (std::find(tables.begin(), tables.end(), t) == tables.end())
            tables.push_back(t);
    }
    return tables;
}

// Entries [entry, last) as bits; false for a symbol its table has no code for. It and written() are
// inlined into each caller, where the loop keeps the bit writer in registers: a call costs the
// writing about 4 % more instructions.
__attribute__((always_inline)) inline bool writtenChunk(BitWriter& bits,
                                                        const std::array<std::unique_ptr<Codes>, 4>& codes,
                                                        const std::uint32_t* entry, const std::uint32_t* const last)
{
    for (; entry != last; ++entry) {
        bits.room();
        const std::uint32_t e = *entry;
        const int extraBits = int(e >> 11 & 31);
        if (e & Entry::kHasSymbol) {
            const Codes* table = codes[size_t(e >> 9 & 3)].get();
            const int symbol = int(e & 0xFF);
            const int size = table ? table->size[size_t(symbol)] : 0;
            if (size == 0)
                return false;
            bits.put(std::uint32_t(table->code[size_t(symbol)]) << extraBits | e >> 16, size + extraBits);
        } else {
            bits.put(e >> 16, extraBits);
        }
    }
    return true;
}

// The gathered entries as bits, handed on to the sink as they grow large; false for a
// symbol its table has no code for, or when the sink said to stop.
__attribute__((always_inline)) inline bool written(const Gatherer& gathered, const ProgressiveScans::Sink& sink,
                                                   BitWriter& bits, const std::array<std::unique_ptr<Codes>, 4>& codes)
{
    constexpr std::ptrdiff_t kEntriesBetweenHandOvers = 65536;
    const std::uint32_t* entry = gathered.entries.data.get();
    const std::uint32_t* const last = entry + gathered.used;
    while (entry != last) {
        const std::uint32_t* const chunkEnd = last - entry > kEntriesBetweenHandOvers ? entry + kEntriesBetweenHandOvers : last;
        if (!writtenChunk(bits, codes, entry, chunkEnd) || !bits.handedOnIfLarge(sink))
            return false;
        entry = chunkEnd;
    }
    return true;
}

}

ScanWriter::ScanWriter(const ProgressiveScans::Frame& frame, const ProgressiveScans::Sink& sink,
                       const std::function<bool()>& stopped, std::size_t mostEntries)
    : m_frame(frame), m_sink(sink), m_stopped(stopped), m_mostEntries(std::max<std::size_t>(mostEntries, 1))
{
    std::size_t blocks = 0;
    for (const ProgressiveScans::Component& c : frame.components) {
        m_maxH = std::max(m_maxH, c.horizontalSampling);
        m_maxV = std::max(m_maxV, c.verticalSampling);
        blocks = std::max(blocks, std::size_t(c.rows.size()) * std::size_t(c.widthInBlocks + 1));
    }
    // Two entries a block: the larger scans of a photograph at the usual qualities, most of
    // the time without growing the list. Taking the most it could ever need (the bound and a
    // block row) would hold that much of a worker's heap from other blocks for every encode
    // (the heaps keep what is freed; see PictureMemory).
    m_gather.entries.room(0, std::min(2 * blocks, m_mostEntries) + kBlockMost);
    m_out.buffer.room(0, std::size_t(64) << 10);
}

// One scan's markers and data appended to out() (its larger part perhaps handed on to the
// sink already); false to stop.
bool ScanWriter::scan(const ProgressiveScans::Scan& scan)
{
    Bytes& out = m_out;
    const bool dc = scan.Ss == 0;
    m_drain = Drain::keep;
    if (!gather(scan))
        return false;

    std::array<std::unique_ptr<Codes>, 4> codes;
    for (const int t : tablesOf(m_frame, scan)) {
        ProgressiveScans::HuffmanTable table;
        if (!ProgressiveScans::optimalTable(m_gather.freq[size_t(t)].data(), table))
            return false;
        const int count = table.count();
        marker(out, 0xC4, 2 + 1 + 16 + count);
        out.push_back(std::uint8_t(t + (dc ? 0 : 0x10)));
        out.append(table.bits.data() + 1, 16);
        out.append(table.values.data(), size_t(count));
        codes[size_t(t)] = std::make_unique<Codes>(table);
    }
    marker(out, 0xDA, 2 * scan.count + 6);
    out.push_back(std::uint8_t(scan.count));
    for (int i = 0; i < scan.count; ++i) {
        const ProgressiveScans::Component& c = m_frame.components[size_t(scan.components[size_t(i)])];
        const int td = dc && scan.Ah == 0 ? c.dcTable : 0;
        const int ta = scan.Se ? c.acTable : 0;
        out.push_back(std::uint8_t(c.id));
        out.push_back(std::uint8_t((td << 4) + ta));
    }
    out.push_back(std::uint8_t(scan.Ss));
    out.push_back(std::uint8_t(scan.Se));
    out.push_back(std::uint8_t((scan.Ah << 4) + scan.Al));

    BitWriter bits(out);
    if (m_drain == Drain::count) {
        // The list outgrew its bound on the first walk, which only counted: the second
        // gathers the same symbols again and writes them as they come.
        m_drain = Drain::write;
        m_bits = &bits;
        m_codes = &codes;
        const bool gathered = gather(scan);
        m_bits = nullptr;
        m_codes = nullptr;
        if (!gathered)
            return false;
    }
    if (!written(m_gather, m_sink, bits, codes))
        return false;
    bits.finish();
    return true;
}

// The scan's symbols gathered (and counted) in file order, the last EOB run included.
bool ScanWriter::gather(const ProgressiveScans::Scan& scan)
{
    const bool dc = scan.Ss == 0;
    const ProgressiveScans::Component& first = m_frame.components[size_t(scan.components[0])];
    m_gather.start(dc ? 0 : first.acTable);
    bool gathered = true;
    if (dc && scan.Ah == 0)
        gathered = gatherDc(scan, false);
    else if (dc)
        gathered = gatherDc(scan, true);
    else if (scan.Ah == 0)
        gathered = m_wide ? gatherAcFirstWide(scan, first) : gatherAcFirstPlain(scan, first);
    else
        gathered = m_wide ? gatherAcRefineWide(scan, first) : gatherAcRefinePlain(scan, first);
    if (!gathered)
        return false;
    m_gather.room();
    m_gather.emitEobRun();
    m_gather.done();
    return true;
}

bool ScanWriter::emptiedPastBound()
{
    if (m_drain == Drain::keep)
        m_drain = Drain::count;
    const bool ok = m_drain == Drain::count || written(m_gather, m_sink, *m_bits, *m_codes);
    m_gather.used = 0;
    return ok;
}

}
