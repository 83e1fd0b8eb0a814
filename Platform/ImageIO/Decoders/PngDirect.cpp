// The direct road for plain PNG files (see PngDirect.h): its entry point and its bands. The chunks
// are walked and checked first (PngDirect/PngChunks.cpp); the image data, gathered from its IDAT
// chunks, is inflated by libdeflate into one buffer of the size the header gives (at full size, the
// picture's own memory; PngDirect/PngInflate.cpp), then each row is unfiltered in place
// (PngDirect/PngUnfilter.cpp) and expanded to RGBA the way libpng's expand, grey-to-RGB, add-alpha
// and swap transforms expand it (PngDirect/PngExpand.cpp). A picture shrunk while it is read
// (PngDirect/PngShrink.h) holds its inflated rows whole (up to 8 bytes a source pixel), where libpng
// reads a row at a time: beside it when its rows are averaged in bands on spare cores, else written
// over them.
//
// The road only takes a file it is sure libpng reads without complaint and to the same pixels:
// anything libpng treats as an error or a warning (a checksum, a chunk out of order, a tRNS it would
// drop, more or less image data than the rows hold, a window its zlib would refuse) sends the file
// back to libpng, which decides as it always has.
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/ImageIO/Decoders/PngDirect/PngChunks.h"
#include "Platform/ImageIO/Decoders/PngDirect/PngExpand.h"
#include "Platform/ImageIO/Decoders/PngDirect/PngInflate.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Threads/SpareCores.h"

#include <atomic>
#include <new>

namespace PngDirect {

namespace {

// The inflated rows, unfiltered in place one after the other (each row's filter reads the one above).
class Rows {
public:
    Rows(const Layout& layout, uchar* rows)
        : m_layout(layout)
        , m_rows(rows)
    {
    }

    // False for a filter type that does not exist. A row holds a whole number of pixels (of one
    // byte for packed samples), so the filters never reach past its end.
    bool unfilter() const
    {
        return PngDirect::unfilter(m_rows, m_layout.height, m_layout.rowBytes, m_layout.pixelBytes);
    }

    const uchar* row(int y) const { return m_rows + size_t(y) * stride() + 1; }

private:
    size_t stride() const { return 1 + m_layout.rowBytes; }

    const Layout& m_layout;
    uchar* m_rows;
};

// Source rows of a band per helper at least: a band is worth a thread's start.
constexpr int kBandRows = 32;
// A stopped picture's decode ends within this many rows once its data is inflated (the inflating
// itself is one call).
constexpr int kRowsBetweenStops = 64;

}

}

