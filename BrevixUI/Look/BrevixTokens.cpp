/*
 * Builds the application's palette once from the forma tables, picks an accent and combines the
 * two into a Theme. The accent comes from the caller, from the stored name, or from the desktop's
 * colour matched by distance against each accent's brand colour. The fixed inks, the Save gradient
 * and the widths that grow with the text stand beside this and read no preferences. Tables are
 * function-local statics, built at first use and handed out by reference.
 */
#include "BrevixUI/Look/BrevixTokens.h"

#include "BrevixUI/Look/AppearancePref.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

struct AddedToken
{
    const char* name;
    const char* dark;
    const char* light;
};

// palette() writes each row into both schemes, so a token added here is present in dark and light
// alike. The size must match the rows: a larger one would leave null names, inserted as an empty
// key.
constexpr std::array<AddedToken, 6> addedTokens{{
    {"photoMat", "#0E0E10", "#DEDEDE"},
    {"controlRest", "#222226", "#EFEFF1"},
    {"rowLift", "#35353B", "#F5F5F6"},
    {"onMedia", "#0000008C", "#0000008C"},
    {"onSemantic", "#1A1A1A", "#FFFFFF"},
    {"fieldSurface", "#161618", "#FFFFFF"},
}};

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

// The brand colour as the accent matching reads it: every "#" removed, then a hexadecimal
// number after optional leading white space and "0x"; 0 when there is none.
quint32 scannedHex(QString text)
{
    text.remove(QLatin1Char('#'));
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // Without this skip "0x1F" would read its "0", stop at the "x" and give 0 instead of 31.
    if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        i += 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = Color::hexDigit(text[i]);
        if (digit < 0)
            break;
        // Held at the 32-bit maximum, so a long text cannot wrap round to a small number:
        // "123456789" ends at 0xFFFFFFFF. Even from there the next step, times 16 plus 15, fits in
        // 64 bits. Reading stops at the first character that is no digit, so "12G4" gives 0x12.
        value = std::min<quint64>(value * 16 + digit, std::numeric_limits<quint32>::max());
    }
    return quint32(value);
}

const Theme& blueTheme()
{
    // One theme for the callers that want a fixed accent; the stored accent and the desktop's
    // never reach it.
    static const Theme theme{BrevixTokens::palette(), Tokens::blueAccent(), std::nullopt, std::nullopt};
    return theme;
}

}

