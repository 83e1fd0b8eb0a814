/*
 * Builds a palette in layers: Qt derives a full set of colours from two tokens, the tokens then
 * replace the roles that matter, and the disabled group is adjusted last. The tokens are looked up
 * for the one scheme passed in, so a change of scheme needs a new palette.
 */
#include "DesignKit/Look/ThemePalette.h"

#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Theme/Color.h"

namespace ThemePalette {

QPalette make(const Theme& theme, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    auto token = [&](const char* name) { return theme.color(QString::fromLatin1(name), dark); };

    const QColor canvas = token("canvas");
    const QColor text = token("text1");
    const QColor muted = token("text3");
    const QColor accent = theme.accentInk(dark);
    // Selected text takes whichever of white and near-black reads better on the accent.
    const QColor onAccent = Color::hex(WCAG::bestOn(theme.accentInkHex(dark))).value_or(Qt::white);

    // Starting from button and window lets Qt derive the bevel shades Fusion draws with.
    QPalette p(token("lift"), canvas);
    // The constructor has already picked text and base colours of its own; these calls replace
    // them, while bevel roles such as Light and Dark stay as derived.
    p.setColor(QPalette::Window, canvas);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, token("well"));
    p.setColor(QPalette::AlternateBase, token("panel"));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, token("dangerInk"));
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::ToolTipBase, token("panel"));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, onAccent);
    p.setColor(QPalette::Link, accent);
    p.setColor(QPalette::LinkVisited, accent);
    // Setting a role without a group writes it to all groups, so the disabled colours must come
    // after the calls above or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, muted);
    p.setColor(QPalette::Disabled, QPalette::Highlight, token("fieldBorder"));
    return p;
}

}
