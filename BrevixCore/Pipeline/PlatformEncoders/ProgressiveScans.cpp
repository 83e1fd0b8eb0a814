#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"

#include "Platform/Process/FaultPoints.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <memory>

#include <atomic>
#include <immintrin.h>

// The AVX-512 form of the AC scans' loops: their band built on AVX-512 F and BW, and the loops
// around it compiled with the bit instructions every such processor has (tzcnt, lzcnt, blsr).
#define TESSARY_SCANS_WIDE __attribute__((target("avx512f,avx512bw,bmi,bmi2,lzcnt,popcnt")))

namespace {

// Zigzag position to natural position, padded past the end (as libjpeg pads its own) so that a
// band's last vector may read whole lanes from inside the block.
constexpr std::array<int, 64 + 8> kNaturalOrder { 0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26,
    33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58,
    59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63 };

// The library's limits: an EOB run is written out when it reaches 0x7FFF blocks (its count must
// fit the longest run symbol), and in refinement scans also when the correction bits held for it
// could overflow its 1000-bit buffer during the next block.
constexpr unsigned kLongestEobRun = 0x7FFF;
constexpr unsigned kCorrectionBits = 1000;
constexpr unsigned kMostHeldBits = kCorrectionBits - 64 + 1;
constexpr int kLongestDcBits = 11; // a difference of two 10-bit DC values (plus the sign)
constexpr int kLongestAcBits = 10;
constexpr int kRowsBetweenQuestions = 16;
// One block's entries at most: symbols, zero runs, and every correction bit held.
constexpr std::size_t kBlockMost = 64 + 4 + 1 + 64 + 4 + kCorrectionBits / 16 + 2;
// A scan's bytes are handed on once this many are waiting (and the headers before them).
constexpr std::size_t kBytesHandedOn = std::size_t(1) << 20;

int bitLength(unsigned v)
{
    return v ? 32 - std::countl_zero(v) : 0;
}

// A growing buffer left unwritten where it grows: the scans' lists and bytes are written whole
// before they are read, so zeroing them first would only cost a pass over their memory.
template<typename T>
struct RawBuffer {
    std::unique_ptr<T[]> data;
    std::size_t capacity = 0;

    // Room for `more` past the first `used`, which are kept.
    T* room(std::size_t used, std::size_t more)
    {
        if (capacity - used < more) {
            const std::size_t want = std::max(capacity * 2, used + more);
            std::unique_ptr<T[]> bigger(new T[want]);
            if (used > 0)
                std::memcpy(bigger.get(), data.get(), used * sizeof(T));
            data = std::move(bigger);
            capacity = want;
        }
        return data.get() + used;
    }
};

struct Bytes {
    RawBuffer<std::uint8_t> buffer;
    std::size_t size = 0;

