/*
 * Works on bytes in memory through two independent entry points. mended() gives its argument back
 * unless the 128-byte header carries the "acsp" signature and an intent above 3; then it rewrites
 * four bytes of a copy. pngChunkProfile() walks the chunks and passes the iCCP stream to
 * inflated(), and does not call mended() on the result.
 */
#include "Platform/ImageIO/Decoders/ProfileMending.h"

#include <QtEndian>

#include <zlib.h>

#include <cstring>

namespace {

constexpr qsizetype kHeaderSize = 128;
constexpr qsizetype kIntentAt = 64;
constexpr quint32 kLastIntent = 3; // absolute colorimetric
// As much as libpng lets a chunk's data grow to when it reads one.
constexpr qsizetype kMostProfileBytes = qsizetype(16) << 20;

QByteArray inflated(QByteArrayView stream)
{
    z_stream z {};
    if (inflateInit(&z) != Z_OK)
        return {};
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = uInt(stream.size());
    int status = Z_OK;
    // The buffer starts at 4096 bytes and doubles up to the cap. A stream that is cut short makes
    // inflate stop with an error once its input is used up, so the loop ends and the partial
    // output is dropped.
    while (status == Z_OK && out.size() < kMostProfileBytes) {
        const qsizetype done = out.size();
        out.resize(qMin(kMostProfileBytes, qMax<qsizetype>(4096, done * 2)));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = uInt(out.size() - done);
        status = inflate(&z, Z_NO_FLUSH);
        out.resize(qsizetype(z.total_out));
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : QByteArray();
}

}

QByteArray ProfileMending::mended(const QByteArray& icc)
{
    if (icc.size() < kHeaderSize || std::memcmp(icc.constData() + 36, "acsp", 4) != 0)
        return icc;
    const auto* intent = reinterpret_cast<const uchar*>(icc.constData()) + kIntentAt;
    const quint32 stored = qFromBigEndian<quint32>(intent);
    if (stored <= kLastIntent)
        return icc;
    // Bytes 01 00 00 00 read 0x01000000 big-endian but 1 little-endian, so 1 is kept; 00 00 00 09
    // is above 3 either way and becomes 0.
    const quint32 swapped = qFromLittleEndian<quint32>(intent);
    const quint32 meant = swapped <= kLastIntent ? swapped : 0;
    QByteArray fixed = icc;
    uchar* field = reinterpret_cast<uchar*>(fixed.data()) + kIntentAt;
    field[0] = field[1] = field[2] = 0;
    field[3] = uchar(meant);
    return fixed;
}

QByteArray ProfileMending::pngChunkProfile(QByteArrayView png)
{
    const auto* data = reinterpret_cast<const uchar*>(png.data());
    qsizetype at = 8;
    // 12 is a chunk's length, type and CRC fields, so both header reads stay inside the data.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(data + at);
        const char* type = reinterpret_cast<const char*>(data + at + 4);
        if (length > quint32(png.size() - at - 12) || std::memcmp(type, "IDAT", 4) == 0)
            return {};
        if (std::memcmp(type, "iCCP", 4) == 0) {
            // A keyword of 1 to 79 bytes, its terminating zero, compression method 0, the stream.
            const QByteArrayView chunk(reinterpret_cast<const char*>(data + at + 8), qsizetype(length));
            const qsizetype end = chunk.indexOf('\0');
            // With no zero byte indexOf gives -1, which the first test catches.
            if (end < 1 || end > 79 || end + 2 > chunk.size() || chunk.at(end + 1) != 0)
                return {};
            return inflated(chunk.sliced(end + 2));
        }
        at += 12 + qsizetype(length);
    }
    return {};
}
