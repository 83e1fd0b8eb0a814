/*
 * Pins down how text, shadows and stock widget palettes come out, mostly by comparison with Qt's
 * own measuring and painting or with the design tokens. Text is checked in three ways: by the face
 * that really loads, by widths measured without painting, and by the pixels left in an image. The
 * tests against Qt's own drawing go through drawnBy, which paints a callback onto a fresh image,
 * so that a reference and a candidate differ only in the call under test. Their tables draw each
 * line twice, because the second drawing may take another path than the first.
 */
#include "DesignKit/Look/Shadow.h"
#include "DesignKit/Look/ShapedLines.h"
#include "DesignKit/Look/ThemePalette.h"
#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <tuple>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QWidget>

using Tokens::FontWeight;

// QFont only repeats what was asked for, and the font matcher replaces a missing face silently.
// QRawFont names the face that was really resolved, so a font that failed to load shows up here.
TEST(UIFont, IsNotoSansInItsRealFaces)
{
    const struct
    {
        FontWeight weight;
        const char* style;
    } faces[] = {{FontWeight::regular, "Regular"}, {FontWeight::medium, "Medium"}, {FontWeight::semibold, "SemiBold"}};
    for (const auto& face : faces) {
        for (const QFont& font : {UIFont(13, face.weight).loadedFont(), UIFont(11.5, face.weight).widgetFont()}) {
            const QRawFont raw = QRawFont::fromFont(font);
            EXPECT_EQ(raw.familyName(), "Noto Sans") << face.style;
            EXPECT_EQ(raw.styleName(), face.style);
        }
    }
}

TEST(UIFont, DigitsHaveEqualAdvancesInEveryWeight)
{
    for (FontWeight weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold}) {
        const UIFont font(13, weight, true);
        const double zero = font.advance("0");
        // Without this, a font that measured nothing would pass every comparison below.
        EXPECT_GT(zero, 0);
        for (char digit = '1'; digit <= '9'; ++digit)
            EXPECT_DOUBLE_EQ(font.advance(QString(QLatin1Char(digit))), zero) << digit << " weight " << int(weight);
        // Whole strings are compared as well, since kerning between digits could break the
        // alignment even where single digits are equally wide.
        EXPECT_DOUBLE_EQ(font.advance("1111"), font.advance("8080"));
    }
}

TEST(UIFont, FractionalSizesMeasureExactly)
{
    const UIFont ui(Tokens::Chrome::ui);
    EXPECT_EQ(ui.pixelSize(), 11.5);
    // The loaded font is larger than the asked size by the magnification, so dividing by it must
    // give back 11.5. With a magnification of 2, for instance, the font would be loaded at 23.
    EXPECT_DOUBLE_EQ(QRawFont::fromFont(ui.loadedFont()).pixelSize() / ui.magnification(), 11.5);
    // Everything measured at 11.5 is half of 23: no rounding to 12 on the way.
    const UIFont twice(23);
    const QString text = "Tessary 0123";
    EXPECT_DOUBLE_EQ(ui.advance(text), twice.advance(text) / 2);
    EXPECT_DOUBLE_EQ(ui.height(), twice.height() / 2);
    // The strict bounds on both sides show that the width has not snapped to that of a whole
    // neighbouring size.
    EXPECT_LT(ui.advance(text), UIFont(12).advance(text));
    EXPECT_GT(ui.advance(text), UIFont(11).advance(text));

    // Whole sizes load as they are; stock widgets get the nearest whole size.
    EXPECT_EQ(UIFont(13).magnification(), 1);
    // 11.5 lies halfway between two whole sizes, and the tie goes up to 12.
    EXPECT_EQ(ui.widgetFont().pixelSize(), 12);
    EXPECT_EQ(UIFont(22.75).pixelSize(), 22.75);
}