    void push_back(std::uint8_t b)
    {
        *buffer.room(size, 1) = b;
        ++size;
    }
    void append(const std::uint8_t* bytes, std::size_t length)
    {
        if (length > 0)
            std::memcpy(buffer.room(size, length), bytes, length);
        size += length;
    }
    const std::uint8_t* data() const { return buffer.data.get(); }
    void clear() { size = 0; }
};

// Zigzag position to natural position as 16-bit lanes, padded to 128 so that the wide form's two
// 32-lane index vectors can start at any band start.
constexpr std::array<std::int16_t, 128> kNaturalOrder16 = [] {
    std::array<std::int16_t, 128> order {};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = std::int16_t(kNaturalOrder[std::min<std::size_t>(i, 63)]);
    return order;
}();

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

// The bits of `v` in the opposite order.
constexpr std::uint64_t reversed(std::uint64_t v)
{
    v = __builtin_bswap64(v);
    v = (v >> 4 & 0x0F0F0F0F0F0F0F0Full) | (v & 0x0F0F0F0F0F0F0F0Full) << 4;
    v = (v >> 2 & 0x3333333333333333ull) | (v & 0x3333333333333333ull) << 2;
    return (v >> 1 & 0x5555555555555555ull) | (v & 0x5555555555555555ull) << 1;
}

// Coefficients [0, end) of a band (end at most 64).
TESSARY_SCANS_WIDE inline std::uint64_t below(int end)
{
    return _bzhi_u64(~std::uint64_t(0), unsigned(end));
}

// A scan's symbols in file order, one word each: the Huffman symbol (when there is one), the
// table it is coded with, and up to 16 bits written after its code (or alone, without a symbol).
namespace Entry {
constexpr std::uint32_t kHasSymbol = 1u << 8;
constexpr std::uint32_t symbol(int table, int symbol, int extraBits, unsigned extra)
{
    return std::uint32_t(symbol) | kHasSymbol | std::uint32_t(table) << 9 | std::uint32_t(extraBits) << 11
        | (extra & ((1u << extraBits) - 1)) << 16;
}
constexpr std::uint32_t bits(int count, unsigned value)
{
    return std::uint32_t(count) << 11 | value << 16;
}
}

// Gathers one scan's entries and counts each table's symbols as they come.
struct Gatherer {
    RawBuffer<std::uint32_t> entries;
    std::size_t used = 0;
    std::array<std::array<long, 257>, 4> freq {};
    std::uint32_t* at = nullptr; // between room() and done()

    // EOB run state of AC scans.
    int acTable = 0;
    unsigned eobRun = 0;
    unsigned held = 0; // correction bits held for the EOB run, in heldBits[0, held)
    std::array<char, kCorrectionBits + 8> heldBits {}; // past the end: room for heldInBulk's last 8
    // A block adds at most 63 bits to at most kMostHeldBits held, stored eight at a time.
    static_assert(kMostHeldBits + 64 <= kCorrectionBits + 8, "heldInBulk's stores must stay inside heldBits");

    // DC refinement bits, packed 16 to an entry.
    unsigned packed = 0;
    int packedCount = 0;

    void start(int table)
    {
        used = 0;
        for (auto& f : freq)
            f.fill(0);
        acTable = table;
        eobRun = 0;
        held = 0;
        packed = 0;
        packedCount = 0;
    }
    // Room for one block's entries at most.
    void room()
    {
        at = entries.room(used, kBlockMost);
    }
    void done()
    {
        used = std::size_t(at - entries.data.get());
    }
    void symbol(int table, int symbol, int extraBits, unsigned extra)
    {
        ++freq[size_t(table)][size_t(symbol)];
        *at++ = Entry::symbol(table, symbol, extraBits, extra);
    }
    void rawBits(const char* bits, unsigned count)
    {
        while (count > 0) {
            const unsigned take = std::min(count, 16u);
            unsigned value = 0;
            for (unsigned i = 0; i < take; ++i)
                value = value << 1 | unsigned(bits[i]);
            *at++ = Entry::bits(int(take), value);
            bits += take;
            count -= take;
        }
    }
    // `count` correction bits (at most 64), the first in bit 0 of `bits`, as rawBits writes them.
    void rawBitsInBulk(std::uint64_t bits, unsigned count)
    {
        if (count == 0)
            return;
        const std::uint64_t firstHighest = reversed(bits) >> (64 - count);
        while (count > 16) {
            count -= 16;
            *at++ = Entry::bits(16, unsigned(firstHighest >> count) & 0xFFFFu);
        }
        *at++ = Entry::bits(int(count), unsigned(firstHighest) & ((1u << count) - 1));
    }
    // The same bits held for the EOB run, eight spread to bytes at a time.
    TESSARY_SCANS_WIDE void heldInBulk(std::uint64_t bits, unsigned count)
    {
        char* to = heldBits.data() + held;
        for (unsigned i = 0; i < count; i += 8, bits >>= 8) {
            const std::uint64_t spread = _pdep_u64(bits & 0xFF, 0x0101010101010101ull);
            std::memcpy(to + i, &spread, 8);
        }
        held += count;
    }
    void packBit(unsigned bit)
    {
        packed = packed << 1 | bit;
        if (++packedCount == 16) {
            *at++ = Entry::bits(16, packed);
            packed = 0;
            packedCount = 0;
        }
    }
    void flushPacked()
    {
        if (packedCount > 0)
            *at++ = Entry::bits(packedCount, packed);
        packed = 0;
        packedCount = 0;
    }
    // A refinement block that ends in the EOB run, its correction bits already held: the run is
    // written out at its longest, or once the held bits leave no room for another block's.
    void refinedBlockJoinsEobRun()
    {
        ++eobRun;
        if (eobRun == kLongestEobRun || held > kMostHeldBits)
            emitEobRun();
    }
    void emitEobRun()
    {
        if (eobRun == 0)
            return;
        const int bits = bitLength(eobRun) - 1;
        symbol(acTable, bits << 4, bits, eobRun);
        eobRun = 0;
        rawBits(heldBits.data(), held);
        held = 0;
    }
};

// Bits to bytes, 0xFF followed by a stuffed zero, the last byte padded with ones.
struct BitWriter {
    Bytes& out;
    std::uint64_t acc = 0;
    int count = 0;
    std::uint8_t* at = nullptr;
    std::uint8_t* end = nullptr;

