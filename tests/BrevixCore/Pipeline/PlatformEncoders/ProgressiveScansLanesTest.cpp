// The progressive scans writer builds each block's band in one of several instruction sets, chosen
// at run time: every form must write the same bytes (and stop at the same point) as the SSE2 one,
// which the encoder's tests hold to the library's files. Frames are made straight from
// coefficient blocks, so the blocks can be what no encode gives: extremes of 16 bits, runs the
// scans' limits cut.
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using Block = std::array<std::int16_t, 64>;

constexpr std::array<int, 64> kZigzag { 0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45,
    38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63 };

Block withAt(std::initializer_list<std::pair<int, int>> zigzagValues)
{
    Block b {};
    for (const auto& [k, v] : zigzagValues)
        b[size_t(kZigzag[size_t(k)])] = std::int16_t(v);
    return b;
}

Block filled(int dc, const std::function<int(int)>& at)
{
    Block b {};
    b[0] = std::int16_t(dc);
    for (int k = 1; k < 64; ++k)
        b[size_t(kZigzag[size_t(k)])] = std::int16_t(at(k));
    return b;
}

// Blocks the scans of the platform encoder's scripts can take (|AC| below 2048, so that no first
// scan at Al 1 runs out of symbols), in an order that gives EOB runs, zero runs past 15 before
// and after a block's last newly nonzero coefficient, and correction bits held past the bit
// buffer's limit.
std::vector<Block> inRangeBlocks()
{
    std::vector<Block> blocks;
    blocks.push_back({});
    blocks.push_back(withAt({ { 0, 1023 } }));
    blocks.push_back(withAt({ { 0, -1024 } }));
    for (int k = 1; k < 64; ++k)
        for (const int v : { 1, -1, 2, -3, 4, -5, 2047, -2047 })
            blocks.push_back(withAt({ { 0, k - 32 }, { k, v } }));
    blocks.push_back(filled(0, [](int k) { return k % 2 ? 2047 : -2047; }));
    blocks.push_back(filled(7, [](int) { return 1; }));
    blocks.push_back(filled(-7, [](int) { return -1; }));
    blocks.push_back(filled(0, [](int k) { return k % 3 ? 0 : (k % 2 ? 1 : -1); }));
    // Zero runs of 16, 17, 31 and 32 in each band before a coefficient, and after a large one.
    for (const int run : { 16, 17, 31, 32 }) {
        blocks.push_back(withAt({ { 1 + run, 1 } }));
        blocks.push_back(withAt({ { 1, 9 }, { 2 + run, 9 } }));
        blocks.push_back(withAt({ { 6 + run, -2 }, { 63, 1 } }));
        blocks.push_back(withAt({ { 1, 1 }, { 2 + run, 12 } }));
    }
    // Already nonzero in every refinement and nothing newly so: only correction bits, 63 a block,
    // which force the EOB run out once they near the buffer's 1000 bits.
    for (int i = 0; i < 40; ++i)
        blocks.push_back(filled(i, [i](int k) { return (k + i) % 2 ? 6 + (k & 1) : -(6 + (k & 1)); }));
    for (int i = 0; i < 200; ++i)
        blocks.push_back({});
    std::mt19937 random(125);
    for (int i = 0; i < 400; ++i) {
        const int scale = 1 + int(random() % 300);
        blocks.push_back(filled(int(random() % 2047) - 1023, [&](int k) {
            const int most = std::max(1, scale / k);
            return random() % 3 == 0 ? int(random() % unsigned(2 * most + 1)) - most : 0;
        }));
    }
    return blocks;
}

// Beyond what any scan codes: first scans stop on them, refinements take them as correction bits.
std::vector<Block> extremeBlocks()
{
    std::vector<Block> blocks;
    blocks.push_back(filled(32767, [](int k) { return k % 2 ? 32767 : -32768; }));
    blocks.push_back(filled(-32768, [](int) { return -32768; }));
    blocks.push_back(filled(32767, [](int) { return 32767; }));
    blocks.push_back(withAt({ { 63, -32768 } }));
    blocks.push_back(withAt({ { 1, 32767 }, { 62, 1 } }));
    blocks.push_back({});
    return blocks;
}

ProgressiveScans::Scan dcScan(int count, int ah, int al)
{
    ProgressiveScans::Scan s;
    s.count = count;
    s.components = { 0, 1, 2, 3 };
    s.Ah = ah;
    s.Al = al;
    return s;
}

ProgressiveScans::Scan acScan(int component, int ss, int se, int ah, int al)
{
    ProgressiveScans::Scan s;
    s.count = 1;
    s.components[0] = component;
    s.Ss = ss;
    s.Se = se;
    s.Ah = ah;
    s.Al = al;
    return s;
}

// The colour script of the encoder (every Ss, Se, Ah and Al it uses), over three components each
// holding the blocks in another order.
std::vector<ProgressiveScans::Scan> colourScript()
{
    return { dcScan(3, 0, 1), acScan(0, 1, 5, 0, 2), acScan(2, 1, 63, 0, 1), acScan(1, 1, 63, 0, 1), acScan(0, 6, 63, 0, 2),
        acScan(0, 1, 63, 2, 1), dcScan(3, 1, 0), acScan(2, 1, 63, 1, 0), acScan(1, 1, 63, 1, 0), acScan(0, 1, 63, 1, 0) };
}