std::optional<Picture> PngDirect::decode(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    Plan plan;
    if (!readChunks(bytes, &plan))
        return std::nullopt;
    const Layout& layout = plan.layout;
    if (int(layout.width) != info.width || int(layout.height) != info.height)
        return std::nullopt;
    const int k = shrinkFactor(info.width, info.height, minLongEdge);
    const Picture::Depth depth = layout.sixteen() ? Picture::Depth::sixteen : Picture::Depth::eight;
    // The inflated rows lie beside the picture; past the working memory a decoder may take, libpng
    // reads them a row at a time.
    const qint64 outBytes = qint64((info.width + k - 1) / k) * ((info.height + k - 1) / k) * (layout.sixteen() ? 8 : 4);
    if (qint64(layout.rawBytes) + outBytes > ImageLimits::kMaxDecodeBytes)
        return std::nullopt;
    if (!mayInflate(plan))
        return std::nullopt;
    const Expander expand(plan);
    std::atomic<bool> fault { false };
    if (k == 1) {
        // At full size the rows are inflated into the picture's own memory, behind the place of its
        // pixels (no larger buffer is touched): the image data gathered in front of them when it
        // fits there, the pixels then expanded from the first row on, each written no further
        // than what is already read.
        std::optional<Picture> picture = Picture::allocate(info.width, info.height, depth);
        if (!picture)
            return std::nullopt;
        // Its memory made as large as the rows and the image data gathered in front of them need
        // at once, so that the pixels are never moved to grow and no copy of the data lies beside
        // it; what it holds past the pixels goes back once they are made. Should the larger block
        // not be there, libpng may still find room for the picture itself.
        const size_t pixelBytes = size_t(picture->pixels.size());
        const size_t gathered = plan.data.size() > 1 ? plan.dataBytes : 0;
        const size_t room = qMax(pixelBytes, layout.rawBytes + gathered);
        picture->pixels.clear();
        try {
            picture->pixels = QByteArray(qsizetype(room + kSpareBytes), Qt::Uninitialized);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        uchar* start = reinterpret_cast<uchar*>(picture->pixels.data());
        uchar* rowsAt = start + (room - layout.rawBytes);
        if (!inflateRows(plan, rowsAt, size_t(rowsAt - start) >= plan.dataBytes ? start : nullptr))
            return std::nullopt;
        SpareCores::throwIfStopped();
        const Rows unfiltered(layout, rowsAt);
        if (!unfiltered.unfilter())
            return std::nullopt;
        for (int y = 0; y < picture->height; ++y) {
            if (y % kRowsBetweenStops == 0)
                SpareCores::throwIfStopped();
            if (!expand(unfiltered.row(y), start + size_t(y) * size_t(picture->bytesPerLine())))
                return std::nullopt;
        }
        picture->pixels.resize(qsizetype(pixelBytes));
        if (room > pixelBytes)
            picture->pixels.squeeze(); // a shrink in place
        return picture;
    }
    QByteArray rowsMemory;
    try {
        rowsMemory = QByteArray(qsizetype(layout.rawBytes + kSpareBytes), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    uchar* const rows = reinterpret_cast<uchar*>(rowsMemory.data());
    if (!inflateRows(plan, rows, nullptr))
        return std::nullopt;
    SpareCores::throwIfStopped();
    const Rows unfiltered(layout, rows);
    if (!unfiltered.unfilter())
        return std::nullopt;
    const int width = (info.width + k - 1) / k, height = (info.height + k - 1) / k;
    const qsizetype line = qsizetype(width) * (layout.sixteen() ? 8 : 4);
    const auto averageRows = [&](Picture* picture, int first, int count) {
        int y = first * k;
        const auto nextRow = [&](auto* row) { return expand(unfiltered.row(y++), reinterpret_cast<uchar*>(row)); };
        const bool read = layout.sixteen() ? shrinkRows<quint16>(info.width, info.height, k, picture, first, count, nextRow)
                                           : shrinkRows<uchar>(info.width, info.height, k, picture, first, count, nextRow);
        if (!read)
            fault = true;
    };
    // In one pass (no spare core) the averages are written over the rows already read: output row
    // y ends at (y + 1) * line, where the rows from (y + 1) * k on, still to be read, begin no
    // sooner when a line is at most k stored rows (and the rows' memory holds the whole output).
    // The picture is never held beside its rows.
    if (SpareCores::spare() == 0 && line <= qsizetype(k) * qsizetype(1 + layout.rowBytes)
        && size_t(line) * size_t(height) <= layout.rawBytes) {
        Picture picture;
        picture.width = width;
        picture.height = height;
        picture.depth = depth;
        picture.pixels = std::move(rowsMemory);
        for (int first = 0; first < height && !fault; first += kRowsBetweenStops) {
            SpareCores::throwIfStopped();
            averageRows(&picture, first, qMin(kRowsBetweenStops, height - first));
        }
        if (fault)
            return std::nullopt;
        picture.pixels.truncate(line * height);
        picture.pixels.squeeze();
        return picture;
    }
    std::optional<Picture> picture = Picture::allocate(width, height, depth);
    if (!picture)
        return std::nullopt;
    SpareCores::throwIfStopped();
    // The rows are expanded and averaged down in bands that may run on spare cores; each band
    // computes exactly what one pass over the picture would.
    SpareCores::forRows(picture->height, qMax(1, kBandRows / k), [&](int first, int count) { averageRows(&*picture, first, count); });
    if (fault)
        return std::nullopt;
    return picture;
}