    explicit BitWriter(Bytes& bytes) : out(bytes)
    {
        at = out.buffer.room(out.size, 64);
        end = out.buffer.data.get() + out.buffer.capacity;
    }
    // Bits gather until 32 are waiting, then go out four bytes at a time, at once when none of
    // them is 0xFF (each such byte is followed by a stuffed zero).
    void put(std::uint32_t value, int bits)
    {
        acc = acc << bits | value;
        count += bits;
        if (count < 32)
            return;
        count -= 32;
        const auto word = std::uint32_t(acc >> count);
        if (((word & 0x80808080u) & ((word & 0x7F7F7F7Fu) + 0x01010101u)) == 0) {
            const std::uint32_t bigEndian = __builtin_bswap32(word);
            std::memcpy(at, &bigEndian, 4);
            at += 4;
            return;
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            byte(std::uint8_t(word >> shift));
    }
    void byte(std::uint8_t b)
    {
        *at++ = b;
        if (b == 0xFF)
            *at++ = 0;
    }
    // What is written so far handed to `sink` once it is large, so that a scan's bytes never
    // wait whole; false when the sink said to stop.
    bool handedOnIfLarge(const ProgressiveScans::Sink& sink)
    {
        std::uint8_t* const start = out.buffer.data.get();
        if (std::size_t(at - start) < kBytesHandedOn)
            return true;
        if (!sink(start, std::size_t(at - start)))
            return false;
        at = start;
        out.size = 0;
        return true;
    }
    // Room for one put (four bytes, each perhaps stuffed).
    void room()
    {
        if (end - at < 16) {
            const std::size_t written = std::size_t(at - out.buffer.data.get());
            at = out.buffer.room(written, std::max<std::size_t>(out.buffer.capacity, 64));
            end = out.buffer.data.get() + out.buffer.capacity;
        }
    }
    // The bits still waiting, the last byte padded with ones.
    void finish()
    {
        room();
        while (count >= 8) {
            count -= 8;
            byte(std::uint8_t(acc >> count));
        }
        if (count > 0)
            byte(std::uint8_t(acc << (8 - count) | ((1u << (8 - count)) - 1)));
        count = 0;
        out.size = std::size_t(at - out.buffer.data.get());
    }
};

struct Codes {
    std::array<std::uint16_t, 256> code {};
    std::array<std::uint8_t, 256> size {};

    explicit Codes(const ProgressiveScans::HuffmanTable& table)
    {
        int p = 0;
        unsigned next = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int i = 0; i < table.bits[size_t(length)]; ++i, ++p) {
                code[table.values[size_t(p)]] = std::uint16_t(next++);
                size[table.values[size_t(p)]] = std::uint8_t(length);
            }
            next <<= 1;
        }
    }
};

