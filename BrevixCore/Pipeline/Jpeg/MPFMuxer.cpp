#include "BrevixCore/Pipeline/Jpeg/MPFMuxer.h"

namespace MPFMuxer {

namespace {

quint8 byteAt(const QByteArray& bytes, qsizetype at)
{
    return quint8(bytes[at]);
}

// Big-endian segment length at `at`; the caller has checked that two bytes are there.
qsizetype lengthAt(const QByteArray& bytes, qsizetype at)
{
    return qsizetype(byteAt(bytes, at)) << 8 | byteAt(bytes, at + 1);
}

bool startsJpeg(const QByteArray& bytes)
{
    return bytes.size() >= 5 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8;
}

// An APP2 segment at `at` whose payload starts "MPF\0" (8 bytes must remain for the test).
bool isMPFSegment(const QByteArray& bytes, qsizetype at)
{
    static const QByteArray signature("MPF\0", 4);
    return byteAt(bytes, at + 1) == 0xE2 && bytes.size() - at >= 8 && bytes.sliced(at + 4, 4) == signature;
}

void appendBigEndian16(QByteArray& out, quint16 value)
{
    out.append(char(value >> 8)).append(char(value));
}

void appendBigEndian32(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

// The header walk of the first image: where its first scan begins, or where the walk had to stop.
qsizetype endOfHeader(const QByteArray& jpeg)
{
    qsizetype at = 2;
    while (jpeg.size() - at >= 4) {
        if (byteAt(jpeg, at) != 0xFF)
            break;
        const quint8 marker = byteAt(jpeg, at + 1);
        if (marker == 0xDA)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            at += 2;
        else
            at += lengthAt(jpeg, at + 2) + 2;
    }
    return at;
}

QByteArray segment(qsizetype primaryLength, qsizetype secondaryLength, qsizetype insertion)
{
    QByteArray s;
    s.reserve(segmentLength);
    s.append("\xFF\xE2", 2);
    appendBigEndian16(s, segmentLength - 2);
    s.append("MPF\0", 4);
    s.append("MM\0\x2A", 4);
    appendBigEndian32(s, 8);                  // MP Index IFD follows the header
    appendBigEndian16(s, 3);                  // entries
    s.append("\xB0\x00\x00\x07", 4);          // MP Format Version, UNDEFINED
    appendBigEndian32(s, 4);
    s.append("0100", 4);
    s.append("\xB0\x01\x00\x04", 4);          // Number of Images, LONG
    appendBigEndian32(s, 1);
    appendBigEndian32(s, 2);
    s.append("\xB0\x02\x00\x07", 4);          // MP Entry, UNDEFINED
    appendBigEndian32(s, 32);
    appendBigEndian32(s, 50);                 // entries start 50 bytes into the MP header
    appendBigEndian32(s, 0);                  // no next IFD
    appendBigEndian32(s, 0x00030000);         // baseline MP primary image
    appendBigEndian32(s, quint32(primaryLength + segmentLength));
    appendBigEndian32(s, 0);                  // the first image starts the file
    appendBigEndian32(s, 0);
    appendBigEndian32(s, 0);
    appendBigEndian32(s, quint32(secondaryLength));
    appendBigEndian32(s, quint32(primaryLength + segmentLength - (insertion + 8)));
    appendBigEndian32(s, 0);
    return s;
}

}

std::optional<qsizetype> firstImageLength(const QByteArray& jpeg)
{
    if (!startsJpeg(jpeg))
        return std::nullopt;
    // A segment length pointing past the end leaves the walk beyond the bytes: then there is no
    // end marker to find.
    for (qsizetype at = endOfHeader(jpeg); at + 1 < jpeg.size(); ++at) {
        if (byteAt(jpeg, at) != 0xFF)
            continue;
        const quint8 next = byteAt(jpeg, at + 1);
        if (next == 0xD9)
            return at + 2;
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
            ++at;
    }
    return std::nullopt;
}

std::optional<QByteArray> secondImage(const QByteArray& file)
{
    const auto n = firstImageLength(file);
    if (!n || *n >= file.size())
        return std::nullopt;
    QByteArray rest = file.sliced(*n);
    if (rest.size() <= 4 || byteAt(rest, 0) != 0xFF || byteAt(rest, 1) != 0xD8)
        return std::nullopt;
    return rest;
}

std::optional<QByteArray> primary(const QByteArray& file)
{
    const auto n = firstImageLength(file);
    if (!n)
        return std::nullopt;
    return removingMPF(file.first(*n));
}

QByteArray removingMPF(const QByteArray& jpeg)
{
    if (!startsJpeg(jpeg))
        return jpeg;
    QByteArray bytes = jpeg;
    qsizetype at = 2;
    while (bytes.size() - at >= 4) {
        if (byteAt(bytes, at) != 0xFF || byteAt(bytes, at + 1) == 0xDA)
            break;
        const qsizetype next = at + lengthAt(bytes, at + 2) + 2;
        if (isMPFSegment(bytes, at)) {
            // A segment claiming to run past the end is not cut: what follows is not ours to judge.
            if (next > bytes.size())
                break;
            bytes.remove(at, next - at);
            continue; // every segment before this one was already passed over
        }
        at = next;
    }
    return bytes;
}

bool hasMPF(const QByteArray& jpeg)
{
    qsizetype at = 2;
    while (jpeg.size() - at >= 4) {
        if (byteAt(jpeg, at) != 0xFF || byteAt(jpeg, at + 1) == 0xDA)
            return false;
        if (isMPFSegment(jpeg, at))
            return true;
        at += lengthAt(jpeg, at + 2) + 2;
    }
    return false;
}

std::optional<QByteArray> join(const QByteArray& primary, const QByteArray& secondary)
{
    if (!startsJpeg(primary) || secondary.isEmpty())
        return std::nullopt;
    qsizetype insertion = 2;
    while (primary.size() - insertion >= 4 && byteAt(primary, insertion) == 0xFF
           && (byteAt(primary, insertion + 1) == 0xE0 || byteAt(primary, insertion + 1) == 0xE1))
        insertion += lengthAt(primary, insertion + 2) + 2;
    if (insertion > primary.size() || hasMPF(primary))
        return std::nullopt;
    // Sizes and offsets are stored in 32 bits; a file beyond that cannot be described.
    constexpr qsizetype maximumField = 0xFFFFFFFF;
    if (primary.size() + segmentLength > maximumField || secondary.size() > maximumField)
        return std::nullopt;

    QByteArray joined;
    joined.reserve(primary.size() + segmentLength + secondary.size());
    joined.append(primary.first(insertion));
    joined.append(segment(primary.size(), secondary.size(), insertion));
    joined.append(primary.sliced(insertion));
    joined.append(secondary);
    return joined;
}

}
