#pragma once
// The whole-picture coefficient arrays the file's data is read into. libjpeg zeroes each block
// row of them as the reading first reaches it, and on fresh memory every page of that is a fault
// taken by the reading thread, the one thread the decode waits on: a third of a sequential file's
// shrunk decode on a 9-megapixel photograph (27 MB of arrays), and a tenth of a look check's
// decode of a progressive file. A spare core makes the pages present ahead of it.

#include "Platform/ImageIO/Decoders/JpegDecoder/JpegReadSoFar.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegSession.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace JpegDecoder {

class CoefficientPages
{
public:
    // Where the arrays of a decompression set up in buffered-image mode lie, before any of its data
    // is read; on the decompression's own thread. It has libjpeg zero each array's first block row,
    // which the reading's first access would do. Empty when they cannot be told.
    static std::optional<CoefficientPages> of(Session& s);

    // Makes present the pages of the block-row groups the reading has not reached yet, a few groups
    // of every component at a time in the order the reading reaches them, until every group's
    // are or the reading is over. Writes nothing.
    void faultInAhead(const ReadSoFar& progress) const;

    // The same for a reading that cannot say how far it is: from the last array's end back to the
    // first's start, about a megabyte at a time, until every page is there or the reading is over.
    void faultInFromTheEnd(const std::atomic<bool>& over) const;

private:
    static std::uintptr_t roundedUp(JDIMENSION value, int unit);
    static bool firstRows(Session& s, JBLOCKROW* firsts);

    struct Array
    {
        std::uintptr_t first;      // block row 0
        std::uintptr_t groupBytes; // one group's block rows
        std::uintptr_t bytes;      // the whole array
    };
    std::vector<Array> m_arrays;
    int m_groups = 0;
};

// The scans of a file of several scans read into arrays whose pages a spare core makes present,
// from their far end towards the reading: the first scan of each component (its DC, quick to read)
// reaches every block row, and there is no telling ahead of it where the reading is.
bool readScansIntoPresentPages(Session& s);

}