struct Blocks {
    std::vector<std::vector<Block>> arrays;
    ProgressiveScans::Frame frame;
};

Blocks frameOf(const std::vector<Block>& blocks, int widthInBlocks, std::vector<ProgressiveScans::Scan> scans)
{
    Blocks b;
    const int heightInBlocks = int((blocks.size() + size_t(widthInBlocks) - 1) / size_t(widthInBlocks));
    b.frame.width = widthInBlocks * 8;
    b.frame.height = heightInBlocks * 8;
    b.frame.scans = std::move(scans);
    for (int i = 0; i < 3; ++i) {
        std::vector<Block> array(size_t(widthInBlocks * heightInBlocks));
        for (size_t n = 0; n < blocks.size(); ++n)
            array[(n + size_t(i) * 37) % array.size()] = blocks[n];
        b.arrays.push_back(std::move(array));
    }
    for (int i = 0; i < 3; ++i) {
        ProgressiveScans::Component c;
        c.id = i + 1;
        c.quantTable = i ? 1 : 0;
        c.dcTable = i ? 1 : 0;
        c.acTable = i ? 1 : 0;
        c.widthInBlocks = widthInBlocks;
        c.heightInBlocks = heightInBlocks;
        for (int r = 0; r < heightInBlocks; ++r)
            c.rows.push_back(b.arrays[size_t(i)][size_t(r * widthInBlocks)].data());
        b.frame.components.push_back(std::move(c));
    }
    for (auto& table : b.frame.quantTables)
        table.fill(1);
    return b;
}

struct Written {
    ProgressiveScans::Outcome outcome;
    std::vector<std::uint8_t> bytes;
};

Written written(const ProgressiveScans::Frame& frame, ProgressiveScans::Lanes form, std::size_t mostEntries)
{
    ProgressiveScans::force(form);
    Written w;
    w.outcome = ProgressiveScans::write(
        frame,
        [&](const std::uint8_t* bytes, std::size_t length) {
            w.bytes.insert(w.bytes.end(), bytes, bytes + length);
            return true;
        },
        {}, mostEntries);
    ProgressiveScans::force(std::nullopt);
    return w;
}

// The frame written by the SSE2 form and by the 512-bit one, kept whole and walked twice (counted,
// then written) with the list emptied every row: the same outcome, `expected`, and the same bytes.
void expectTheFormsAgree(const ProgressiveScans::Frame& frame, ProgressiveScans::Outcome expected)
{
    using ProgressiveScans::Lanes;
    for (const std::size_t most : { ProgressiveScans::kMostKeptEntries, std::size_t(1) }) {
        SCOPED_TRACE(testing::Message() << "kept entries " << most);
        const Written plain = written(frame, Lanes::sse2, most);
        EXPECT_EQ(plain.outcome, expected);
        const Written wide = written(frame, Lanes::avx512, most);
        EXPECT_EQ(wide.outcome, plain.outcome);
        EXPECT_TRUE(wide.bytes == plain.bytes);
    }
}

}

TEST(ProgressiveScansLanes, EveryFormWritesTheSse2FormsBytes)
{
    using ProgressiveScans::Lanes;
    if (!ProgressiveScans::runs(Lanes::avx512))
        GTEST_SKIP() << "this processor runs only the SSE2 form";
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        int widthInBlocks;
        std::vector<ProgressiveScans::Scan> scans;
        ProgressiveScans::Outcome outcome;
    };
    const std::vector<Block> inRange = inRangeBlocks();
    const Case cases[] = {
        { "in range, the colour script", inRange, 29, colourScript(), ProgressiveScans::Outcome::written },
        { "in range, one block a row", inRange, 1, colourScript(), ProgressiveScans::Outcome::written },
        { "in range, bands of every start and end",
            inRange, 64,
            { acScan(0, 1, 1, 0, 1), acScan(0, 2, 33, 0, 3), acScan(0, 31, 32, 0, 1), acScan(0, 31, 63, 0, 1), acScan(0, 32, 63, 0, 2), acScan(0, 63, 63, 0, 1),
                acScan(1, 1, 32, 1, 0), acScan(1, 33, 63, 3, 2), acScan(2, 17, 48, 2, 1), acScan(2, 63, 63, 1, 0) },
            ProgressiveScans::Outcome::written },
        { "16-bit extremes, refinements only", extremeBlocks(), 3,
            { dcScan(3, 1, 0), acScan(0, 1, 63, 2, 1), acScan(1, 1, 5, 1, 0), acScan(2, 6, 63, 1, 0) }, ProgressiveScans::Outcome::written },
        { "16-bit extremes stop a first scan", extremeBlocks(), 3, { acScan(1, 6, 63, 1, 0), acScan(0, 1, 63, 0, 2) },
            ProgressiveScans::Outcome::stopped },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectTheFormsAgree(frameOf(c.blocks, c.widthInBlocks, c.scans).frame, c.outcome);
    }
}

