#include "Platform/ImageIO/Decoders/BoxLayout.h"

#include <cstring>
#include <optional>

namespace {

// Reads big-endian numbers within [0, end) of the data; a read past the end fails the reader.
class Reader {
public:
    Reader(const uchar* data, quint64 begin, quint64 end)
        : m_data(data), m_at(begin), m_end(end)
    {
    }

    bool ok() const { return m_ok; }
    quint64 at() const { return m_at; }

    quint64 number(int width)
    {
        if (width == 0)
            return 0;
        if (!m_ok || m_end - m_at < quint64(width)) {
            m_ok = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | m_data[m_at + quint64(i)];
        m_at += quint64(width);
        return value;
    }

private:
    const uchar* m_data;
    quint64 m_at;
    quint64 m_end;
    bool m_ok = true;
};

struct Box {
    quint64 at = 0;
    quint64 contentAt = 0;
    quint64 end = 0;        // may lie past the bytes, as declared
    char type[4] {};
};

enum class Header { box, none, cut };

// The box at `at`, within a parent that ends at `end` (a box without a length runs to it).
Header boxAt(const uchar* data, quint64 at, quint64 end, Box* box)
{
    Reader read(data, at, end);
    const quint64 size32 = read.number(4);
    const quint64 type = read.number(4);
    if (!read.ok())
        return Header::cut;
    box->at = at;
    for (int i = 0; i < 4; ++i)
        box->type[i] = char(type >> (24 - 8 * i));
    quint64 length = size32;
    if (size32 == 1) {
        length = read.number(8);
        if (!read.ok())
            return Header::cut;
    } else if (size32 == 0) {
        length = end - at;
    }
    box->contentAt = read.at();
    if (length < box->contentAt - at)
        return Header::none; // a length shorter than its own header: not a box we can follow
    if (at + length < at)
        return Header::none;
    box->end = at + length;
    return Header::box;
}

bool allZero(const uchar* data, quint64 from, quint64 to)
{
    for (quint64 i = from; i < to; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// The first box of the given type among the boxes in [from, end), when its header is whole.
std::optional<Box> findBox(const uchar* data, quint64 from, quint64 end, const char* type)
{
    for (quint64 at = from; at < end;) {
        Box box;
        if (boxAt(data, at, end, &box) != Header::box)
            return std::nullopt;
        if (std::memcmp(box.type, type, 4) == 0)
            return box;
        at = box.end;
    }
    return std::nullopt;
}

// Whether the item locations ('iloc') place any item's file-addressed data past `size`.
bool locationsPastEnd(const uchar* data, const Box& iloc, quint64 size)
{
    Reader read(data, iloc.contentAt, qMin(iloc.end, size));
    const quint64 version = read.number(1);
    read.number(3); // flags
    const quint64 sizes = read.number(2);
    const int offsetSize = int(sizes >> 12 & 15);
    const int lengthSize = int(sizes >> 8 & 15);
    const int baseOffsetSize = int(sizes >> 4 & 15);
    const int indexSize = version >= 1 ? int(sizes & 15) : 0;
    const auto valid = [](int width) { return width == 0 || width == 4 || width == 8; };
    if (!read.ok() || version > 2 || !valid(offsetSize) || !valid(lengthSize) || !valid(baseOffsetSize) || !valid(indexSize))
        return false;
    const quint64 items = read.number(version < 2 ? 2 : 4);
    for (quint64 item = 0; item < items && read.ok(); ++item) {
        read.number(version < 2 ? 2 : 4); // item id
        const quint64 construction = version >= 1 ? read.number(2) & 15 : 0;
        const quint64 dataReference = read.number(2);
        const quint64 base = read.number(baseOffsetSize);
        const quint64 extents = read.number(2);
        for (quint64 e = 0; e < extents && read.ok(); ++e) {
            read.number(indexSize);
            const quint64 offset = read.number(offsetSize);
            const quint64 length = read.number(lengthSize);
            // Construction 0 with the file itself as the data reference: offsets into the file.
            if (!read.ok() || construction != 0 || dataReference != 0 || length == 0)
                continue;
            const quint64 start = base + offset;
            if (start < base || start > size || length > size - start)
                return true;
        }
    }
    return false;
}

}

bool BoxLayout::boxesCutShort(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const quint64 size = quint64(bytes.size());
    for (quint64 at = 0; at < size;) {
        Box box;
        switch (boxAt(data, at, size, &box)) {
        case Header::cut: return !allZero(data, at, size);
        case Header::none: return false;
        case Header::box: break;
        }
        if (box.end > size)
            return true;
        at = box.end;
    }
    return false;
}

bool BoxLayout::itemsCutShort(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const quint64 size = quint64(bytes.size());
    const std::optional<Box> meta = findBox(data, 0, size, "meta");
    if (!meta || meta->end > size)
        return false;
    // 'meta' is a full box: its children follow four bytes of version and flags.
    const std::optional<Box> iloc = findBox(data, meta->contentAt + 4, meta->end, "iloc");
    return iloc && iloc->end <= size && locationsPastEnd(data, *iloc, size);
}
