#include "Platform/ImageIO/Decoders/TiffLayout.h"

#include <QSet>

#include <optional>

namespace {

// A file with more directories than this is not a picture we would read anyway.
constexpr int kMaxDirectories = 1024;

enum Tag : quint16 {
    imageWidth = 256,
    imageLength = 257,
    bitsPerSample = 258,
    compression = 259,
    photometric = 262,
    stripOffsets = 273,
    samplesPerPixel = 277,
    stripByteCounts = 279,
    tileOffsets = 324,
    tileByteCounts = 325,
    subIFDs = 330,
};

constexpr quint16 kCfa = 32803;
constexpr quint16 kLinearRaw = 34892;
constexpr quint16 kUncompressed = 1;
constexpr quint16 kLosslessJpeg = 7;

// The numbers after the byte order of the headers laid out as a classic TIFF: TIFF itself (and the
// camera files that keep its header: DNG, NEF, ARW, CR2, ...), and the camera files that keep its
// layout under a number of their own: Panasonic's RW2 and RWL (0x55), Olympus's ORF ("RO" and
// "RS"; "MMOR" in big-endian order).
const QSet<quint16>& classicMagics()
{
    static const QSet<quint16> magics { 42, 0x55, 0x4F52, 0x5352 };
    return magics;
}

int typeSize(quint16 type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;     // BYTE, ASCII, SBYTE, UNDEFINED
    case 3: case 8: return 2;                     // SHORT, SSHORT
    case 4: case 9: case 11: case 13: return 4;   // LONG, SLONG, FLOAT, IFD
    case 5: case 10: case 12: case 16: case 17: case 18: return 8; // RATIONAL, ..., LONG8, IFD8
    default: return 0;
    }
}

class Walker {
public:
    explicit Walker(QByteArrayView bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.data()))
        , m_size(quint64(bytes.size()))
    {
    }

    TiffLayout::Layout walk()
    {
        if (m_size < 8)
            return {};
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_little = true;
        else if (m_data[0] != 'M' || m_data[1] != 'M')
            return {};
        const quint16 magic = quint16(number(2, 2));
        if (magic == 43) {
            if (m_size < 16 || number(4, 2) != 8)
                return {};
            m_big = true;
        } else if (!classicMagics().contains(magic)) {
            return {};
        }
        QList<quint64> pending { m_big ? number(8, 8) : number(4, 4) };
        while (!pending.isEmpty() && !m_layout.cutShort && m_layout.directories.size() < kMaxDirectories) {
            const quint64 at = pending.takeFirst();
            if (at == 0 || m_seen.contains(at))
                continue;
            m_seen.insert(at);
            readDirectory(at, pending);
        }
        return m_layout;
    }

