// JPEG and PNG end with a marker of their own (FF D9, the IEND chunk). A writer that has not
// finished, or a download broken off, leaves a file without it; zeros after the marker (a disk
// that allocated the whole file first) and junk after it are whole files all the same.
#include "Platform/ImageIO/Decoders/Decoder.h"

namespace {

constexpr qsizetype kTailBytes = 64;

QByteArrayView withoutTrailingZeros(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0')
        --end;
    return bytes.first(end);
}

// The end of the file as the quick look sees it: its last 64 bytes without trailing zeros.
QByteArrayView trimmedTail(QByteArrayView bytes)
{
    return withoutTrailingZeros(bytes.last(qMin(kTailBytes, bytes.size())));
}

}

std::optional<qsizetype> Decoders::jpegScanDataStart(QByteArrayView data)
{
    qsizetype c = 2;
    while (data.size() - c >= 4) {
        if (uchar(data[c]) != 0xFF)
            return std::nullopt;
        const uchar marker = uchar(data[c + 1]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            c += 2;
            continue;
        }
        const qsizetype length = (qsizetype(uchar(data[c + 2])) << 8) | uchar(data[c + 3]);
        if (length < 2)
            return std::nullopt;
        if (marker == 0xDA)
            return qMin(data.size(), c + 2 + length);
        c += 2 + length;
    }
    return std::nullopt;
}

std::optional<std::pair<qsizetype, qsizetype>> Decoders::lastRange(QByteArrayView needle, QByteArrayView data, qsizetype lowerBound)
{
    if (needle.size() < 2 || lowerBound >= data.size())
        return std::nullopt;
    for (qsizetype at = data.size() - needle.size(); at >= qMax<qsizetype>(lowerBound, 0); --at)
        if (data.sliced(at, needle.size()) == needle)
            return std::pair { at, at + needle.size() };
    return std::nullopt;
}

bool Decoders::jpegCutShort(QByteArrayView bytes)
{
    // Eight bytes or fewer cannot be told apart from a header alone.
    if (bytes.size() <= 8 || !bytes.startsWith("\xFF\xD8"))
        return false;
    static const QByteArrayView kEnd("\xFF\xD9", 2);
    if (trimmedTail(bytes).endsWith(kEnd))
        return false;
    const auto scan = jpegScanDataStart(bytes);
    if (!scan)
        return true;
    return !lastRange(kEnd, bytes, *scan);
}

bool Decoders::pngCutShort(QByteArrayView bytes)
{
    if (bytes.size() <= 8 || !bytes.startsWith("\x89PNG"))
        return false;
    static const QByteArrayView kEnd("IEND\xAE\x42\x60\x82", 8);
    if (trimmedTail(bytes).endsWith(kEnd))
        return false;
    return !lastRange(kEnd, bytes, 8);
}