TEST(UIFont, DrawsAtTheExactSize)
{
    // Twenty capitals drawn at 11.5 px are as wide as measured: drawn at a rounded 12 px they
    // would be several pixels wider.
    const UIFont font(11.5);
    const QString text(20, QLatin1Char('H'));
    QImage image(256, 32, QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground any pixel with some alpha is ink, which the scan below relies on.
    image.fill(Qt::transparent);
    {
        // The painter has a block of its own so that it is finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        font.draw(painter, QPointF(4, 24), text);
    }
    // The start values are inverted so that the first ink pixel sets both. If nothing is drawn,
    // the width comes to -1 - 256 + 1 = -256 and the lower bound fails.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const double inkWidth = right - left + 1;
    // Antialiasing may spill ink slightly past the advance, while the blank margins beside the
    // first and last letter make it narrower. The window is therefore lopsided: 1 px over, 3 px
    // under.
    EXPECT_LE(inkWidth, font.advance(text) + 1);
    EXPECT_GE(inkWidth, font.advance(text) - 3);
    // Checks that the test can tell the sizes apart. Ink drawn at 12 px, even 3 px short of its
    // own advance, would still be more than 2 px wider than the advance at 11.5 px, which is over
    // the upper bound of 1.
    EXPECT_GT(UIFont(12).advance(text) - font.advance(text), 5);
}

namespace {

// A line drawn on a dark ground, off the pixel grid as a fading block may be.
QImage drawnBy(const std::function<void(QPainter&)>& draw, double ratio)
{
    // The size is in device pixels: 420 by 110 points become 840 by 220 pixels at a ratio of 2, so
    // a callback uses the same coordinates at either ratio.
    QImage image(int(420 * ratio), int(110 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(30, 40, 50));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // With a translucent pen, a glyph painted twice or blended differently changes the pixels. An
    // opaque one could hide that.
    painter.setPen(QColor(255, 255, 255, 200));
    painter.translate(3.25, 0);
    draw(painter);
    return image;
}

} // namespace

TEST(UIFont, ALineDrawnAgainGivesTheSamePixelsAsQtsOwnDrawing)
{
    // Sizes below and above the toolkit's glyph cache (72 px is drawn as outlines), a magnified
    // fractional size, tracking, a bold face, and a second drawing that comes from the kept line.
    const std::tuple<UIFont, QString> lines[] = {
        {UIFont(11), QStringLiteral("SAVED SO FAR · 333 OF 1000")},
        {UIFont(13.5, FontWeight::medium), QStringLiteral("117.36 MB saved · compressing photo-00327.jpg")},
        {UIFont(72, FontWeight::semibold, true, -1.5), QStringLiteral("−52%")},
        {UIFont(17, FontWeight::regular, false, 0.6), QStringLiteral("Ärger ﬁx — 日本 ✓")},
        {UIFont(13), QString()},
    };
    for (const double ratio : {1.0, 2.0}) {
        // The empty text at the end of the table must leave the ground untouched, as Qt does.
        for (const auto& [font, text] : lines) {
            // What the toolkit's own drawText gives for the same line.
            const QImage reference = drawnBy(
                [&](QPainter& p) {
                    p.setFont(font.loadedFont());
                    // The origin moves to the baseline before the scaling. In the other order the
                    // offset (4, 90) would shrink with the text whenever the magnification is
                    // above 1.
                    p.translate(4, 90);
                    p.scale(1.0 / font.magnification(), 1.0 / font.magnification());
                    p.drawText(QPointF(0, 0), text);
                },
                ratio);
            for (int time = 0; time < 2; ++time)
                EXPECT_EQ(drawnBy([&](QPainter& p) { font.draw(p, QPointF(4, 90), text); }, ratio), reference)
                    << text.toStdString() << " at " << ratio << "x, drawing " << time;
        }
    }
    // Off the window's thread each line is shaped where it is drawn, with the same result.
    const UIFont font(13.5);
    const QString text = QStringLiteral("off the window's thread");
    // This thread draws first, so the worker draws a line that has already been drawn elsewhere.
    const QImage here = drawnBy([&](QPainter& p) { font.draw(p, QPointF(4, 90), text); }, 1);
    QImage there;
    std::thread worker([&] { there = drawnBy([&](QPainter& p) { font.draw(p, QPointF(4, 90), text); }, 1); });
    // Only the worker writes the image, and it is read after the join, so no lock is needed.
    worker.join();
    EXPECT_EQ(there, here);
}

TEST(ShapedLines, ACentredLineGivesTheSamePixelsAsQtsOwnDrawing)
{
    // Chips of several sizes on fractional rectangles, and one too narrow and too low for its
    // text (clipped to it, as the toolkit does).
    const std::tuple<QFont, QRectF, QString> chips[] = {
        {UIFont(11, FontWeight::semibold).loadedFont(), QRectF(10.5, 20.25, 44.7, 18), QStringLiteral("−52%")},
        {UIFont(13).loadedFont(), QRectF(60, 12.6, 140.2, 22.3), QStringLiteral("Saving… 3 of 4")},
        {UIFont(11).loadedFont(), QRectF(220.3, 30, 30, 6), QStringLiteral("far too long for it")},
        {UIFont(17, FontWeight::medium, false, 0.6).loadedFont(), QRectF(8, 60.5, 300, 40), QStringLiteral("Ärger ﬁx")},
    };
    for (const double ratio : {1.0, 2.0}) {
        for (const auto& [font, rect, text] : chips) {
            const QImage reference = drawnBy(
                [&](QPainter& p) {
                    p.setFont(font);
                    p.drawText(rect, Qt::AlignCenter, text);
                },
                ratio);
            for (int time = 0; time < 2; ++time)
                EXPECT_EQ(drawnBy(
                              [&](QPainter& p) {
                                  // drawCentred is given no font and has to take it from the
                                  // painter, just as drawText does for the reference.
                                  p.setFont(font);
                                  ShapedLines::drawCentred(p, rect, text);
                              },
                              ratio),
                          reference)
                    << text.toStdString() << " at " << ratio << "x, drawing " << time;
        }
    }
}

TEST(UIFont, TrackingIsAbsoluteLetterSpacing)
{
    const UIFont display(Tokens::Content::display);
    EXPECT_EQ(display.loadedFont().letterSpacingType(), QFont::AbsoluteSpacing);
    // QFont keeps letter spacing in steps of 1/64 px, so -0.8 can't be held exactly. The nearest
    // step is -51/64, about -0.797.
    EXPECT_NEAR(display.widgetFont().letterSpacing(), -0.8, 1.0 / 64);
    EXPECT_EQ(display.loadedFont().weight(), QFont::DemiBold);
    const QString text = "Tessary";
    for (double size : {20.0, 11.5}) {
        const double plain = UIFont(size).advance(text);
        const double tracked = UIFont(size, FontWeight::regular, false, 1).advance(text);
        // A tracking of 1 adds one pixel for each character, the last included: 7 for "Tessary".
        // The 11.5 case shows that the magnification does not scale the tracking.
        EXPECT_NEAR(tracked - plain, text.size(), 0.02) << size;
    }
}

TEST(UIFont, UnusableSizesStayDrawable)
{
    // A size that is not a number falls back to 13. Other sizes are clamped to the range 1 to 512,
    // and a tracking that is not a number becomes 0.
    EXPECT_EQ(UIFont(std::nan("")).pixelSize(), 13);
    EXPECT_EQ(UIFont(-4).pixelSize(), 1);
    EXPECT_EQ(UIFont(1e12).pixelSize(), 512);
    EXPECT_EQ(UIFont(13, FontWeight::regular, false, std::nan("")).loadedFont().letterSpacing(), 0);
}

TEST(Shadow, TokenShadowsAsQtDrawsThem)
{
    const auto& e2 = Tokens::e2Shadow.light;
    EXPECT_EQ(Shadow::color(e2).red(), 28);
    EXPECT_EQ(Shadow::color(e2).green(), 26);
    EXPECT_EQ(Shadow::color(e2).blue(), 23);
    EXPECT_NEAR(Shadow::color(e2).alphaF(), 0.08, 1e-3);
    EXPECT_EQ(Shadow::blurRadius(e2), 6);
    EXPECT_EQ(Shadow::offset(e2), QPointF(0, 4));

    QWidget card;
    auto* effect = Shadow::apply(&card, Tokens::e1Shadow.dark);
    // A second call must reuse the effect already on the widget. QWidget deletes its old effect
    // when given a new one, which would leave the pointer from the first call dangling.
    EXPECT_EQ(Shadow::apply(&card, Tokens::e2Shadow.dark), effect);
    EXPECT_EQ(effect->blurRadius(), 6);
    EXPECT_NEAR(effect->color().alphaF(), 0.5, 1e-3);
}

TEST(ThemePalette, StockWidgetsTakeTheThemesColours)
{
    const Theme& theme = Theme::defaultTheme();
    const QPalette dark = ThemePalette::make(theme, ColorScheme::dark);
    EXPECT_EQ(dark.color(QPalette::Window), theme.color("canvas", true));
    EXPECT_EQ(dark.color(QPalette::WindowText), theme.color("text1", true));
    EXPECT_EQ(dark.color(QPalette::Base), theme.color("well", true));
    // The highlight and the text on it change together with the scheme: a light blue under
    // near-black here, a deep blue under white in the light palette below.
    EXPECT_EQ(dark.color(QPalette::Highlight), *Color::hex(u"#50A9FF"));
    EXPECT_EQ(dark.color(QPalette::HighlightedText), *Color::hex(u"#0B0B0C"));

    const QPalette light = ThemePalette::make(theme, ColorScheme::light);
    EXPECT_EQ(light.color(QPalette::Window), *Color::hex(u"#EBEBEB"));
    EXPECT_EQ(light.color(QPalette::Text), *Color::hex(u"#1A1A1A"));
    EXPECT_EQ(light.color(QPalette::Highlight), *Color::hex(u"#0064AE"));
    EXPECT_EQ(light.color(QPalette::HighlightedText), *Color::hex(u"#FFFFFF"));
    // Disabled text has a colour of its own, #62676F, instead of the #1A1A1A of active text.
    EXPECT_EQ(light.color(QPalette::Disabled, QPalette::Text), *Color::hex(u"#62676F"));
}
