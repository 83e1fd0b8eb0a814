#pragma once
// One scan's entries as the walks gather them: each symbol with the table it is coded with and
// the bits written after it, counted per table as they come, and the EOB run with the correction
// bits it holds.

#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanBytes.h"
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanTables.h"

#include <immintrin.h>

// The AVX-512 form of the AC scans' loops: their band built on AVX-512 F and BW, and the loops
// around it compiled with the bit instructions every such processor has (tzcnt, lzcnt, blsr).
#define TESSARY_SCANS_WIDE __attribute__((target("avx512f,avx512bw,bmi,bmi2,lzcnt,popcnt")))

namespace ProgressiveScans {

// The bits of `v` in the opposite order.
constexpr std::uint64_t reversed(std::uint64_t v)
{
    v = __builtin_bswap64(v);
    v = (v >> 4 & 0x0F0F0F0F0F0F0F0Full) | (v & 0x0F0F0F0F0F0F0F0Full) << 4;
    v = (v >> 2 & 0x3333333333333333ull) | (v & 0x3333333333333333ull) << 2;
    return (v >> 1 & 0x5555555555555555ull) | (v & 0x5555555555555555ull) << 1;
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

}