void bytes2(Bytes& out, int value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void marker(Bytes& out, int code, int length)
{
    out.push_back(0xFF);
    out.push_back(std::uint8_t(code));
    bytes2(out, length);
}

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

class ScanWriter {
public:
    // Takes the memory a photograph's scans need before anything is written, so that a picture
    // already short of it is told before the first byte (the lists may still grow: past that,
    // running out fails the picture, as in any other step).
    ScanWriter(const ProgressiveScans::Frame& frame, const ProgressiveScans::Sink& sink,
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

    Bytes& out() { return m_out; }

    // One scan's markers and data appended to out() (its larger part perhaps handed on to the
    // sink already); false to stop.
    bool scan(const ProgressiveScans::Scan& scan)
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
        if (!written(bits, codes))
            return false;
        bits.finish();
        return true;
    }

private:
    // How the gathered list is used: kept whole for the writing (one walk), or, once it outgrew
    // its bound, emptied after each block row: counted only on a first walk, written on a second.
    enum class Drain { keep, count, write };

    // The scan's symbols gathered (and counted) in file order, the last EOB run included.
    bool gather(const ProgressiveScans::Scan& scan)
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
            gathered = m_wide ? gatherAcFirstWide(scan, first) : gatherAcFirst<Band>(scan, first);
        else
            gathered = m_wide ? gatherAcRefineWide(scan, first) : gatherAcRefine<Band>(scan, first);
        if (!gathered)
            return false;
        m_gather.room();
        m_gather.emitEobRun();
        m_gather.done();
        return true;
    }

    // After a block row (nothing of the list in use): a list past its bound is emptied, once
    // counted or once written. A picture's scans hold about two symbols a block at the usual
    // qualities; noise at the highest holds one a coefficient, which would otherwise keep a whole
    // scan's worth of words beside the picture.
    bool drained()
    {
        if (m_gather.used <= m_mostEntries)
            return true;
        if (m_drain == Drain::keep)
            m_drain = Drain::count;
        const bool ok = m_drain == Drain::count || written(*m_bits, *m_codes);
        m_gather.used = 0;
        return ok;
    }

    // The gathered list's entries as bits, handed on to the sink as they grow large; false for a
    // symbol its table has no code for, or when the sink said to stop.
    bool written(BitWriter& bits, const std::array<std::unique_ptr<Codes>, 4>& codes) const
    {
        constexpr std::ptrdiff_t kEntriesBetweenHandOvers = 65536;
        const std::uint32_t* entry = m_gather.entries.data.get();
        const std::uint32_t* const last = entry + m_gather.used;
        while (entry != last) {
            const std::uint32_t* const chunkEnd = last - entry > kEntriesBetweenHandOvers ? entry + kEntriesBetweenHandOvers : last;
            if (!writtenChunk(bits, codes, entry, chunkEnd) || !bits.handedOnIfLarge(m_sink))
                return false;
            entry = chunkEnd;
        }
        return true;
    }

    static bool writtenChunk(BitWriter& bits, const std::array<std::unique_ptr<Codes>, 4>& codes,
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

    bool ask(int row) const
    {
        return row % kRowsBetweenQuestions != 0 || !m_stopped || !m_stopped();
    }

    // The DC walks read two bytes of each block's 128, so the processor's own prefetching (which
    // follows lines read one after the other) does not keep up and each block waits for its
    // line: it is asked for this many blocks (or MCUs) ahead. Past a row's end the address is only
    // a hint, never read.
    static constexpr int kDcBlocksAhead = 16;
    static constexpr int kDcMcusAhead = 8;
    static void prefetchDc(const std::int16_t* row, int block)
    {
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(row) + std::uintptr_t(block) * 128));
    }

    // The interleaved order of DC scans: MCU by MCU, each component's blocks of it row by row; a
    // single-component scan covers the component's own blocks only.
    template<typename Block>
    bool forEachDcBlock(const ProgressiveScans::Scan& scan, Block&& block)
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

    bool gatherDc(const ProgressiveScans::Scan& scan, bool refine)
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

    static bool sameComponents(const ProgressiveScans::Scan& a, const ProgressiveScans::Scan& b)
    {
        return a.count == b.count && std::equal(a.components.begin(), a.components.begin() + a.count, b.components.begin());
    }

    // Whether the script refines the DC values of `scan`'s blocks by the bit below its Al.
    bool refinedLater(const ProgressiveScans::Scan& scan) const
    {
        return std::any_of(m_frame.scans.begin(), m_frame.scans.end(), [&](const ProgressiveScans::Scan& s) {
            return s.Ss == 0 && s.Ah != 0 && s.Al == scan.Al - 1 && sameComponents(s, scan);
        });
    }

    // The blocks a DC scan walks.
    std::size_t dcBlocks(const ProgressiveScans::Scan& scan) const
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

    // The AC loops in each form: written once, inlined into a function per instruction set.
    TESSARY_SCANS_WIDE bool gatherAcFirstWide(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c)
    {
        return gatherAcFirst<WideBand>(scan, c);
    }
    // The refinement on the wide form's masks: the walk visits only the newly nonzero coefficients
    // (and, rarely, the places a zero run past 15 breaks), and takes the correction bits of the
    // already nonzero ones between two such places in one pext. Same entries as gatherAcRefine.
    TESSARY_SCANS_WIDE bool gatherAcRefineWide(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c)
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

    template<typename BandForm>
    __attribute__((always_inline)) bool gatherAcRefine(const ProgressiveScans::Scan& scan, const ProgressiveScans::Component& c)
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

