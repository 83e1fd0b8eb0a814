/*
 * Keeps the colour roles in one static table and derives the rest from it: the ids, the list of
 * roles and the hash from role to hex strings. RQColors looks a role up in that hash for its
 * scheme and colorFromHex() converts the string on each call. Bad input does not fail but shows as
 * a conspicuous colour. The list and the hash are built at their first use and constant
 * afterwards.
 */
#include "RQPlayground/Tokens/RQColors.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// Each row names its role, so lookups do not depend on the order of the rows; allCases() does. A
// role must have one row only: with two, rawValue() would take the first and the hash the last.
struct Row
{
    RQColorName name;
    const char* id;
    const char* light;
    const char* dark;
};

// The generated table, in the order of the roles.
const Row rows[] = {
    {RQColorName::bgCanvas, "bg.canvas", "#F5F5F5", "#0F0F0F"},
    {RQColorName::bgSurface, "bg.surface", "#FFFFFF", "#181818"},
    {RQColorName::bgSunken, "bg.sunken", "#ECECEC", "#070707"},
    {RQColorName::bgRaised, "bg.raised", "#FCFCFC", "#222222"},
    {RQColorName::inkPrimary, "ink.primary", "#1F1F1F", "#EEEEEE"},
    {RQColorName::inkSecondary, "ink.secondary", "#555555", "#B7B7B7"},
    {RQColorName::inkInverse, "ink.inverse", "#EEEEEE", "#1F1F1F"},
    {RQColorName::lineDefault, "line.default", "#1F1F1F24", "#EEEEEE29"},
    {RQColorName::lineStrong, "line.strong", "#1F1F1F4D", "#EEEEEE59"},
    {RQColorName::accentInk, "accent.ink", "#AF3F00", "#FF9971"},
    {RQColorName::accentWash, "accent.wash", "#AF3F001A", "#FF997124"},
    {RQColorName::accentFill, "accent.fill", "#AF3F00", "#AF3F00"},
    {RQColorName::accentFillHover, "accent.fillHover", "#C24700", "#C24700"},
    {RQColorName::accentFillPressed, "accent.fillPressed", "#993600", "#993600"},
    {RQColorName::accentOnFill, "accent.onFill", "#FDFDFD", "#FDFDFD"},
    {RQColorName::focusRing, "focus.ring", "#AF3F00", "#FF9971"},
    {RQColorName::statusPositiveInk, "status.positive.ink", "#006430", "#85E3A0"},
    {RQColorName::statusPositiveWash, "status.positive.wash", "#0064301A", "#85E3A024"},
    {RQColorName::statusWarningInk, "status.warning.ink", "#704A00", "#FCBE62"},
    {RQColorName::statusWarningWash, "status.warning.wash", "#704A001A", "#FCBE6224"},
    {RQColorName::statusCriticalInk, "status.critical.ink", "#9B1014", "#FFB5AC"},
    {RQColorName::statusCriticalWash, "status.critical.wash", "#9B10141A", "#FFB5AC24"},
    {RQColorName::controlAffirmative, "control.affirmative", "#00B65D", "#00B65D"},
    {RQColorName::gradientCtaStart, "gradient.cta.start", "#AF3F00", "#AF3F00"},
    {RQColorName::gradientCtaEnd, "gradient.cta.end", "#A8006A", "#A8006A"},
};

// ASCII only, as QChar's own digit test also accepts digits of other scripts.
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}

namespace RQColorNames {

QString rawValue(RQColorName name)
{
    for (const Row& row : rows)
        if (row.name == name)
            return QString::fromLatin1(row.id);
    return {};
}

std::optional<RQColorName> fromRawValue(const QString& raw)
{
    // Compared as a whole and by letter case: "BG.canvas" gives nothing.
    for (const Row& row : rows)
        if (raw == QLatin1String(row.id))
            return row.name;
    return std::nullopt;
}

const QList<RQColorName>& allCases()
{
    // Collected from the table, so a new row is listed without a change here.
    static const QList<RQColorName> list = [] {
        QList<RQColorName> names;
        for (const Row& row : rows)
            names.append(row.name);
        return names;
    }();
    return list;
}

}

QColor colorFromHex(const QString& hex)
{
    // Drops one leading '#' only; a second one fails the digit check below.
    QString digits = hex.startsWith(u'#') ? hex.mid(1) : hex;
    // Six digits mean an opaque colour, so full alpha is appended.
    if (digits.size() == 6)
        digits += QStringLiteral("FF");
    // Checked digit by digit: toULongLong would also take a sign or a "0x" prefix.
    if (digits.size() != 8 || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return rqStandardPink;
    // Eight digits, red in the highest byte and alpha in the lowest: "1F1F1F24" gives 0x1F = 31
    // for red, green and blue and 0x24 = 36 for alpha, about 0.14.
    const quint64 v = digits.toULongLong(nullptr, 16);
    auto channel = [v](int shift) { return float((v >> shift) & 0xFF) / 255.0f; };
    return QColor::fromRgbF(channel(24), channel(16), channel(8), channel(0));
}

QString RQColors::hex(RQColorName name) const
{
    const auto found = table().constFind(name);
    // The fallback is itself a valid hex string, so a missing role is drawn magenta while a
    // malformed string gives the standard pink.
    if (found == table().cend())
        return QStringLiteral("#FF00FF");
    return m_scheme == ColorScheme::dark ? found->dark : found->light;
}

const QHash<RQColorName, RQThemedHex>& RQColors::table()
{
    // A function-local static: its first use is safe from any thread.
    static const QHash<RQColorName, RQThemedHex> built = [] {
        QHash<RQColorName, RQThemedHex> map;
        for (const Row& row : rows)
            map.insert(row.name, {QString::fromLatin1(row.light), QString::fromLatin1(row.dark)});
        return map;
    }();
    return built;
}

namespace RQGradient {

QLinearGradient cta(ColorScheme scheme)
{
    const RQColors colors(scheme);
    QLinearGradient gradient(0, 0, 1, 0);
    // Makes the 0 to 1 coordinates fractions of the shape being filled, so one gradient fits a
    // button of any width.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colors.color(RQColorName::gradientCtaStart));
    gradient.setColorAt(1, colors.color(RQColorName::gradientCtaEnd));
    return gradient;
}

}
