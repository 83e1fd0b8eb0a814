/*
 * Works out a badge's colours and size without a widget. badgeColors takes one of two routes: a
 * tone tied to a theme token uses that token's colour with a contrasting ink, and a colour tone
 * borrows the brand colours of the accent with its name. BadgeColors then picks by emphasis, while
 * planBadge measures the text and adds the padding.
 */
#include "DesignKit/Controls/BadgePlan.h"

#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

namespace {

// Indexed by the enum's integer value, so the order must follow DKBadgeTone; a new tone needs its
// name at the same position.
const char* const names[] = {"neutral", "danger", "success", "warning", "blue",
                             "violet",  "pink",   "orange",  "green",   "cyan"};

// The token a token tone takes its colours from; none for the colour tones.
std::optional<QString> toneToken(DKBadgeTone tone)
{
    switch (tone) {
    case DKBadgeTone::neutral:
        return QStringLiteral("text2");
    case DKBadgeTone::danger:
        return QStringLiteral("danger");
    case DKBadgeTone::success:
        return QStringLiteral("success");
    case DKBadgeTone::warning:
        return QStringLiteral("warning");
    // A tone without a case here takes the accent route in badgeColors.
    default:
        return std::nullopt;
    }
}

// White or near-black, whichever reads better on the token's own hex; pink when the scheme's
// table lacks the token.
QColor bestInk(const Theme& theme, const QString& token, bool dark)
{
    const std::optional<QString> background = theme.hexString(token, dark);
    if (!background)
        return Color::faultPink();
    return Color::hex(WCAG::bestOn(*background)).value_or(Color::faultPink());
}

}

namespace BadgeTone {

const QList<DKBadgeTone>& all()
{
    static const QList<DKBadgeTone> tones{DKBadgeTone::neutral, DKBadgeTone::danger, DKBadgeTone::success,
                                          DKBadgeTone::warning, DKBadgeTone::blue,   DKBadgeTone::violet,
                                          DKBadgeTone::pink,    DKBadgeTone::orange, DKBadgeTone::green,
                                          DKBadgeTone::cyan};
    return tones;
}

QString name(DKBadgeTone tone)
{
    return QString::fromLatin1(names[int(tone)]);
}

std::optional<DKBadgeTone> fromName(const QString& name)
{
    // The comparison is case-sensitive: "blue" matches, "Blue" gives none.
    for (DKBadgeTone tone : all())
        if (name == QLatin1String(names[int(tone)]))
            return tone;
    return std::nullopt;
}

}

QColor BadgeColors::background(DKBadgeEmphasis emphasis) const
{
    if (emphasis == DKBadgeEmphasis::bold)
        return fill;
    QColor tint = ink;
    // Scales the ink's own alpha: an opaque ink gives 0.14, one at 0.5 gives 0.07.
    tint.setAlphaF(float(ink.alphaF() * BadgePlan::quietTint));
    return tint;
}

BadgeColors badgeColors(DKBadgeTone tone, const Theme& theme, bool dark)
{
    if (const std::optional<QString> token = toneToken(tone)) {
        const QColor color = theme.color(*token, dark);
        return {color, bestInk(theme, *token, dark), color};
    }
    // The accent named like the tone, on the current palette, without the theme's overrides.
    Theme toneTheme{theme.palette, theme.accent, std::nullopt, std::nullopt};
    // If no accent has the tone's name, the theme's own accent stays in place.
    for (const Tokens::Accent& accent : Tokens::allAccents())
        if (accent.name == BadgeTone::name(tone))
            toneTheme.accent = accent;
    const ThemedColor colors(toneTheme, dark);
    return {colors.brand(), colors.onBrand(), colors.accent()};
}

BadgePlan planBadge(const DKMetrics& metrics, const QString& text)
{
    BadgePlan plan{UIFont(metrics.micro().size, Tokens::FontWeight::medium), {}};
    // Text 30 wide and 14 high gives a capsule of 46 by 18.
    plan.size = QSizeF(plan.font.advance(text) + 2 * BadgePlan::paddingX, plan.font.height() + 2 * BadgePlan::paddingY);
    return plan;
}
