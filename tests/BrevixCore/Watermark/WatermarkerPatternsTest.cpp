/*
 * Checks how the ink colour is chosen from the picture and how a mark is laid across it as a
 * repeat, a lattice or a band. Automatic ink is settled from the brightness under the mark, then
 * the pattern works out its grid or text and is drawn. Grid sizes and band text are tested as
 * plain calculations; the rest is measured from the drawn pixels. Several cases turn the angle to
 * 0 and the shadow off, so that widths can be read straight along the rows.
 */
#include "BrevixCore/Watermark/Watermarker.h"

#include "MarkRenders.h"
#include "support/PictureFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Ink = Watermark::Ink;
using Pattern = Watermark::Pattern;
using Position = Watermark::Position;
using namespace MarkRenders;

Watermark across(Pattern pattern, const QString& text = QStringLiteral("Studio"))
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    mark.isAcross = true;
    mark.pattern = pattern;
    return mark;
}

// Dark everywhere but the bottom-right third of width and height.
Picture darkWithBrightCorner()
{
    QImage image(300, 300, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    // The painter is a temporary and ends with this statement, so painting is finished before the
    // image is read below.
    QPainter(&image).fillRect(QRect(200, 200, 100, 100), Qt::white);
    return Picture::fromQImage(image);
}

TEST(WatermarkerInk, AutomaticInkFollowsTheBrightnessUnderTheMark)
{
    Watermark single = Watermark::starter(Watermark::Kind::text);
    EXPECT_EQ(Watermarker::resolvedInk(single, flat(64, 64, Qt::white)), Ink::dark);
    EXPECT_EQ(Watermarker::resolvedInk(single, flat(64, 64, Qt::black)), Ink::white);
    EXPECT_EQ(Watermarker::resolvedInk(single, flat(64, 64, QColor(0, 0, 0, 0))), Ink::white); // see-through is black
    // Colour hidden under zero alpha doesn't count: clear white is as dark as clear black and gets
    // white ink.
    EXPECT_EQ(Watermarker::resolvedInk(single, flat(64, 64, QColor(255, 255, 255, 0))), Ink::white);
    // These two greys lie on either side of the switch: 150 / 255 still gets dark ink and 135 /
    // 255 already gets white.
    EXPECT_EQ(Watermarker::resolvedInk(single, flat(64, 64, QColor(150, 150, 150))), Ink::dark);  // 0.588
    EXPECT_EQ(Watermarker::resolvedInk(single, flat(64, 64, QColor(135, 135, 135))), Ink::white); // 0.529

    const Picture corner = darkWithBrightCorner();
    // The starter's position is the bottom right, which is exactly the white cell. Moving the mark
    // to the top left changes the ink although the picture is the same.
    EXPECT_EQ(Watermarker::resolvedInk(single, corner), Ink::dark);
    single.position = Position::topLeft;
    EXPECT_EQ(Watermarker::resolvedInk(single, corner), Ink::white);
    single.position = Position::bottomRight;
    single.isAcross = true;
    // Laid across, the mark is judged by the whole picture. One ninth of it is white, a mean of
    // about 0.11, so the bright corner no longer decides.
    EXPECT_EQ(Watermarker::resolvedInk(single, corner), Ink::white); // the whole, mostly dark picture

    single.ink = Ink::dark;
    EXPECT_EQ(Watermarker::resolvedInk(single, flat(64, 64, Qt::black)), Ink::dark); // a set ink stays
    EXPECT_DOUBLE_EQ(Watermarker::cellBrightness(corner, Position::bottomRight).mean, 1.0);
    EXPECT_DOUBLE_EQ(Watermarker::cellBrightness(corner, Position::centre).mean, 0.0);
}

TEST(WatermarkerInk, InkIsDarkOnWhiteAndLightOnBlack)
{
    for (Pattern pattern : {Pattern::repeat, Pattern::lattice, Pattern::band}) {
        Watermark mark = across(pattern);
        mark.shadow = false;
        mark.opacity = 1;
        const Picture white = flat(300, 200, Qt::white), black = flat(300, 200, Qt::black);
        const auto onWhite = Watermarker::draw(mark, white, {});
        const auto onBlack = Watermarker::draw(mark, black, {});
        ASSERT_TRUE(onWhite && onBlack) << int(pattern);
        // Letters and lines cover a small part of the picture, so the mean moves little. The
        // limits just ask that something was drawn, and the brightest pixel shows that the ink is
        // really light.
        EXPECT_LT(meanGrey(*onWhite, QRect(0, 0, 300, 200)), 0.99) << int(pattern);
        EXPECT_GT(meanGrey(*onBlack, QRect(0, 0, 300, 200)), 0.01) << int(pattern);
        EXPECT_GT(brightest(*onBlack, QRect(0, 0, 300, 200)), 0.9) << int(pattern);
    }
}

TEST(WatermarkerPatterns, Grids)
{
    const Watermarker::LatticeGrid lattice = Watermarker::latticeGrid(QSizeF(1000, 800), 2);
    EXPECT_DOUBLE_EQ(lattice.cell, 160);
    // The reach is half the diagonal plus one cell: 640.3 + 160. That makes just over 5 cells,
    // rounded up to 6, and 6 on each side of the middle one gives 13 by 13, or 169 crossings.
    EXPECT_NEAR(lattice.reach, 800.3, 0.05);
    EXPECT_EQ(lattice.k, 6);
    EXPECT_EQ(lattice.crossings(), 169);
    EXPECT_DOUBLE_EQ(Watermarker::latticeGrid(QSizeF(400, 300), 1).cell, 48); // never under 48 px

    const Watermarker::RepeatGrid repeat = Watermarker::repeatGrid(QSizeF(1000, 600), QSizeF(200, 40), 2);
    // Spacing 1 sets the marks edge to edge, so the step equals the 200 px mark. Spacing 2 adds
    // half a mark's width, which gives 300.
    EXPECT_DOUBLE_EQ(repeat.stepAcross, 300);
    EXPECT_EQ(repeat.columns, 9);
    const Watermarker::RepeatGrid touching = Watermarker::repeatGrid(QSizeF(1000, 600), QSizeF(200, 40), 1);
    EXPECT_DOUBLE_EQ(touching.stepAcross, 200);
    EXPECT_DOUBLE_EQ(touching.stepUp, 40);
}

TEST(WatermarkerPatterns, BandText)
{
    // A leading © and a leading four-digit year are dropped with their separators, but never so
    // far that nothing is left: "2024" and "©" stay. Five digits are no year, and a year at the
    // end is kept.
    const struct {
        const char* filled;
        const char* shown;
    } cases[] = {
        {"© Your name", "Your name"}, {"© 2024 · Your name", "Your name"}, {"2024", "2024"},
        {"12345 Main", "12345 Main"}, {"  ©  ", "©"},                    {"Studio 2024", "Studio 2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Watermarker::bandText(QString::fromUtf8(c.filled)), QString::fromUtf8(c.shown)) << c.filled;
}

TEST(WatermarkerPatterns, BandSpansMostOfThePicture)
{
    Watermark band = across(Pattern::band, QStringLiteral("© 2024 · Your name"));
    // A level band makes the width of the changed area the length of the text itself.
    band.angle = 0;
    band.shadow = false;
    const Picture black = flat(1000, 400, Qt::black);
    const QRect text = changedBounds(black, *Watermarker::draw(band, black, {}));
    EXPECT_NEAR(text.width(), 0.85 * 1000 / 1.08, 3); // about 787 px
    EXPECT_NEAR(text.center().x(), 500, 2);
    EXPECT_NEAR(text.center().y(), 200, 2);

    // An image band is half the picture wide.
    QImage red(50, 10, QImage::Format_RGBA8888);
    red.fill(Qt::red);
    Watermark logo = band;
    logo.kind = Watermark::Kind::image;
    logo.image = PictureFixtures::png(red);
    // The band ignores the share of 0.18 for a logo and takes half of 1000 px. The 50 by 10 image
    // then stands 100 px high.
    const QRect image = changedBounds(black, *Watermarker::draw(logo, black, {}));
    EXPECT_NEAR(image.width(), 500, 2);
    EXPECT_NEAR(image.height(), 100, 2);
}

TEST(WatermarkerPatterns, WhatEachPatternDependsOn)
{
    const Picture picture = flat(300, 200, QColor(40, 60, 80));
    const auto render = [&](Watermark mark) { return Watermarker::draw(mark, picture, {}); };
    for (Pattern pattern : {Pattern::repeat, Pattern::lattice, Pattern::band}) {
        Watermark mark = across(pattern);
        Watermark wider = mark;
        wider.widthShare = 0.3;
        // The width share matters to the repeat pattern alone, so the two drawings must be equal
        // for the lattice and the band and must differ for the repeat.
        EXPECT_EQ(*render(mark) == *render(wider), pattern != Pattern::repeat) << int(pattern);

        // Spacing is held to 1…4.
        Watermark tight = mark, loose = mark, one = mark, four = mark;
        tight.spacing = 0.5, one.spacing = 1, loose.spacing = 10, four.spacing = 4;
        EXPECT_EQ(*render(tight), *render(one)) << int(pattern);
        EXPECT_EQ(*render(loose), *render(four)) << int(pattern);
    }

    // A lattice draws its grid without labels when the text fills to nothing; the others draw nothing.
    EXPECT_TRUE(render(across(Pattern::lattice, QStringLiteral("{Lens}"))));
    EXPECT_FALSE(render(across(Pattern::repeat, QStringLiteral("{Lens}"))));
    EXPECT_FALSE(render(across(Pattern::band, QStringLiteral("{Lens}"))));
    Watermark tooNarrow = across(Pattern::repeat);
    // A share of 0.001 makes a mark 0.3 px wide on 300 px. Repeated marks have no minimum width to
    // lift it, so nothing is drawn.
    tooNarrow.widthShare = 0.001;
    EXPECT_FALSE(render(tooNarrow));
}

TEST(WatermarkerPatterns, RepeatMarksHaveNoFloor)
{
    // 5% of 1000 px: 50 px marks, where a single mark would be 120 px.
    Watermark mark = across(Pattern::repeat, QStringLiteral("HH"));
    mark.widthShare = 0.05;
    mark.angle = 0;
    mark.shadow = false;
    // Wide spacing keeps neighbouring marks further apart than the 20 px gap that ends a run
    // below.
    mark.spacing = 4;
    const Picture black = flat(1000, 600, Qt::black);
    const auto marked = Watermarker::draw(mark, black, {});
    ASSERT_TRUE(marked);
    // Along the middle row, lit runs are one mark wide.
    const QImage image = marked->toQImage();
    // The scan goes through all 600 rows and keeps the longest run, since a single row may miss
    // the letters or cut only part of them.
    int longest = 0;
    for (int y = 0; y < 600; ++y) {
        int run = 0, first = -1, last = -1;
        for (int x = 0; x < 1000; ++x) {
            const bool lit = image.pixelColor(x, y).red() > 10;
            if (lit && first < 0)
                first = x;
            if (lit)
                last = x;
            // Dark gaps of up to 20 px are bridged, because the strokes of the two letters have
            // space between them. A longer gap ends the mark, and its width is counted from the
            // first to the last lit pixel. A mark cut off by the right edge has no such gap after
            // it and isn't counted.
            if (!lit && first >= 0 && x - last > 20) {
                run = std::max(run, last - first + 1);
                first = -1;
            }
        }
        longest = std::max(longest, run);
    }
    EXPECT_NEAR(longest, 50, 2);
}

}