namespace {

// What a coefficient is to a refinement at Al: zero (perhaps with bits below Al), newly nonzero
// (one once shifted), or already nonzero (two or more, its correction bit random).
enum Kind { zero, newly, already };

// A refinement at `al` of a block whose zigzag positions 1-63 are of the kinds `at` gives, each
// value's bits below Al and its sign random.
Block refinementBlock(int al, std::mt19937& random, const std::function<Kind(int)>& at)
{
    return filled(int(random() % 2047) - 1023, [&](int k) {
        const int below = int(random() & ((1u << al) - 1));
        int magnitude = below;
        if (at(k) == newly)
            magnitude += 1 << al;
        else if (at(k) == already)
            magnitude += int(2 + random() % unsigned(std::max(1, (32767 >> al) - 1))) << al;
        magnitude = std::min(magnitude, 32767);
        return random() % 2 ? magnitude : -magnitude;
    });
}

// Blocks for refinements at `al`: all zero, all newly or already nonzero, zero runs of 15 and 16
// (and each next 16) before a newly nonzero coefficient, before an already nonzero one ahead of a
// newly nonzero one (its ZRL goes before the older), and after the last newly nonzero one (no ZRL:
// the EOB run takes them); the band's last coefficient of each kind; random mixes.
std::vector<Block> refinementBlocks(int al)
{
    std::mt19937 random(unsigned(125 + al));
    std::vector<Block> blocks;
    const auto add = [&](const std::function<Kind(int)>& at) { blocks.push_back(refinementBlock(al, random, at)); };
    add([](int) { return zero; });
    add([](int) { return newly; });
    add([](int) { return already; });
    add([](int k) { return k % 2 ? newly : already; });
    for (const int run : { 15, 16, 17, 31, 32, 33, 47, 48 }) {
        add([run](int k) { return k == 1 + run ? newly : zero; });
        add([run](int k) { return k == 1 + run ? already : k == 3 + run ? newly : zero; });
        add([run](int k) { return k == 1 + run ? already : k == 2 + run ? newly : zero; });
        add([run](int k) { return k == 1 ? newly : k == 2 + run ? already : zero; });
        add([run](int k) { return k == 62 - run ? newly : k == 63 ? already : zero; });
        add([run](int k) { return k == 1 ? already : k == 2 + run ? newly : k > 2 + run ? already : zero; });
    }
    for (const Kind last : { zero, newly, already }) {
        add([last](int k) { return k == 63 ? last : zero; });
        add([last](int k) { return k == 63 ? last : k == 62 ? newly : zero; });
        add([last](int k) { return k == 63 ? last : k == 10 ? already : zero; });
    }
    for (int i = 0; i < 600; ++i) {
        const unsigned zeros = random() % 100, newlies = random() % 100;
        add([&](int) {
            if (random() % 100 < zeros)
                return zero;
            return random() % 100 < newlies ? newly : already;
        });
    }
    // Only correction bits after a symbol that empties the held ones: 938 of them (past the limit,
    // so the EOB run goes out) and 937 (not yet), then more.
    for (const int lastBits : { 56, 55 }) {
        add([](int k) { return k == 1 ? newly : zero; });
        for (int i = 0; i < 14; ++i)
            add([](int) { return already; });
        add([lastBits](int k) { return k <= lastBits ? already : zero; });
        for (int i = 0; i < 3; ++i)
            add([](int) { return already; });
    }
    return blocks;
}

}

TEST(ProgressiveScansLanes, EveryFormRefinesAsTheSse2FormAtEveryBit)
{
    using ProgressiveScans::Lanes;
    if (!ProgressiveScans::runs(Lanes::avx512))
        GTEST_SKIP() << "this processor runs only the SSE2 form";
    for (int al = 0; al <= 13; ++al) {
        SCOPED_TRACE(testing::Message() << "Al " << al);
        const Blocks frame = frameOf(refinementBlocks(al), 23,
            { acScan(0, 1, 63, al + 1, al), acScan(1, 1, 5, al + 1, al), acScan(2, 6, 63, al + 1, al), acScan(0, 17, 48, al + 1, al),
                acScan(1, 63, 63, al + 1, al), acScan(2, 1, 1, al + 1, al) });
        expectTheFormsAgree(frame.frame, ProgressiveScans::Outcome::written);
    }
    // The end-of-band run at its longest while correction bits are held: zero blocks past 0x7FFF,
    // with a few holding only older coefficients among them, then a block with a new one.
    std::mt19937 random(0x7FFF);
    std::vector<Block> longest;
    for (int i = 0; i < 0x7FFF + 10; ++i)
        longest.push_back(refinementBlock(0, random, [i](int k) { return i % 997 == 5 && k % 7 == 3 ? already : zero; }));
    longest.push_back(refinementBlock(0, random, [](int k) { return k == 9 ? newly : zero; }));
    SCOPED_TRACE("the longest run");
    expectTheFormsAgree(frameOf(longest, 64, { acScan(0, 1, 63, 1, 0), acScan(0, 63, 63, 1, 0) }).frame,
                        ProgressiveScans::Outcome::written);
}
