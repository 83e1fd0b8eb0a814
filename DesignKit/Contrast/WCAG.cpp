/*
 * Turns hex colours into relative luminances and compares them as contrast ratios, on which the
 * pass check and the choices of ink rest. Unreadable text travels as an empty optional, which the
 * choosing functions count as a ratio of 0.
 */
#include "DesignKit/Contrast/WCAG.h"

#include "DesignKit/Theme/Color.h"

#include <algorithm>
#include <cmath>

namespace {

double linearised(int channel)
{
    // Channel 10 gives 0.0392 and takes the linear branch; channel 11 gives 0.0431 and takes the
    // power one.
    const double c = channel / 255.0;
    // The guidelines' own threshold, 0.03928, rather than sRGB's 0.04045.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::optional<double> relativeLuminance(QStringView text)
{
    const auto rgb = Color::hexChannels(text);
    if (!rgb)
        return std::nullopt;
    return 0.2126 * linearised(rgb->red) + 0.7152 * linearised(rgb->green) + 0.0722 * linearised(rgb->blue);
}

const QString white = QStringLiteral("#FFFFFF");
const QString nearBlack = QStringLiteral("#0B0B0C");

}

namespace WCAG {

std::optional<double> luminance(QStringView colour)
{
    return relativeLuminance(colour);
}

std::optional<double> contrast(QStringView a, QStringView b)
{
    const auto la = relativeLuminance(a);
    const auto lb = relativeLuminance(b);
    if (!la || !lb)
        return std::nullopt;
    return (std::max(*la, *lb) + 0.05) / (std::min(*la, *lb) + 0.05);
}

bool passesAA(QStringView a, QStringView b, bool large)
{
    const auto ratio = contrast(a, b);
    return ratio && *ratio >= (large ? aaLarge : aaText);
}

QString bestOn(QStringView background)
{
    // An unreadable background gives 0 on both sides, a tie, which falls to white.
    const double onWhite = contrast(background, white).value_or(0);
    const double onNearBlack = contrast(background, nearBlack).value_or(0);
    return onWhite >= onNearBlack ? white : nearBlack;
}

QColor quietestReaching(const QColor& ground, const QColor& toward, double ratio)
{
    // The shares run from 0.02 to 0.98 and the first hit wins, so the search starts nearest the
    // ground. The fiftieth mix is toward itself, returned below without being measured.
    for (int step = 1; step < 50; ++step) {
        const QColor ink = Color::mix(ground, toward, step / 50.0);
        if (contrast(ink.name(), ground.name()).value_or(0) >= ratio)
            return ink;
    }
    return toward;
}

}
