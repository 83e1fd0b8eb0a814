// The words of the interface against what they are drawn on, in both schemes: every text token on
// every surface token that carries text, and the white ink of the bars over pictures on the bar
// surface over the lightest, the darkest and a mid-grey picture. A pair below its floor fails
// with its ratio.

#include "BrevixUI/Look/BarSurface.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Controls/FocusRing.h"
#include "DesignKit/Tokens/Tokens.h"
#include "DesignKit/Environment/EnvironmentValues.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

// `top` laid over the opaque `below`, as the screen shows it.
QColor over(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

double ratio(const QColor& ink, const QColor& surface)
{
    const QColor opaqueSurface = over(surface, QColor(Qt::black));
    return WCAG::contrast(over(ink, opaqueSurface).name(), opaqueSurface.name()).value_or(0);
}

// Every surface that words are drawn on. "lift" (the help popover and the menus' raised rows)
// carries only the first ink: the second reads 4.0 : 1 on it in the dark scheme, so nothing
// draws it there.
const QStringList surfaces{"canvas", "card", "panel", "header", "well", "controlRest", "rowLift", "fieldSurface"};

}

TEST(ContrastPairs, TextTokensReadOnEverySurfaceToken)
{
    // Body and secondary words need 4.5 : 1; the third ink (hints, counts, placeholders beside
    // words that say the same) 3 : 1.
    const struct
    {
        const char* text;
        double floor;
    } inks[] = {{"text1", WCAG::aaText}, {"text2", WCAG::aaText}, {"text3", WCAG::aaLarge}};
    MemoryDefaultsStore store;
    const Theme theme = BrevixTokens::theme(std::nullopt, store, std::nullopt);
    for (bool dark : {true, false})
        for (const auto& ink : inks)
            for (const QString& surface : surfaces + (ink.text == QLatin1String("text1") ? QStringList{"lift"} : QStringList{})) {
                const double measured = ratio(theme.color(ink.text, dark), theme.color(surface, dark));
                EXPECT_GE(measured, ink.floor) << ink.text << " on " << surface.toStdString()
                                               << (dark ? " (dark)" : " (light)") << ": " << measured;
            }
}

TEST(ContrastPairs, BarInkOverAnyPictureKeepsThreeToOne)
{
    // The white words and glyphs of the view switch and the crop shapes row, at their weakest
    // (0.69 for a word not chosen), on the bar surface over black, mid grey and white pictures.
    MemoryDefaultsStore store;
    for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light})
        for (bool reduce : {false, true})
            for (const QColor picture : {QColor(Qt::black), QColor(128, 128, 128), QColor(Qt::white)}) {
                EnvironmentValues env;
                env.designKitTheme = BrevixTokens::theme(std::nullopt, store, std::nullopt);
                env.colorScheme = scheme;
                env.reduceTransparency = reduce;
                const QColor bar = over(BarSurface::fill(env), picture);
                for (double opacity : {0.69, 0.851, 1.0}) {
                    QColor ink(Qt::white);
                    ink.setAlphaF(float(opacity));
                    const double measured = ratio(ink, bar);
                    EXPECT_GE(measured, WCAG::aaLarge)
                        << "white at " << opacity << (scheme == ColorScheme::dark ? " dark" : " light")
                        << (reduce ? " reduced" : "") << " over " << picture.name().toStdString() << ": " << measured;
                }
            }
}

// Every focus ring against both its sides, for every accent in both schemes: on the surfaces
// the accent's ink alone (what a ring with no ground named counts on), and on the fills the
// accent does not part from (Apply's green, a switch's tracks, the brand's fill, a check box)
// and on a floating bar over any picture, what touches each side at 3 : 1 or more.
TEST(ContrastPairs, TheFocusRingStandsOutAgainstWhatItRingsAndWhatLiesAroundIt)
{
    const QStringList grounds = surfaces + QStringList{"lift", "photoMat"};
    MemoryDefaultsStore store;
    for (const Tokens::Accent& accent : Tokens::allAccents())
        for (const bool dark : {true, false}) {
            const Theme theme = BrevixTokens::theme(accent, store, std::nullopt);
            const ThemedColor colours(theme, dark);
            const QColor ink = colours.accent();
            const std::string where = accent.name.toStdString() + (dark ? " dark" : " light");
            for (const QString& surface : grounds)
                EXPECT_GE(ratio(ink, colours(surface)), FocusRing::leastContrast) << where << " on " << surface.toStdString();

            const QColor fills[] = {BrevixTokens::controlOn(), BrevixTokens::successGreen(), colours("fieldBorder"),
                                    colours.brand(), colours.brandPressed(), ink};
            EnvironmentValues env;
            env.designKitTheme = theme;
            const FocusRing::Side overPictures[] = {FocusRing::overAnyPicture(colours("onMedia")),
                                                    FocusRing::overAnyPicture(BarSurface::fill(env))};
            for (const QColor& fill : fills) {
                QList<FocusRing::Side> arounds;
                for (const QString& surface : grounds)
                    arounds.append({colours(surface)});
                arounds.append(overPictures[0]);
                arounds.append(overPictures[1]);
                for (const FocusRing::Side& around : arounds) {
                    const FocusRing::Inks inks = FocusRing::inks(ink, {{fill}, around});
                    const QColor inner = inks.inner.isEmpty() ? inks.band : inks.inner.last();
                    const QColor outer = inks.outer.isEmpty() ? inks.band : inks.outer.last();
                    EXPECT_GE(*FocusRing::contrast(inner, {fill}), FocusRing::leastContrast)
                        << where << " inside, on " << fill.name().toStdString();
                    EXPECT_GE(*FocusRing::contrast(outer, around), FocusRing::leastContrast)
                        << where << " outside, around " << fill.name().toStdString() << " on "
                        << around.first().name().toStdString();
                }
            }
        }
}
