/*
 * Converts file names between kernel bytes and QString without losing bytes that are not UTF-8.
 * decode() tries a strict UTF-8 sequence at each position and turns a byte that starts none into a
 * lone low surrogate; encode() reverses both steps. The round trip depends on validSequence()
 * refusing encoded surrogates, since these would otherwise look like escaped bytes.
 */
#include "Platform/Files/FileNames.h"

#include <cstring>

namespace FileNames {

namespace {

constexpr char16_t escapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at` with its code point, or 0 when the bytes there
// are not one (a stray continuation byte, a cut sequence, an overlong form, a surrogate, or a
// value beyond U+10FFFF).
int validSequence(const unsigned char* bytes, qsizetype size, qsizetype at, char32_t& codePoint)
{
    const unsigned char lead = bytes[at];
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. C0 80 would give 0, which is below 0x80, so
    // the overlong form is refused.
    char32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end never reads
    // past the buffer.
    if (at + length > size)
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = bytes[at + i];
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    codePoint = value;
    return length;
}

void appendUtf8(QByteArray& out, char32_t value)
{
    if (value < 0x80) {
        out.append(char(value));
    } else if (value < 0x800) {
        out.append(char(0xC0 | (value >> 6)));
        out.append(char(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.append(char(0xE0 | (value >> 12)));
        out.append(char(0x80 | ((value >> 6) & 0x3F)));
        out.append(char(0x80 | (value & 0x3F)));
    } else {
        out.append(char(0xF0 | (value >> 18)));
        out.append(char(0x80 | ((value >> 12) & 0x3F)));
        out.append(char(0x80 | ((value >> 6) & 0x3F)));
        out.append(char(0x80 | (value & 0x3F)));
    }
}

}

QString decode(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString out;
    out.reserve(size);
    for (qsizetype at = 0; at < size;) {
        char32_t value = 0;
        const int length = validSequence(data, size, at, value);
        if (length == 0) {
            // Only bytes from 0x80 up get here, as ASCII is always valid: 0xE9 becomes U+DCE9. One
            // byte is consumed, so the one after it gets its own chance to start a sequence.
            out.append(QChar(char16_t(escapeBase + data[at])));
            ++at;
            continue;
        }
        if (value >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(value)));
            out.append(QChar(QChar::lowSurrogate(value)));
        } else {
            out.append(QChar(char16_t(value)));
        }
        at += length;
    }
    return out;
}

QString decode(const char* bytes)
{
    // fromRawData does not copy; the bytes only need to last for this call.
    return decode(QByteArray::fromRawData(bytes, qsizetype(std::strlen(bytes))));
}

QByteArray encode(const QString& name)
{
    QByteArray out;
    out.reserve(name.size());
    const qsizetype size = name.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = name.at(at).unicode();
        // Pairs must be tested before escapes: U+1F480 is D83D DC80, and its second half alone
        // would pass for the escaped byte 0x80.
        if (QChar::isHighSurrogate(unit) && at + 1 < size && QChar::isLowSurrogate(name.at(at + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, name.at(at + 1).unicode()));
            ++at;
        } else if (unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF) {
            out.append(char(unit - escapeBase));
        } else if (QChar::isSurrogate(unit)) {
            // A lone surrogate that stands for no byte: no file name holds it.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}
