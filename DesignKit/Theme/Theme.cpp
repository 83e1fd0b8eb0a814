/*
 * Looks up palette tokens by scheme and parses hex strings on each call, keeping no resolved
 * colours, so a changed palette or accent shows at the next call. Palette colours go through
 * hexString; the accent's fields are parsed directly.
 */
#include "DesignKit/Theme/Theme.h"

#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

const Theme& Theme::defaultTheme()
{
    static const Theme theme{Tokens::formaPalette(), Tokens::blueAccent(), std::nullopt, std::nullopt};
    return theme;
}

std::optional<QString> Theme::hexString(const QString& token, bool dark) const
{
    const Tokens::ColorTable& table = dark ? palette.dark : palette.light;
    const auto found = table.constFind(token);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

QColor Theme::color(const QString& token, bool dark) const
{
    const auto text = hexString(token, dark);
    return text ? Color::hex(*text).value_or(Color::faultPink()) : Color::faultPink();
}

QColor Theme::brandColor() const
{
    return Color::hex(accent.brand).value_or(Color::faultPink());
}

QColor Theme::brandHoverColor() const
{
    if (const auto hover = Color::hex(accent.brandHover))
        return *hover;
    return brandColor();
}

QColor Theme::brandPressedColor() const
{
    if (const auto pressed = Color::hex(accent.brandPressed))
        return *pressed;
    return brandColor();
}

QColor Theme::onBrandColor(bool dark) const
{
    // An override such as "#FFF" is present but has three characters after the "#", so it does not
    // parse and control falls through to accent.onBrand.
    const std::optional<QString>& override = dark ? onBrandDark : onBrandLight;
    if (override)
        if (const auto colour = Color::hex(*override))
            return *colour;
    return Color::hex(accent.onBrand).value_or(Color::faultPink());
}

QString Theme::accentInkHex(bool dark) const
{
    return dark ? accent.darkInk : accent.lightInk;
}

QColor Theme::accentInk(bool dark) const
{
    return Color::hex(accentInkHex(dark)).value_or(Color::faultPink());
}

// The result refers into `themed`, so it must not outlive the caller's object.
const Tokens::ShadowSpec& Theme::shadow(const Tokens::ThemedShadow& themed, bool dark) const
{
    return dark ? themed.dark : themed.light;
}
