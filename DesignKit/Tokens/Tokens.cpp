/*
 * Keeps the palettes and accents as compile-time rows of string literals and turns them into Qt
 * value types on first use. buildPalette walks the shared rows once for each palette, with member
 * pointers choosing its two columns; allAccents copies its rows in order, and the named accents
 * are positions in that list. The accessors return references to function-local statics, so
 * callers share one built object.
 */
#include "DesignKit/Tokens/Tokens.h"

#include <array>

namespace {

// One row per token: forma dark and light, then house dark and light (null where house lacks it).
struct PaletteRow
{
    const char* token;
    const char* formaDark;
    const char* formaLight;
    // The two house columns are null together or set together: buildPalette tests only the dark
    // one, so a row with just a light value would be left out of both tables.
    const char* houseDark;
    const char* houseLight;
};

// The count and the rows change together: extra rows do not compile, while a count set too high
// adds rows of null pointers, which buildPalette skips silently. Token names must stay unique,
// since a later insert replaces the earlier value.
constexpr std::array<PaletteRow, 34> paletteRows{{
    {"accent", "#41A6FF", "#0A7ADB", "#84E9FF", "#0062E3"},
    {"accentContrast", "#FFFFFF", "#FFFFFF", "#05203C", "#FFFFFF"},
    {"border", "#FFFFFF0E", "#0000001A", "#FFFFFF0E", "#1A1A1A24"},
    {"borderStrong", "#FFFFFF21", "#0000001F", "#FFFFFF21", "#1A1A1A4D"},
    {"canvas", "#161618", "#EBEBEB", "#161618", "#FFFFFF"},
    {"card", "#35353B", "#FFFFFF", "#35353B", "#FFFFFF"},
    {"component", "#A06CFF", "#7C5CFF", "#84E9FF", "#0062E3"},
    {"danger", "#FF453A", "#D92D20", "#FF649C24", "#FFE9F9"},
    {"dangerInk", "#FF7067", "#CB2A1E", "#FF649C", "#E70866"},
    {"fieldBorder", "#52525C", "#DCDCDC", "#52525C", "#D5D9DE"},
    {"header", "#34343B", "#F5F7F8", "#232325", "#F3F3F3"},
    {"lift", "#46464E", "#F5F5F6", "#35353B", "#FFFFFF"},
    {"onPlatform", "#0B0B0C", "#0B0B0C", nullptr, nullptr},
    {"panel", "#2C2C31", "#FFFFFF", "#2C2C31", "#FFFFFF"},
    {"platformBadge", "#EE0004", "#EE0005", nullptr, nullptr},
    {"platformBlue", "#0091FF", "#0088FF", nullptr, nullptr},
    {"platformBlueInk", "#29A3FF", "#006AC8", nullptr, nullptr},
    {"platformGray", "#98989D", "#8E8E93", nullptr, nullptr},
    {"platformGreen", "#30D158", "#34C759", nullptr, nullptr},
    {"platformGreenInk", "#30D158", "#207A37", nullptr, nullptr},
    {"platformOrange", "#FF9230", "#FF8D28", nullptr, nullptr},
    {"platformOrangeInk", "#FF9230", "#AB5000", nullptr, nullptr},
    {"platformRed", "#FF4245", "#FF383C", nullptr, nullptr},
    {"platformRedInk", "#FF6F71", "#D70004", nullptr, nullptr},
    {"scrim", "#00000080", "#0000004D", "#00000073", "#1A1A1A59"},
    {"segmentActive", "#3E3E46", "#F5F5F6", "#FFFFFF16", "#1A1A1A12"},
    {"success", "#34C759", "#178745", "#62F1C624", "#D4FFF2"},
    {"successInk", "#34C759", "#157A3F", "#62F1C6", "#0C838A"},
    {"text1", "#F2F2F4", "#1A1A1A", "#FFFFFF", "#161616"},
    {"text2", "#A9A9B3", "#47474C", "#A9A9B3", "#47474C"},
    {"text3", "#92929C", "#62676F", "#BDC4CB", "#626971"},
    {"warning", "#FACC15", "#92400E", "#FEEB8724", "#FFF7CF"},
    {"warningInk", "#FACC15", "#92400E", "#FEEB87", "#161616"},
    {"well", "#222226", "#F3F3F3", "#243346", "#F5F7FA"},
}};

// Fills both scheme tables in one pass, so they hold the same token names. With the house columns,
// 11 of the 34 rows are null and 23 tokens remain; with the forma columns all 34 do.
Tokens::Palette buildPalette(const char* name, const char* PaletteRow::*dark, const char* PaletteRow::*light)
{
    Tokens::Palette palette{QString::fromLatin1(name), {}, {}};
    for (const PaletteRow& row : paletteRows) {
        // A skipped token is absent, not an empty string: Theme::hexString then gives none and
        // Theme::color draws the fault pink.
        if (!(row.*dark))
            continue;
        palette.dark.insert(QString::fromLatin1(row.token), QString::fromLatin1(row.*dark));
        palette.light.insert(QString::fromLatin1(row.token), QString::fromLatin1(row.*light));
    }
    return palette;
}

// Same field order as Tokens::Accent, which allAccents fills by position; the fields there are all
// QStrings, so swapped ones would still compile.
struct AccentRow
{
    const char* name;
    const char* brand;
    const char* brandHover;
    const char* brandPressed;
    const char* onBrand;
    const char* darkInk;
    const char* lightInk;
};

// In the order the accent choice breaks its ties by.
constexpr std::array<AccentRow, 6> accentRows{{
    {"blue", "#0477CC", "#006EBE", "#0065B0", "#FFFFFF", "#50A9FF", "#0064AE"},
    {"cyan", "#22C7D7", "#00BDCD", "#00B3C2", "#0B0B0C", "#00BAC9", "#00717A"},
    {"green", "#20C45F", "#00BA56", "#00AF50", "#0B0B0C", "#1BC45E", "#007534"},
    {"orange", "#F17016", "#E66700", "#D86000", "#0B0B0C", "#FD7924", "#A64800"},
    {"pink", "#D90A8F", "#CB0085", "#BD007B", "#FFFFFF", "#FF65B8", "#B90079"},
    {"violet", "#8550F8", "#7D45ED", "#743AE3", "#FFFFFF", "#A88FFF", "#7336E3"},
}};

}

