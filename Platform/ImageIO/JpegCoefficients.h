#pragma once

// Some block rows of a JPEG's quantised DCT coefficients, as its encoder made them for the file:
// a decode of the finished file's rows under them gives the same pixels from these as from the
// file's entropy-coded data, without reading that data (for a progressive file, the costliest part
// of decoding it). The encoder is asked for the rows under some pixel ranges and keeps the block
// rows their decode reads, with a margin; a decode that would read a block row not kept gives
// nothing, and the caller decodes the file instead.

#include "Platform/ImageIO/Picture.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct JpegCoefficients
{
    static constexpr int blockSize = 64;

    // One component's whole-picture array (its sides rounded up to whole sampling units, as the
    // codec keeps it) and the block rows of it kept.
    struct Component
    {
        int blocksPerRow = 0;
        int rows = 0;
        // What the file's frame and tables say of the component, which a decode checks the file
        // against: its sampling factors and its quantisation table (in the table's own order).
        int horizontalSampling = 0;
        int verticalSampling = 0;
        std::array<std::uint16_t, blockSize> quantisation {};
        std::vector<std::int64_t> rowAt; // per block row: its first coefficient in `blocks`, or -1
        // Not zeroed when made: every kept row is written whole.
        std::unique_ptr<std::int16_t[]> blocks;

        // Lays the kept block rows out, given `rows`, `blocksPerRow` and `verticalSampling`: those
        // of the iMCU rows `keepGroups` marks (groupsToKeep), room made for them and left unwritten.
        void keepRowsOf(const std::vector<char>& keepGroups)
        {
            rowAt.assign(size_t(rows), -1);
            std::int64_t at = 0;
            for (int r = 0; r < rows; ++r) {
                if (keepGroups[size_t(r / verticalSampling)]) {
                    rowAt[size_t(r)] = at;
                    at += std::int64_t(blocksPerRow) * blockSize;
                }
            }
            blocks.reset(new std::int16_t[size_t(at)]);
        }

        const std::int16_t* row(int r) const
        {
            return r >= 0 && r < int(rowAt.size()) && rowAt[size_t(r)] >= 0 ? blocks.get() + rowAt[size_t(r)] : nullptr;
        }
    };

    // Which of a file's iMCU rows (`groups` of them, each `groupRows` pixel rows high) to keep for
    // a decode of the wanted rows: those the rows lie in, and two more on either side, an iMCU row
    // more than a decode's upsampling reads around its rows.
    static std::vector<char> groupsToKeep(const QList<RowRange>& wanted, int groupRows, int groups)
    {
        std::vector<char> keep(size_t(groups), 0);
        for (const RowRange& range : wanted) {
            const int from = std::max(0, range.first / groupRows - 2);
            const int to = std::min(groups - 1, (range.first + range.count - 1) / groupRows + 2);
            for (int g = from; g <= to; ++g)
                keep[size_t(g)] = 1;
        }
        return keep;
    }

    QList<RowRange> wanted;           // asked: the pixel rows to be decoded
    std::vector<Component> components; // made by the encoder; empty until it has
    // Told once by the encoder, as soon as it knows, on its own thread: true once the rows are kept
    // (before the file's scans are written; they then stay, however the encode ends), false when
    // they will not be. Must not throw.
    std::function<void(bool kept)> told;
};
