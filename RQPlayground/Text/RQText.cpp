/*
 * Maps text roles, weights and interface scales to numbers, Qt weights and raw strings, and
 * combines them into a complete font. Reading a raw string back tries the entries of allWeights()
 * or allScales(), so an enumerator needs both its switch cases and its place in that list.
 * RQTextModifier multiplies size by scale and rounds only when it makes the font; RQShadowModifier
 * picks the opacity for the scheme.
 */
#include "RQPlayground/Text/RQText.h"

#include "DesignKit/Look/UIFont.h"

#include <algorithm>
#include <cmath>

namespace RQText {

double pointSize(RQTextRole role)
{
    switch (role) {
    case RQTextRole::display:
        return 28;
    case RQTextRole::title:
        return 22;
    case RQTextRole::heading:
        return 15;
    case RQTextRole::body:
    case RQTextRole::label:
        return 13;
    case RQTextRole::caption:
        return 11;
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new role has no case.
    return 13;
}

RQFontWeight defaultWeight(RQTextRole role)
{
    switch (role) {
    case RQTextRole::display:
    case RQTextRole::title:
        return RQFontWeight::bold;
    case RQTextRole::heading:
    case RQTextRole::label:
        return RQFontWeight::semibold;
    case RQTextRole::body:
    case RQTextRole::caption:
        // Leaves the switch for the regular weight below.
        break;
    }
    return RQFontWeight::regular;
}

const QList<RQTextRole>& allRoles()
{
    static const QList<RQTextRole> list{RQTextRole::display, RQTextRole::title, RQTextRole::heading,
                                        RQTextRole::body,    RQTextRole::label, RQTextRole::caption};
    return list;
}

QString rawValue(RQFontWeight weight)
{
    switch (weight) {
    case RQFontWeight::regular:
        return QStringLiteral("regular");
    case RQFontWeight::medium:
        return QStringLiteral("medium");
    case RQFontWeight::semibold:
        return QStringLiteral("semibold");
    case RQFontWeight::bold:
        return QStringLiteral("bold");
    }
    // A null string for a value outside the enumerators.
    return {};
}

std::optional<RQFontWeight> weightFromRawValue(const QString& raw)
{
    // The comparison is exact, so "Bold" gives no weight.
    for (RQFontWeight weight : allWeights())
        if (rawValue(weight) == raw)
            return weight;
    return std::nullopt;
}

const QList<RQFontWeight>& allWeights()
{
    static const QList<RQFontWeight> list{RQFontWeight::regular, RQFontWeight::medium, RQFontWeight::semibold,
                                          RQFontWeight::bold};
    return list;
}

QFont::Weight fontWeight(RQFontWeight weight)
{
    switch (weight) {
    case RQFontWeight::regular:
        return QFont::Normal;
    case RQFontWeight::medium:
        return QFont::Medium;
    case RQFontWeight::semibold:
        return QFont::DemiBold;
    case RQFontWeight::bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

QString rawValue(RQUIScale scale)
{
    switch (scale) {
    case RQUIScale::standard:
        return QStringLiteral("default");
    case RQUIScale::large:
        return QStringLiteral("large");
    case RQUIScale::larger:
        return QStringLiteral("larger");
    }
    return {};
}

std::optional<RQUIScale> scaleFromRawValue(const QString& raw)
{
    // Goes by the raw strings, not the enumerator names: "default" gives the standard scale, while
    // "standard" gives nothing.
    for (RQUIScale scale : allScales())
        if (rawValue(scale) == raw)
            return scale;
    return std::nullopt;
}

const QList<RQUIScale>& allScales()
{
    static const QList<RQUIScale> list{RQUIScale::standard, RQUIScale::large, RQUIScale::larger};
    return list;
}

double factor(RQUIScale scale)
{
    switch (scale) {
    case RQUIScale::standard:
        // The standard scale takes the 1.0 after the switch.
        break;
    case RQUIScale::large:
        return 1.1;
    case RQUIScale::larger:
        return 1.2;
    }
    return 1.0;
}

}

double RQTextModifier::size() const
{
    // Not rounded: a body text at the larger scale is 13 * 1.2 = 15.6.
    return RQText::pointSize(role) * RQText::factor(scale);
}

RQFontWeight RQTextModifier::resolvedWeight() const
{
    // An explicit regular still wins over a bold role, because the optional tells "regular" from
    // "not given".
    return weight.value_or(RQText::defaultWeight(role));
}

QFont RQTextModifier::font() const
{
    QFont font{QString::fromLatin1(UIFont::family)};
    // Rounded to the nearest whole pixel: 15.6 becomes 16, 12.1 (a caption at the large scale)
    // becomes 12. QFont does not accept a pixel size of 0 or less, hence the floor of 1.
    font.setPixelSize(std::max(1, int(std::lround(size()))));
    font.setWeight(RQText::fontWeight(resolvedWeight()));
    // Every attribute set explicitly: a widget's font takes unset ones from its parent's.
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    font.setCapitalization(QFont::MixedCase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    font.setWordSpacing(0);
    font.setStretch(QFont::Unstretched);
    font.setKerning(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QColor RQShadowModifier::color() const
{
    // Any scheme other than dark takes the light opacity. A token with 0.08 and 0.5 gives black at
    // 0.08 in light and 0.5 in dark.
    const double alpha = scheme == ColorScheme::dark ? spec.darkAlpha : spec.lightAlpha;
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}