private:
    const uchar* m_data;
    quint64 m_size;
    bool m_little = false;
    bool m_big = false;
    TiffLayout::Layout m_layout;
    QSet<quint64> m_seen;

    bool holds(quint64 at, quint64 length) const { return at <= m_size && length <= m_size - at; }

    quint64 number(quint64 at, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const quint64 byte = m_data[at + quint64(i)];
            value |= m_little ? byte << (8 * i) : byte << (8 * (width - 1 - i));
        }
        return value;
    }

    struct Entry {
        quint16 tag = 0;
        quint16 type = 0;
        quint64 count = 0;
        quint64 valuesAt = 0; // where the values lie: inside the entry, or at its offset
    };

    // The first value of a SHORT or LONG entry, or 0.
    quint64 firstValue(const Entry& entry) const
    {
        const int size = typeSize(entry.type);
        if (entry.count == 0 || (size != 2 && size != 4) || !holds(entry.valuesAt, quint64(size)))
            return 0;
        return number(entry.valuesAt, size);
    }

    // The values of an entry, one by one; none when they lie past the end (which marks the file cut).
    std::optional<QList<quint64>> values(const Entry& entry, quint64 limit)
    {
        const int size = typeSize(entry.type);
        if (size != 2 && size != 4 && size != 8)
            return QList<quint64> {};
        if (entry.count > limit)
            return QList<quint64> {}; // more than any picture we read: not judged
        if (!holds(entry.valuesAt, entry.count * quint64(size))) {
            m_layout.cutShort = true;
            return std::nullopt;
        }
        QList<quint64> out;
        out.reserve(qsizetype(entry.count));
        for (quint64 i = 0; i < entry.count; ++i)
            out.append(number(entry.valuesAt + i * quint64(size), size));
        return out;
    }

    void readDirectory(quint64 at, QList<quint64>& pending)
    {
        const int countWidth = m_big ? 8 : 2;
        const int entryWidth = m_big ? 20 : 12;
        const int offsetWidth = m_big ? 8 : 4;
        if (!holds(at, quint64(countWidth))) {
            m_layout.cutShort = true;
            return;
        }
        const quint64 entries = number(at, countWidth);
        if (entries > 4096 || !holds(at + quint64(countWidth), entries * quint64(entryWidth) + quint64(offsetWidth))) {
            m_layout.cutShort = entries <= 4096;
            return;
        }
        TiffLayout::Directory directory;
        Entry offsets, counts;
        for (quint64 i = 0; i < entries; ++i) {
            const quint64 e = at + quint64(countWidth) + i * quint64(entryWidth);
            Entry entry;
            entry.tag = quint16(number(e, 2));
            entry.type = quint16(number(e + 2, 2));
            entry.count = number(e + 4, offsetWidth);
            const quint64 inlineAt = e + 4 + quint64(offsetWidth);
            const int size = typeSize(entry.type);
            const bool inlined = size > 0 && entry.count <= quint64(offsetWidth / size);
            entry.valuesAt = inlined ? inlineAt : number(inlineAt, offsetWidth);
            // Values kept elsewhere must be there; a count too large to be a length is not judged.
            if (!inlined && size > 0 && entry.count <= (quint64(1) << 40) && !holds(entry.valuesAt, entry.count * quint64(size))) {
                m_layout.cutShort = true;
                return;
            }
            const quint64 first = firstValue(entry);
            switch (entry.tag) {
            case imageWidth: directory.width = quint32(first); break;
            case imageLength: directory.height = quint32(first); break;
            case bitsPerSample: directory.bitsPerSample = quint16(first); break;
            case compression: directory.compression = quint16(first); break;
            case photometric: directory.photometric = quint16(first); break;
            case samplesPerPixel: directory.samplesPerPixel = quint16(first); break;
            case stripOffsets: case tileOffsets: offsets = entry; break;
            case stripByteCounts: case tileByteCounts: counts = entry; break;
            case subIFDs:
                if (const auto found = values(entry, kMaxDirectories))
                    pending.append(*found);
                break;
            default: break;
            }
            if (m_layout.cutShort)
                return;
        }
        checkData(offsets, counts, directory);
        m_layout.directories.append(directory);
        pending.append(number(at + quint64(countWidth) + entries * quint64(entryWidth), offsetWidth));
    }

    // Every strip or tile of data must lie inside the file.
    void checkData(const Entry& offsetsEntry, const Entry& countsEntry, TiffLayout::Directory& directory)
    {
        constexpr quint64 kMaxPieces = quint64(1) << 22;
        const auto offsets = values(offsetsEntry, kMaxPieces);
        const auto counts = values(countsEntry, kMaxPieces);
        if (!offsets || !counts)
            return;
        const qsizetype pieces = qMin(offsets->size(), counts->size());
        for (qsizetype i = 0; i < pieces; ++i) {
            const quint64 count = counts->at(i);
            directory.dataBytes += count;
            if (count > 0 && !holds(offsets->at(i), count)) {
                m_layout.cutShort = true;
                return;
            }
        }
    }
};

} // namespace

TiffLayout::Layout TiffLayout::read(QByteArrayView bytes)
{
    return Walker(bytes).walk();
}

bool TiffLayout::rawDataTooSmall(const Directory& directory)
{
    if (directory.photometric != kCfa && directory.photometric != kLinearRaw)
        return false;
    const quint64 samples = quint64(directory.width) * directory.height * qMax<quint16>(1, directory.samplesPerPixel);
    switch (directory.compression) {
    case kUncompressed: return directory.dataBytes * 8 < samples * qMax<quint16>(1, directory.bitsPerSample);
    case kLosslessJpeg: return directory.dataBytes * 8 < samples;
    default: return false;
    }
}
