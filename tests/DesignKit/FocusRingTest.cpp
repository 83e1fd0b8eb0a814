#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRing.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Tokens/Tokens.h"
#include "DesignKit/Theme/Theme.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor white(Qt::white);
const QColor nearBlack(0x0B, 0x0B, 0x0C);

double ratio(const QColor& a, const QColor& b)
{
    return WCAG::contrast(a.name(), b.name()).value_or(0);
}

// What the ring's outermost and innermost colours are, against the sides they touch.
QColor outermost(const FocusRing::Inks& inks) { return inks.outer.isEmpty() ? inks.band : inks.outer.last(); }
QColor innermost(const FocusRing::Inks& inks) { return inks.inner.isEmpty() ? inks.band : inks.inner.last(); }

struct Case
{
    const char* name;
    QColor accent;
    FocusRing::Ground ground;
    QList<QColor> inner;
    QList<QColor> outer;
};

TEST(FocusRing, AKeylineComesOnlyWhereTheBandWouldNotShowAndStandsOutThere)
{
    const QColor blueDark(0x50, 0xA9, 0xFF), blueLight(0x00, 0x64, 0xAE);
    const QColor confirmGreen(0x34, 0xC7, 0x59), switchGreen(0x26, 0xA2, 0x69), offTrack(0x52, 0x52, 0x5C);
    const QColor pinkDark(0xFF, 0x65, 0xB8), brandBlue(0x04, 0x77, 0xCC);
    const QColor panelDark(0x2C, 0x2C, 0x31);
    const FocusRing::Side overPicture = FocusRing::overAnyPicture(QColor::fromRgbF(0, 0, 0, 0.55f));
    const Case cases[] = {
        {"a clear control on a surface", blueDark, {}, {}, {}},
        {"a clear control on a named surface", blueLight, {{}, {white}}, {}, {}},
        {"Apply's green, dark", blueDark, {{confirmGreen}, {}}, {nearBlack}, {}},
        {"Apply's green, light", blueLight, {{confirmGreen}, {}}, {nearBlack}, {}},
        {"a switch on", blueLight, {{switchGreen}, {}}, {nearBlack}, {}},
        {"a switch off, blue", blueDark, {{offTrack}, {}}, {}, {}}, // 3.1 : 1 already
        {"a switch off, pink", pinkDark, {{offTrack}, {}}, {white}, {}},
        {"the brand's fill", blueDark, {{brandBlue}, {panelDark}}, {white}, {}},
        {"a floating bar over a picture", blueDark, {{}, overPicture}, {white}, {white}},
        {"Apply on a floating bar", blueDark, {{confirmGreen}, overPicture}, {nearBlack}, {white}},
        {"a picture", blueDark, {FocusRing::anyPicture(), {}}, {nearBlack, white}, {}},
        {"a picture, light ink", blueLight, {FocusRing::anyPicture(), {}}, {white, nearBlack}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FocusRing::Inks inks = FocusRing::inks(c.accent, c.ground);
        EXPECT_EQ(inks.band, c.accent);
        EXPECT_EQ(inks.inner, c.inner);
        EXPECT_EQ(inks.outer, c.outer);
        EXPECT_DOUBLE_EQ(inks.width(), FocusRing::bandWidth + FocusRing::keylineWidth * (c.inner.size() + c.outer.size()));
        // Each side sees 3 : 1 in what touches it; a picture, in one of the pair next to it.
        const FocusRing::Side& inside = c.ground.control.isEmpty() ? c.ground.around : c.ground.control;
        if (inks.inner.size() == 2) {
            for (const QColor& shown : {QColor(Qt::black), QColor(Qt::white), QColor(0x77, 0x77, 0x77)})
                EXPECT_GT(std::max(ratio(inks.inner[0], shown), ratio(inks.inner[1], shown)), 4.4);
        } else if (!inside.isEmpty()) {
            EXPECT_GE(*FocusRing::contrast(innermost(inks), inside), FocusRing::leastContrast);
        }
        if (!c.ground.around.isEmpty())
            EXPECT_GE(*FocusRing::contrast(outermost(inks), c.ground.around), FocusRing::leastContrast);
    }
}

TEST(FocusRing, ASideOfSeveralColoursSpansTheLuminancesBetweenThem)
{
    const FocusRing::Side range{QColor(0x20, 0x20, 0x20), QColor(0x90, 0x90, 0x90)};
    EXPECT_DOUBLE_EQ(*FocusRing::contrast(QColor(0x60, 0x60, 0x60), range), 1.0);
    EXPECT_NEAR(*FocusRing::contrast(white, range), ratio(white, QColor(0x90, 0x90, 0x90)), 1e-9);
    EXPECT_NEAR(*FocusRing::contrast(nearBlack, range), ratio(nearBlack, QColor(0x20, 0x20, 0x20)), 1e-9);
    EXPECT_FALSE(FocusRing::contrast(white, {}));
    // Black at half over white is a mid grey; over black, black.
    const QColor grey = FocusRing::over(QColor::fromRgbF(0, 0, 0, 0.5f), white);
    EXPECT_NEAR(grey.red(), 128, 1);
    EXPECT_EQ(grey.alpha(), 255);
    EXPECT_EQ(FocusRing::overAnyPicture(QColor::fromRgbF(0, 0, 0, 0.5f)).first(), QColor(Qt::black));
}

// The premise of an empty side: every accent's ink reads at 3 : 1 on every surface of the design
// kit's palettes, in its own scheme.
TEST(FocusRing, EveryAccentsInkReadsOnEverySurfaceOfThePalettes)
{
    const QStringList surfaces{"canvas", "well", "panel", "card", "header", "lift", "segmentActive"};
    for (const Tokens::Palette& palette : Tokens::allPalettes())
        for (const Tokens::Accent& accent : Tokens::allAccents())
            for (const bool dark : {true, false}) {
                const Theme theme{palette, accent, std::nullopt, std::nullopt};
                for (const QString& surface : surfaces) {
                    const QColor ground = theme.color(surface, dark);
                    if (ground.alpha() < 255)
                        continue; // a tint over another surface, which the others cover
                    SCOPED_TRACE((palette.name + " " + accent.name + " " + surface + (dark ? " dark" : " light")).toStdString());
                    EXPECT_GE(ratio(theme.accentInk(dark), ground), FocusRing::leastContrast);
                }
            }
}

// Drawn: across the ring's edge, from around the control inwards, the keyline outside, the band,
// the keyline inside, then the control; no seam of what lies under the ring between them.
TEST(FocusRing, TheRingIsLaidFromItsEdgeInwardsWithoutASeam)
{
    const QColor accent(0x50, 0xA9, 0xFF), fill(0x34, 0xC7, 0x59), around(0x60, 0x60, 0x60);
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(around);
    QPainter painter(&image);
    const QRectF box(2, 2, 36, 16);
    ControlPaint::fillRounded(painter, box, 4, fill);
    ControlPaint::focusRing(painter, box, 4, accent, {{fill}, {around}});
    painter.end();
    // Along the middle row, from the left edge of the box: in device pixels, 3 keyline, 4 band,
    // 3 keyline.
    const int y = 20, x0 = 4;
    EXPECT_EQ(image.pixelColor(x0 + 1, y), white);
    EXPECT_EQ(image.pixelColor(x0 + 5, y), accent);
    EXPECT_EQ(image.pixelColor(x0 + 8, y), nearBlack);
    EXPECT_EQ(image.pixelColor(x0 + 12, y), fill);
    for (int x = x0; x < x0 + 10; ++x)
        EXPECT_NE(image.pixelColor(x, y), around) << x;
}

}
