/*
 * Chooses the inks of a focus ring by comparing WCAG luminances. For each side of the band,
 * keylines() returns none, one or two extra colours, depending on whether the band, or else white
 * or near-black, reaches leastContrast there. A side of several colours counts as the whole
 * luminance range between its darkest and lightest, so callers can describe a gradient or picture
 * by its extremes.
 */
#include "DesignKit/Controls/FocusRing.h"

#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Theme/Color.h"

#include <algorithm>

namespace {

const QColor white(Qt::white);
// The near-black the contrast helper reads dark text in.
const QColor nearBlack(0x0B, 0x0B, 0x0C);

double luminanceOf(const QColor& colour)
{
    // name() leaves out the alpha, so a translucent colour has to be flattened with over() first.
    return WCAG::luminance(colour.name()).value_or(0);
}

// The keylines between a band of `band` and `side`, from the band outwards.
QList<QColor> keylines(const QColor& band, const FocusRing::Side& side)
{
    const auto reaches = [&](const QColor& ink) {
        return FocusRing::contrast(ink, side).value_or(FocusRing::leastContrast) >= FocusRing::leastContrast;
    };
    if (side.isEmpty() || reaches(band))
        return {};
    // The side is not empty from here on, so contrast() has a value to dereference.
    const double onWhite = *FocusRing::contrast(white, side);
    const double onBlack = *FocusRing::contrast(nearBlack, side);
    const QColor best = onWhite >= onBlack ? white : nearBlack;
    // Against black to white, both inks lie within the range and score 1, so neither reaches 3 and
    // the pair below is used.
    if (reaches(best))
        return {best};
    // A side both light and dark: the pair, the one that parts better from the band beside it.
    const bool whiteFirst = WCAG::contrast(band.name(), white.name()).value_or(0)
        >= WCAG::contrast(band.name(), nearBlack.name()).value_or(0);
    return whiteFirst ? QList<QColor>{white, nearBlack} : QList<QColor>{nearBlack, white};
}

}

namespace FocusRing {

double Inks::width() const
{
    return bandWidth + keylineWidth * double(inner.size() + outer.size());
}

Inks inks(const QColor& accent, const Ground& ground)
{
    // A clear control shows its surroundings inside the ring too, so both sides get the same
    // keylines.
    const Side& inside = ground.control.isEmpty() ? ground.around : ground.control;
    return {accent, keylines(accent, inside), keylines(accent, ground.around)};
}

std::optional<double> contrast(const QColor& ink, const Side& side)
{
    if (side.isEmpty())
        return std::nullopt;
    // Starts inverted, so the first colour sets both ends.
    double darkest = 1, lightest = 0;
    for (const QColor& colour : side) {
        const double l = luminanceOf(colour);
        darkest = std::min(darkest, l);
        lightest = std::max(lightest, l);
    }
    const double l = luminanceOf(ink);
    // Something on the side may have the ink's own luminance, so the worst case is no contrast at
    // all.
    if (l >= darkest && l <= lightest)
        return 1.0;
    const double nearest = l < darkest ? darkest : lightest;
    return (std::max(l, nearest) + 0.05) / (std::min(l, nearest) + 0.05);
}

QColor over(const QColor& top, const QColor& under)
{
    QColor opaque = Color::mix(under, top, top.alphaF());
    opaque.setAlpha(255);
    return opaque;
}

Side overAnyPicture(const QColor& translucent)
{
    return {over(translucent, Qt::black), over(translucent, Qt::white)};
}

Side anyPicture()
{
    return {Qt::black, Qt::white};
}

}