namespace BrevixTokens {

const Tokens::Palette& palette()
{
    static const Tokens::Palette brevix = [] {
        // A copy, so the forma palette itself keeps its own name and tokens.
        Tokens::Palette p = Tokens::formaPalette();
        p.name = QStringLiteral("brevix");
        for (const AddedToken& t : addedTokens) {
            p.dark.insert(QString::fromLatin1(t.name), QString::fromLatin1(t.dark));
            p.light.insert(QString::fromLatin1(t.name), QString::fromLatin1(t.light));
        }
        return p;
    }();
    return brevix;
}

QColor controlOn()
{
    return QColor(0x34, 0xC7, 0x59);
}

QColor successGreen()
{
    return QColor(0x26, 0xa2, 0x69);
}

QColor onMediaGo()
{
    return QColor::fromRgbF(0.204f, 0.78f, 0.349f);
}

QColor onMediaChipInk()
{
    return QColor::fromRgbF(0.102f, 0.102f, 0.102f);
}

QColor onMediaDanger()
{
    return blueTheme().color(QStringLiteral("danger"), true);
}

namespace OnMediaInk {
QColor loud() { return white(1); }
QColor body() { return white(0.851); }
QColor eyebrow() { return white(0.651); }
QColor dim() { return white(0.549); }
}

namespace Hero {
UIFont font() { return UIFont(size, Tokens::FontWeight::semibold, true); }
UIFont smallFont() { return UIFont(Tokens::Content::title1.size, Tokens::FontWeight::semibold, true); }
}

namespace TypeLocal {
UIFont overline() { return UIFont(overlineSize, Tokens::FontWeight::semibold); }
UIFont footnoteStrong() { return UIFont(footnoteStrongSize, Tokens::FontWeight::medium); }
}

const QHash<QString, SaveGradient>& saveGradients()
{
    static const QHash<QString, SaveGradient> table{
        {QStringLiteral("blue"), {"#038183", "#03787A", "#036F71"}},
        {QStringLiteral("violet"), {"#5263F8", "#4C5CE7", "#4755D5"}},
        {QStringLiteral("pink"), {"#C60AD2", "#B809C3", "#AA09B5"}},
        {QStringLiteral("orange"), {"#F66868", "#E56161", "#D45959"}},
        {QStringLiteral("green"), {"#26C620", "#23B81E", "#21AA1C"}},
        {QStringLiteral("cyan"), {"#20CD94", "#1EBF8A", "#1CB07F"}},
    };
    return table;
}

QList<QColor> saveGradientStops(const Tokens::Accent& accent, ButtonState state)
{
    // The state picks both ends alike: the accent "violet" when pressed gives its brandPressed
    // first and "#4755D5" second.
    const QString& fill = state == ButtonState::hover     ? accent.brandHover
                          : state == ButtonState::pressed ? accent.brandPressed
                                                          : accent.brand;
    const QColor first = Color::hex(fill).value_or(Color::faultPink());
    QColor second = first;
    if (const auto found = saveGradients().constFind(accent.name); found != saveGradients().constEnd()) {
        const QString& end = state == ButtonState::hover     ? found->endHover
                             : state == ButtonState::pressed ? found->endPressed
                                                             : found->end;
        second = Color::hex(end).value_or(first);
    }
    return {first, second};
}

const QSet<QString>& surfacesText3MayLandOn()
{
    static const QSet<QString> surfaces{QStringLiteral("canvas"), QStringLiteral("well"), QStringLiteral("panel")};
    return surfaces;
}

QColor dimInk(const Theme& theme, const QString& surface, bool dark)
{
    // Quiet text on "canvas" is drawn in "text3", on "controlRest" in "text2".
    return theme.color(surfacesText3MayLandOn().contains(surface) ? QStringLiteral("text3") : QStringLiteral("text2"), dark);
}

const Tokens::Accent& accentFrom(const QColor& colour)
{
    // The list must not be empty, since its first accent is both the answer for an invalid colour
    // and the starting candidate below. The reference returned points into this list.
    const QList<Tokens::Accent>& accents = Tokens::allAccents();
    if (!colour.isValid())
        return accents.first();
    const QColor srgb = colour.toRgb();
    const double r = srgb.redF(), g = srgb.greenF(), b = srgb.blueF();
    const Tokens::Accent* best = &accents.first();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Tokens::Accent& accent : accents) {
        // Only the low 24 bits count, red highest: a brand of "#FF8000" reads as 1.0, 0.502 and 0.
        // The squared distance is enough, because only the order of the distances matters and a
        // root would not change it.
        const quint32 rgb = scannedHex(accent.brand);
        const double dr = (rgb >> 16 & 0xFF) / 255.0 - r;
        const double dg = (rgb >> 8 & 0xFF) / 255.0 - g;
        const double db = (rgb & 0xFF) / 255.0 - b;
        const double distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) { // strictly: a tie keeps the earlier accent
            best = &accent;
            bestDistance = distance;
        }
    }
    return *best;
}

Tokens::Accent chosenAccent(bool useSystem, const QString& named, std::optional<QColor> systemAccent)
{
    DesignKit::requireMainThread("The accent choice");
    // The stored name is ignored here. A missing desktop accent becomes an invalid colour, which
    // accentFrom() answers with the first accent before it measures anything.
    if (useSystem)
        return accentFrom(systemAccent.value_or(QColor()));
    // The comparison is case-sensitive, so a stored "Violet" does not find "violet" and ends at
    // blue.
    for (const Tokens::Accent& accent : Tokens::allAccents())
        if (accent.name == named)
            return accent;
    return Tokens::blueAccent();
}

Theme theme(const std::optional<Tokens::Accent>& accent, const DefaultsStore& store, std::optional<QColor> systemAccent)
{
    DesignKit::requireMainThread("The application's theme");
    // A given accent wins outright: neither the store nor the desktop's accent is looked at.
    if (accent)
        return Theme{palette(), *accent, std::nullopt, std::nullopt};
    const QString named = store.stringValue(DefaultsKeys::accent).value_or(QStringLiteral("blue"));
    return Theme{palette(), chosenAccent(AppearancePref::usesSystemAccent(store), named, systemAccent),
                 std::nullopt, std::nullopt};
}

QColor color(const QString& token, bool dark)
{
    return blueTheme().color(token, dark);
}

}

namespace BrevixTokens::Metrics {

int grownWidthAt(double base, double percent)
{
    // NaN is caught first because std::clamp would hand it back unchanged, and turning it into an
    // int below is undefined.
    const double held = std::isnan(percent) ? 100 : std::clamp(percent, 100.0, 200.0);
    // Rounded up, so a fraction never makes the width too small for its text. For a base of 300,
    // 150 per cent gives 300 + 50 * 1.2 = 360, and 80 per cent is held to 100 and stays at 300.
    return int(std::ceil(base + (held - 100) * 1.2));
}

int railWidthAt(double percent)
{
    return grownWidthAt(railWidth, percent);
}

}