namespace {
std::atomic<int> forcedLanes { -1 };
}

bool ProgressiveScans::runs(Lanes form)
{
    if (form == Lanes::sse2)
        return true;
    // The compiler runtime's probe (which also asks whether the system saves the 512-bit
    // registers), made ready first in case this is asked during the program's static set-up.
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi")
            && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("lzcnt") && __builtin_cpu_supports("popcnt");
    }();
    return wide;
}

ProgressiveScans::Lanes ProgressiveScans::lanes()
{
    const int forced = forcedLanes.load(std::memory_order_relaxed);
    if (forced >= 0 && runs(Lanes(forced)))
        return Lanes(forced);
    return runs(Lanes::avx512) ? Lanes::avx512 : Lanes::sse2;
}

void ProgressiveScans::force(std::optional<Lanes> form)
{
    forcedLanes.store(form ? int(*form) : -1, std::memory_order_relaxed);
}

int ProgressiveScans::HuffmanTable::count() const
{
    int n = 0;
    for (int i = 1; i <= 16; ++i)
        n += bits[size_t(i)];
    return n;
}

bool ProgressiveScans::optimalTable(long freq[257], HuffmanTable& table)
{
    constexpr int kLongest = 32;
    std::array<int, kLongest + 1> bits {};
    std::array<int, 257> codesize {};
    std::array<int, 257> others;
    others.fill(-1);
    freq[256] = 1; // no real symbol gets the code of all ones
    for (;;) {
        // The two smallest nonzero counts; of equal ones, the larger symbol.
        int c1 = -1;
        long v = 1000000000L;
        for (int i = 0; i <= 256; ++i) {
            if (freq[i] && freq[i] <= v) {
                v = freq[i];
                c1 = i;
            }
        }
        int c2 = -1;
        v = 1000000000L;
        for (int i = 0; i <= 256; ++i) {
            if (freq[i] && freq[i] <= v && i != c1) {
                v = freq[i];
                c2 = i;
            }
        }
        if (c2 < 0)
            break;
        freq[c1] += freq[c2];
        freq[c2] = 0;
        ++codesize[size_t(c1)];
        while (others[size_t(c1)] >= 0) {
            c1 = others[size_t(c1)];
            ++codesize[size_t(c1)];
        }
        others[size_t(c1)] = c2;
        ++codesize[size_t(c2)];
        while (others[size_t(c2)] >= 0) {
            c2 = others[size_t(c2)];
            ++codesize[size_t(c2)];
        }
    }
    for (int i = 0; i <= 256; ++i) {
        if (codesize[size_t(i)]) {
            if (codesize[size_t(i)] > kLongest)
                return false;
            ++bits[size_t(codesize[size_t(i)])];
        }
    }
    // Codes longer than 16 bits, shortened as the standard's K.2 says.
    int i = kLongest;
    for (; i > 16; --i) {
        while (bits[size_t(i)] > 0) {
            int j = i - 2;
            while (bits[size_t(j)] == 0)
                --j;
            bits[size_t(i)] -= 2;
            ++bits[size_t(i - 1)];
            bits[size_t(j + 1)] += 2;
            --bits[size_t(j)];
        }
    }
    while (bits[size_t(i)] == 0) // the pseudo-symbol's place: the longest length in use
        --i;
    --bits[size_t(i)];
    for (int l = 0; l <= 16; ++l)
        table.bits[size_t(l)] = std::uint8_t(bits[size_t(l)]);
    int p = 0;
    for (int l = 1; l <= kLongest; ++l) {
        for (int s = 0; s <= 255; ++s) {
            if (codesize[size_t(s)] == l)
                table.values[size_t(p++)] = std::uint8_t(s);
        }
    }
    return true;
}

