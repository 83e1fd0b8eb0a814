/*
 * Converts file names between the kernel's bytes and QString so that decode() followed by encode()
 * gives the same bytes back. decode() walks the bytes with sequenceLength(): a well-formed
 * sequence becomes its character, and a byte that starts none becomes one lone low surrogate.
 * encode() finds those surrogates with isEscape() and turns each into its byte again. printable()
 * returns plain text as it is, and otherwise encodes it first and quotes the raw bytes.
 */
#include "Platform/Files/NativeNames.h"

namespace NativeNames {

namespace {

constexpr char16_t firstEscape = 0xDC80;
constexpr char16_t lastEscape = 0xDCFF;

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes there do not form
// one (overlong forms, encoded surrogates and values above U+10FFFF included).
qsizetype sequenceLength(QByteArrayView bytes, qsizetype at)
{
    const uchar lead = uchar(bytes[at]);
    const qsizetype left = bytes.size() - at;
    auto next = [&](qsizetype i) { return uchar(bytes[at + i]); };
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms; they and stray continuation bytes fall
    // through to the final 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && isContinuation(next(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(next(1)) || !isContinuation(next(2)))
            return 0;
        // After 0xED a second byte from 0xA0 up encodes a surrogate. ED B2 80 would give U+DC80,
        // the same unit that stands for a raw 0x80, and encode() could not tell them apart.
        if ((lead == 0xE0 && next(1) < 0xA0) || (lead == 0xED && next(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(next(1)) || !isContinuation(next(2)) || !isContinuation(next(3)))
            return 0;
        if ((lead == 0xF0 && next(1) < 0x90) || (lead == 0xF4 && next(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// The character of a well-formed sequence of `length` bytes at `at`. Decoded here rather than by
// QString::fromUtf8, which drops a byte order mark at the start of what it is given.
char32_t codePoint(QByteArrayView bytes, qsizetype at, qsizetype length)
{
    static constexpr uchar leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // For C3 A9 the lead leaves 0x03, and (0x03 << 6) | 0x29 gives U+00E9.
    char32_t value = uchar(bytes[at]) & leadMask[length];
    for (qsizetype i = 1; i < length; ++i)
        value = (value << 6) | (uchar(bytes[at + i]) & 0x3F);
    return value;
}

// Never through QString::fromUcs4, which takes a leading U+FEFF for a byte order mark too.
void append(QString& text, char32_t value)
{
    if (QChar::requiresSurrogates(value)) {
        text += QChar(QChar::highSurrogate(value));
        text += QChar(QChar::lowSurrogate(value));
    } else {
        text += QChar(char16_t(value));
    }
}

bool isEscape(const QString& text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    // A low surrogate after a high one is half of a real character: U+10080 is D800 DC80, and its
    // second unit must not be taken for a byte.
    return c >= firstEscape && c <= lastEscape && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

}

QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = sequenceLength(bytes, at);
        if (length == 1) {
            text += QLatin1Char(bytes[at]);
        } else if (length > 1) {
            append(text, codePoint(bytes, at, length));
        } else {
            // Only this byte is escaped, and decoding resumes at the next, so E9 41 becomes U+DCE9
            // and then "A".
            text += QChar(char16_t(firstEscape - 0x80 + uchar(bytes[at])));
            ++at;
            continue;
        }
        at += length;
    }
    return text;
}

QByteArray encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscape(text, i))
            continue;
        // The run since the last escape is converted in one piece, which keeps surrogate pairs
        // whole.
        bytes += QStringView(text).sliced(plainFrom, i - plainFrom).toUtf8();
        bytes += char(text.at(i).unicode() - firstEscape + 0x80);
        plainFrom = i + 1;
    }
    bytes += QStringView(text).sliced(plainFrom).toUtf8();
    return bytes;
}

bool holdsRawBytes(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isEscape(text, i))
            return true;
    return false;
}

QString printable(const QString& text)
{
    bool plain = !holdsRawBytes(text);
    for (qsizetype i = 0; plain && i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Half a pair cannot be judged alone, so surrogates pass; lone escapes were already ruled
        // out above.
        plain = c.isPrint() || c.isSurrogate();
    }
    if (plain)
        return text;
    QString quoted = QStringLiteral("$'");
    const QByteArray raw = encode(text);
    for (qsizetype at = 0; at < raw.size();) {
        const uchar byte = uchar(raw[at]);
        const qsizetype length = sequenceLength(raw, at);
        if (length > 1) {
            const char32_t character = codePoint(raw, at, length);
            if (QChar::isPrint(character)) {
                append(quoted, character);
                at += length;
                continue;
            }
        }
        // A sequence that is not printable (a control character above U+007F) is written byte by byte.
        switch (byte) {
        case '\n': quoted += QStringLiteral("\\n"); break;
        case '\t': quoted += QStringLiteral("\\t"); break;
        case '\r': quoted += QStringLiteral("\\r"); break;
        case '\'': quoted += QStringLiteral("\\'"); break;
        case '\\': quoted += QStringLiteral("\\\\"); break;
        default:
            // U+0085 arrives here as C2 with length 2, then as 85 with length 0, and comes out as
            // \xc2\x85.
            if (length == 1 && byte >= 0x20 && byte < 0x7F)
                quoted += QLatin1Char(char(byte));
            else
                quoted += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
        ++at;
    }
    return quoted + QLatin1Char('\'');
}

}
