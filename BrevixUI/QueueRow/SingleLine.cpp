/*
 * Maps a text to one line in a single pass over its UTF-16 units: each is replaced by a space,
 * dropped or copied, so the result is never longer than the input.
 */
#include "BrevixUI/QueueRow/SingleLine.h"

namespace {

bool breaksTheLine(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028
        || c == 0x2029;
}

bool isLeftOut(char16_t c)
{
    const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
    const bool bidi = (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f
        || c == 0x061c;
    return control || bidi;
}

}

QString singleLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        // Breaks are tested first because isLeftOut also matches tab and newline, and dropping
        // them would join the words on either side.
        if (breaksTheLine(c.unicode()))
            line.append(QLatin1Char(' '));
        else if (!isLeftOut(c.unicode()))
            line.append(c);
    }
    return line;
}