namespace Tokens {

// Function-local statics: built by the first caller, the others wait (C++ guarantees it).
const Palette& formaPalette()
{
    static const Palette palette = buildPalette("forma", &PaletteRow::formaDark, &PaletteRow::formaLight);
    return palette;
}

const Palette& housePalette()
{
    static const Palette palette = buildPalette("house", &PaletteRow::houseDark, &PaletteRow::houseLight);
    return palette;
}

const QList<Palette>& allPalettes()
{
    static const QList<Palette> palettes{formaPalette(), housePalette()};
    return palettes;
}

const QList<Accent>& allAccents()
{
    // The lambda runs once, inside the static's initialiser, so no caller sees a half-filled list.
    static const QList<Accent> accents = [] {
        QList<Accent> list;
        for (const AccentRow& row : accentRows)
            list.append({QString::fromLatin1(row.name), QString::fromLatin1(row.brand),
                         QString::fromLatin1(row.brandHover), QString::fromLatin1(row.brandPressed),
                         QString::fromLatin1(row.onBrand), QString::fromLatin1(row.darkInk),
                         QString::fromLatin1(row.lightInk)});
        return list;
    }();
    return accents;
}

// These indexes follow accentRows: moving a row there makes an accessor return another accent with
// no compile error, and Theme::defaultTheme takes its accent from index 0.
const Accent& blueAccent() { return allAccents()[0]; }
const Accent& cyanAccent() { return allAccents()[1]; }
const Accent& greenAccent() { return allAccents()[2]; }
const Accent& orangeAccent() { return allAccents()[3]; }
const Accent& pinkAccent() { return allAccents()[4]; }
const Accent& violetAccent() { return allAccents()[5]; }

}
