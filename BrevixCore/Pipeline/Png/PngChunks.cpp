/*
 * Reads and builds PNG chunks. Building appends the length, type, data and a CRC computed in two
 * chained steps; reading hands out views into the caller's buffer, which must outlive them, and
 * leaves the CRC check to a separate call. The CRC table is the only shared state.
 */
#include "BrevixCore/Pipeline/Png/PngChunks.h"

#include <array>

namespace PngChunks {

namespace {

constexpr quint32 maximumChunkLength = 0x7FFFFFFF;

const std::array<quint32, 256>& crcTable()
{
    // A function-local static is initialised exactly once, even with jobs racing to first use.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

}

QByteArrayView signatureView()
{
    return QByteArrayView(signature, sizeof signature);
}

quint32 crc32(QByteArrayView bytes, quint32 crc)
{
    const auto& table = crcTable();
    // Inverting again undoes the final inversion of an earlier call, so crc32(data, crc32(type))
    // equals one pass over both joined.
    quint32 c = ~crc;
    for (char byte : bytes)
        c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return ~c;
}

quint32 readBigEndian32(const char* at)
{
    // Read as unsigned bytes, since a signed char of 0x80 or more would spread its sign over the
    // higher bits.
    const auto* p = reinterpret_cast<const quint8*>(at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

void appendBigEndian32(QByteArray& out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

bool appendChunk(QByteArray& out, QByteArrayView type, QByteArrayView data)
{
    if (type.size() != 4 || quint64(data.size()) > maximumChunkLength)
        return false;
    appendBigEndian32(out, quint32(data.size()));
    out.append(type.data(), 4);
    out.append(data.data(), data.size());
    appendBigEndian32(out, crc32(data, crc32(type)));
    return true;
}

bool walk(QByteArrayView file, const std::function<bool(const Chunk&)>& visit)
{
    if (file.size() < 9 || !file.startsWith(signatureView()))
        return false;
    qint64 position = 8;
    const qint64 size = file.size();
    while (size - position >= 8) {
        const qint64 length = readBigEndian32(file.data() + position);
        // The 12 are length, type and CRC, 4 bytes each. In 64 bits the sum cannot wrap, even for
        // a length field of 0xFFFFFFFF.
        const qint64 end = position + length + 12;
        if (end > size)
            return false;
        const Chunk chunk{file.sliced(position + 4, 4), file.sliced(position + 8, length),
                          file.sliced(position, length + 12)};
        if (!visit(chunk))
            return true;
        position = end;
    }
    // One to seven leftover bytes end the loop with position short of size, which gives false.
    return position == size;
}

bool hasValidCrc(const Chunk& chunk)
{
    const char* stored = chunk.whole.data() + chunk.whole.size() - 4;
    return readBigEndian32(stored) == crc32(chunk.data, crc32(chunk.type));
}

}
