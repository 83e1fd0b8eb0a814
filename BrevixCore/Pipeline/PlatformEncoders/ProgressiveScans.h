#pragma once
// The rest of a progressive JPEG file with optimised Huffman tables, once every coefficient is
// known: the quantisation tables, the frame header, each scan with its own tables, and the end
// marker, byte for byte as libjpeg-turbo's jpeg_finish_compress writes them for the same arrays.
// libjpeg walks the coefficients of every scan twice (once to count its symbols, once to write
// them); here each scan's symbols are gathered once, counted as they are gathered, and written
// from the gathered list.
//
// What it knows is narrow on purpose (the platform encoder's settings): Huffman coding, no restart
// intervals, 8-bit samples, at most four components with sampling factors of 1 or 2, and any scan
// script of DC scans (interleaved or not) and single-component AC scans. The caller falls back on
// the library for anything else.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ProgressiveScans {

struct Component {
    int id = 0;
    int horizontalSampling = 1;
    int verticalSampling = 1;
    int quantTable = 0;
    int dcTable = 0;
    int acTable = 0;
    // The component's own blocks (what a single-component scan covers); its arrays are padded to
    // whole sampling units, which the interleaved DC scans read too.
    int widthInBlocks = 0;
    int heightInBlocks = 0;
    // Per block row of the padded array: its first coefficient (64 a block, in natural order).
    std::vector<const std::int16_t*> rows;
};

struct Scan {
    int count = 0;
    std::array<int, 4> components {};
    int Ss = 0, Se = 0, Ah = 0, Al = 0;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Component> components;
    // Tables by number, in natural order; a table is written when a component uses it.
    std::array<std::array<std::uint16_t, 64>, 4> quantTables {};
    std::vector<Scan> scans;
};

// Takes each finished piece of the file (the headers, then one scan at a time, then the end
// marker) as soon as it is made; false stops the writing.
using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t length)>;

// The most symbols of one scan kept for its writing (4 bytes each). A scan that holds more (noise
// at the highest qualities, in pictures of tens of megapixels) is walked twice instead, as libjpeg
// walks every scan: once to count, once to write what it gathers as it goes. Same bytes.
constexpr std::size_t kMostKeptEntries = std::size_t(8) << 20;

// Writes the frame: `written`; `stopped` when the sink or `stopped` (asked between scans and
// every few block rows) said to stop, or when a table could not be built, and what the sink took
// is then incomplete; `notStarted`, with nothing given to the sink, when there was no memory for
// the writing (the library, which writes in place, may still manage).
enum class Outcome { written, stopped, notStarted };
Outcome write(const Frame& frame, const Sink& sink, const std::function<bool()>& stopped,
              std::size_t mostEntries = kMostKeptEntries);

// The forms the AC scans' band building comes in: SSE2, which every x86-64 processor runs, and
// AVX-512 (F and BW, with BMI2), taken where the processor has it, whose refinement walk also
// takes the correction bits in bulk. Both give the same bytes.
enum class Lanes { sse2, avx512 };
bool runs(Lanes form);
// The form in use: the widest the processor runs, or the one forced.
Lanes lanes();
// Tests and benches force a form to compare it with the others (none: the widest again); a form
// the processor does not run is never used. Not meant for use while pictures are encoded.
void force(std::optional<Lanes> form);

// libjpeg's optimal table for symbol counts (K.2 of the JPEG standard, with its tie rules):
// `bits[1..16]` codes of each length and the symbols in code order. `freq` has 257 entries and is
// clobbered; false where the library would fail (a code longer than 32 bits before limiting).
struct HuffmanTable {
    std::array<std::uint8_t, 17> bits {};
    std::array<std::uint8_t, 256> values {};
    int count() const;
};
bool optimalTable(long freq[257], HuffmanTable& table);

}
