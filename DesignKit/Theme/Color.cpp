/*
 * Reads hex colour text strictly and blends colours. The parser rejects unsuitable text, trims it,
 * then converts the digits to channels, from which hex() builds a QColor; a failure at any step
 * comes back as an empty optional.
 */
#include "DesignKit/Theme/Color.h"

namespace {

// Room for a colour with generous padding; anything longer is not a colour someone meant.
constexpr qsizetype longestText = 64;

bool isTrimmedSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

}

namespace Color {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<HexChannels> hexChannels(QStringView text)
{
    if (text.size() > longestText)
        return std::nullopt;
    // Checked before trimming, so a trailing line break rejects the text instead of being dropped.
    for (QChar c : text)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t'))
            return std::nullopt;

    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmedSpace(text[begin]))
        ++begin;
    while (end > begin && isTrimmedSpace(text[end - 1]))
        --end;
    text = text.mid(begin, end - begin);
    // Only one "#" is removed; a second one fails later as a digit.
    if (text.startsWith(QLatin1Char('#')))
        text = text.mid(1);

    // Only ASCII can parse, and there one code unit is one perceived character, so counting code
    // units here rejects exactly what counting perceived characters would.
    const qsizetype length = text.size();
    if (length != 6 && length != 8)
        return std::nullopt;

    qsizetype i = 0;
    bool negative = false;
    // A sign takes up one of the 6 or 8 places: "+12345" is read as 0x012345, giving red 1, green
    // 35 and blue 69.
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) {
        negative = text[0] == QLatin1Char('-');
        i = 1;
    }
    quint32 value = 0;
    for (; i < length; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return std::nullopt;
        // At most eight digits of four bits each get here, so the value cannot overflow 32 bits.
        value = value << 4 | quint32(digit);
    }
    // Minus zero passes, so "-00000" is opaque black, while "-00001" is refused.
    if (negative && value != 0)
        return std::nullopt;

    // With eight digits alpha comes last: "FF000080" is red at alpha 128.
    if (length == 6)
        return HexChannels{int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF), 255};
    return HexChannels{int(value >> 24 & 0xFF), int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)};
}

std::optional<QColor> hex(QStringView text)
{
    const auto channels = hexChannels(text);
    if (!channels)
        return std::nullopt;
    return QColor(channels->red, channels->green, channels->blue, channels->alpha);
}

QColor faultPink()
{
    return QColor(0xFF, 0x2D, 0x55);
}

// Alpha is blended like the colour channels: 0.2 to 0.6 at amount 0.25 gives 0.3. The amount is
// not clamped, so values outside 0 to 1 overshoot the end colours.
QColor mix(const QColor& from, const QColor& to, double amount)
{
    const auto at = [amount](float a, float b) { return float(a + (b - a) * amount); };
    return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()), at(from.blueF(), to.blueF()),
                            at(from.alphaF(), to.alphaF()));
}

}
