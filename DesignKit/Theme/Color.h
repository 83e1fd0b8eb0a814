// Hex colour strings to colours, and the one colour that marks a fault.
//
// Hex strings come from the token tables and from stored preferences, so anything unreadable
// gives no colour (and the caller draws the fault pink): never an exception or a crash.
#pragma once

#include <QColor>
#include <QStringView>

#include <optional>

namespace Color {

// The four channels of a hex colour, each 0...255; alpha 255 for six digits.
struct HexChannels
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
};

// The grammar, in order: trim spaces, tabs and the other Unicode space separators at both ends
// (line breaks stay, and so fail); drop one leading "#"; exactly 6 or 8 characters remain; they
// read as one base-16 number with an optional sign ("+", or "-" only when every digit is zero),
// the sign taking one of the characters. Six give RRGGBB, eight RRGGBBAA.
// Texts longer than any colour could be padded to, and texts with control characters other
// than a tab at the ends, are refused before any parsing.
std::optional<HexChannels> hexChannels(QStringView text);

// The value of one ASCII hexadecimal digit (either case), -1 for anything else.
int hexDigit(QChar c);

// The sRGB colour of a hex string, none when it does not parse.
std::optional<QColor> hex(QStringView text);

// The desktop has no system pink, so this fixed, loud pink stands for it: a missing token, an
// unreadable stored colour or an accent field that does not parse is drawn in it, so the fault
// shows on screen instead of stopping the drawing.
QColor faultPink();
inline constexpr const char* faultPinkHex = "#FF2D55";

// The colour `amount` of the way from `from` to `to`, channel by channel, alpha included: how a
// colour eases from one token to another.
QColor mix(const QColor& from, const QColor& to, double amount);

}
