// The value types of the design tokens: palettes of named hex colours, accents, text styles and
// elevation shadows. All compare field by field. Colours stay hex strings until a view resolves
// them (Color::hex), so tables and stored preferences can be compared without parsing.
#pragma once

#include <QHash>
#include <QString>

namespace Tokens {

// Token name -> hex string ("#RRGGBB" or "#RRGGBBAA"); names are case-sensitive.
using ColorTable = QHash<QString, QString>;

struct Palette
{
    QString name;
    ColorTable dark;
    ColorTable light;

    bool operator==(const Palette&) const = default;
};

struct Accent
{
    QString name;
    QString brand;        // fills accent-coloured surfaces
    QString brandHover;
    QString brandPressed;
    QString onBrand;      // ink drawn on those fills
    QString darkInk;      // the accent as ink on the dark scheme
    QString lightInk;     // ... and on the light scheme

    bool operator==(const Accent&) const = default;
};

enum class FontWeight { regular, medium, semibold };

struct TextStyle
{
    double size = 0;        // points (= device-independent pixels)
    double lineHeight = 0;
    FontWeight weight = FontWeight::regular;
    double tracking = 0;    // points of extra space between letters, may be negative
    bool tabular = false;   // figures: drawn with digits of equal width

    bool operator==(const TextStyle&) const = default;
};

struct ShadowSpec
{
    double x = 0;
    double y = 0;
    double blur = 0;
    double r = 0; // 0...255
    double g = 0;
    double b = 0;
    double a = 0; // opacity 0...1

    bool operator==(const ShadowSpec&) const = default;
};

struct ThemedShadow
{
    ShadowSpec light;
    ShadowSpec dark;

    bool operator==(const ThemedShadow&) const = default;
};

}
