// A theme: a palette and an accent, with optional onBrand overrides per scheme. Views combine it
// with the scheme being drawn (ThemedColor) and ask for colours by token name.
//
// Nothing here fails: a token the palette lacks or a stored string that does not parse is
// drawn in Color::faultPink(), with the fallbacks noted below for the accent's colours.
// Pure functions of their inputs; any thread.
#pragma once

#include "DesignKit/Tokens/TokenTypes.h"

#include <QColor>
#include <QString>

#include <optional>

struct Theme
{
    Tokens::Palette palette;
    Tokens::Accent accent;
    std::optional<QString> onBrandDark;  // replaces accent.onBrand in the dark scheme
    std::optional<QString> onBrandLight; // ... in the light scheme

    bool operator==(const Theme&) const = default;

    // "forma" with the blue accent and no overrides; built once.
    static const Theme& defaultTheme();

    // The token's colour from the scheme's own table only: no other scheme, no other palette.
    QColor color(const QString& token, bool dark) const;
    // The stored hex string itself, none when the scheme's table lacks the token.
    std::optional<QString> hexString(const QString& token, bool dark) const;

    QColor brandColor() const;
    QColor brandHoverColor() const;   // else brand, else pink
    QColor brandPressedColor() const; // else brand, else pink
    // The scheme's override when present and readable, else accent.onBrand, else pink.
    QColor onBrandColor(bool dark) const;
    // darkInk or lightInk by scheme, else pink; the other scheme's ink is never tried.
    QColor accentInk(bool dark) const;
    QString accentInkHex(bool dark) const;
    const Tokens::ShadowSpec& shadow(const Tokens::ThemedShadow& themed, bool dark) const;
};

// A theme as drawn in one scheme.
struct ThemedColor
{
    Theme theme;
    bool isDark = true;

    ThemedColor(Theme theme, bool dark) : theme(std::move(theme)), isDark(dark) {}

    QColor operator()(const QString& token) const { return theme.color(token, isDark); }
    QColor brand() const { return theme.brandColor(); }
    QColor brandHover() const { return theme.brandHoverColor(); }
    QColor brandPressed() const { return theme.brandPressedColor(); }
    QColor onBrand() const { return theme.onBrandColor(isDark); }
    QColor accent() const { return theme.accentInk(isDark); }
    const Tokens::ShadowSpec& shadow(const Tokens::ThemedShadow& s) const { return theme.shadow(s, isDark); }
};