ProgressiveScans::Outcome ProgressiveScans::write(const Frame& frame, const Sink& sink, const std::function<bool()>& stopped,
                                                  std::size_t mostEntries)
{
    std::optional<ScanWriter> writer;
    try {
        FaultPoints::at("jpeg.scans.start");
        writer.emplace(frame, sink, stopped, mostEntries);
    } catch (const std::bad_alloc&) {
        return Outcome::notStarted;
    }
    Bytes& out = writer->out();
    // The quantisation tables, each once, in the components' order.
    std::array<bool, 4> sent {};
    for (const Component& c : frame.components) {
        if (sent[size_t(c.quantTable)])
            continue;
        sent[size_t(c.quantTable)] = true;
        const auto& table = frame.quantTables[size_t(c.quantTable)];
        const bool wide = std::any_of(table.begin(), table.end(), [](std::uint16_t q) { return q > 255; });
        marker(out, 0xDB, wide ? 64 * 2 + 1 + 2 : 64 + 1 + 2);
        out.push_back(std::uint8_t(c.quantTable + (wide ? 0x10 : 0)));
        for (int i = 0; i < 64; ++i) {
            const int n = kNaturalOrder[size_t(i)];
            if (wide)
                out.push_back(std::uint8_t(table[size_t(n)] >> 8));
            out.push_back(std::uint8_t(table[size_t(n)]));
        }
    }
    const int count = int(frame.components.size());
    marker(out, 0xC2, 3 * count + 8);
    out.push_back(8);
    bytes2(out, frame.height);
    bytes2(out, frame.width);
    out.push_back(std::uint8_t(count));
    for (const Component& c : frame.components) {
        out.push_back(std::uint8_t(c.id));
        out.push_back(std::uint8_t((c.horizontalSampling << 4) + c.verticalSampling));
        out.push_back(std::uint8_t(c.quantTable));
    }
    // The headers go out at once: readers of the file as it is written take them before any scan.
    if (!sink(out.data(), out.size))
        return Outcome::stopped;
    out.clear();
    for (const Scan& scan : frame.scans) {
        if ((stopped && stopped()) || !writer->scan(scan) || !sink(out.data(), out.size))
            return Outcome::stopped;
        out.clear();
    }
    out.push_back(0xFF);
    out.push_back(0xD9);
    return sink(out.data(), out.size) ? Outcome::written : Outcome::stopped;
}
