/*
 * Checks where a single mark lands on a picture and which pixels it changes. Placement gives the
 * centre of the mark for each of nine positions; drawing gives a marked copy, or nothing when
 * there is nothing to show. Most tests draw on a flat picture and compare the result with it, so
 * the bounds of the changed pixels stand for the mark's box. Turning, minimum width, shadow, pixel
 * formats, logos and drawing on several threads are each covered on their own.
 */
#include "BrevixCore/Watermark/Watermarker.h"

#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"
#include "MarkRenders.h"

#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

namespace {

using Kind = Watermark::Kind;
using Position = Watermark::Position;
using namespace MarkRenders;

// The text starter is empty and would draw nothing, so text is always set. The letter H has
// upright strokes at its outer edges, which brings the bounds of the ink close to the box.
Watermark drawnTextMark(const QString& text = QStringLiteral("HHHH"))
{
    Watermark mark = Watermark::starter(Kind::text);
    mark.text = text;
    return mark;
}

TEST(WatermarkerDraw, BoxOnALargePicture)
{
    const Picture picture = flat(4000, 3000, Qt::gray);
    Watermark mark = drawnTextMark(QStringLiteral("© Studio"));
    const auto upright = Watermarker::placements(mark, picture, {});
    ASSERT_EQ(upright.size(), 9u);
    // 720 px wide, its box's right edge at 3895 and bottom edge at 2895 (105 px margin).
    const QPointF centre = upright.at(Position::bottomRight);
    // The height depends on the font, so it is worked out from the placement: the centre lies half
    // a height above the box's bottom edge at 2895.
    const double height = 2 * (2895 - centre.y());
    EXPECT_NEAR(centre.x() + 360, 3895, 1e-6);
    EXPECT_GT(height, 20);
    // The width is 0.18 of 4000 px and the margin 0.035 of the shorter side, 3000 px. Half the
    // width, 360, separates the centre from the box's left edge.
    EXPECT_NEAR(upright.at(Position::topLeft).x(), 105 + 360, 1e-6);
    EXPECT_NEAR(upright.at(Position::centre).x(), 2000, 1e-6);

    // On its end at a quarter turn either way; half and whole turns keep the box.
    for (int turn : {90, -90, 270, 450}) {
        mark.turn = turn;
        // A quarter turn swaps the sides, so the 360 px half width now runs downwards and half the
        // old height runs across. The box, not the unturned text, keeps the margin.
        const QPointF turned = Watermarker::placements(mark, picture, {}).at(Position::bottomRight);
        EXPECT_NEAR(turned.y() + 360, 2895, 1e-6) << turn;
        EXPECT_NEAR(turned.x() + height / 2, 3895, 1e-6) << turn;
    }
    for (int turn : {180, -180, 360}) {
        mark.turn = turn;
        EXPECT_NEAR(Watermarker::placements(mark, picture, {}).at(Position::bottomRight).x(), centre.x(), 1e-6) << turn;
    }
}

TEST(WatermarkerDraw, MarkWidthHasAFloor)
{
    // The floor is 120 px or half the picture's width, whichever is less. At 1000 px a share of
    // 0.05 asks for 50 and gets 120; at 200 px a share of 0.3 asks for 60 and gets 100; 0.6 asks
    // for 120 and keeps it.
    const struct {
        int pictureWidth;
        double share;
        double width;
    } cases[] = {{1000, 0.05, 120}, {1000, 0.18, 180}, {200, 0.5, 100}, {200, 0.3, 100}, {200, 0.6, 120}, {100, 0.01, 50}};
    for (const auto& c : cases) {
        Watermark mark = drawnTextMark();
        mark.widthShare = c.share;
        // Without a margin the box touches the left edge, so twice the centre's x is the mark's
        // width.
        mark.inset = 0;
        const auto centres = Watermarker::placements(mark, flat(c.pictureWidth, 100, Qt::gray), {});
        ASSERT_FALSE(centres.empty());
        EXPECT_NEAR(2 * centres.at(Position::topLeft).x(), c.width, 1e-6) << c.pictureWidth << " " << c.share;
    }
}

TEST(WatermarkerDraw, NothingToDraw)
{
    const Picture picture = flat(200, 200, Qt::gray);
    // No token values are passed in, so this text fills to nothing although it isn't blank as
    // typed.
    Watermark lensOnly = drawnTextMark(QStringLiteral("{Lens}"));
    Watermark zeroShare = drawnTextMark();
    zeroShare.widthShare = 0;
    Watermark invisible = drawnTextMark();
    invisible.opacity = 0;
    Watermark blank = drawnTextMark(QStringLiteral("  "));
    Watermark noLogo = Watermark::starter(Kind::image);
    Watermark badLogo = Watermark::starter(Kind::image);
    badLogo.image = QByteArray("not a picture");
    for (const Watermark& mark : {lensOnly, zeroShare, invisible, blank, noLogo, badLogo})
        EXPECT_FALSE(Watermarker::draw(mark, picture, {})) << qPrintable(mark.text);
    EXPECT_TRUE(Watermarker::placements(lensOnly, picture, {}).empty());

    // A side of 8 px is too small in either direction, while 9 by 9 is enough.
    EXPECT_FALSE(Watermarker::draw(drawnTextMark(), flat(8, 100, Qt::gray), {}));
    EXPECT_TRUE(Watermarker::placements(drawnTextMark(), flat(100, 8, Qt::gray), {}).empty());
    EXPECT_TRUE(Watermarker::draw(drawnTextMark(), flat(9, 9, Qt::gray), {}));

    // A mark laid across the picture has no single place, so no positions are offered for it.
    Watermark across = drawnTextMark();
    across.isAcross = true;
    EXPECT_TRUE(Watermarker::placements(across, picture, {}).empty());
}

TEST(WatermarkerDraw, InkLandsInsideTheBoxOnly)
{
    const Picture picture = flat(400, 300, Qt::black);
    Watermark mark = drawnTextMark();
    // A shadow would change pixels outside the letters and widen the bounds measured below.
    mark.shadow = false;
    mark.opacity = 1;
    const auto marked = Watermarker::draw(mark, picture, {});
    ASSERT_TRUE(marked);
    const QRect changed = changedBounds(picture, *marked);
    // 120 px wide (the floor), 10.5 px from the right and bottom edges.
    const double margin = 0.035 * 300;
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge
    // itself. The tolerance leaves room for soft letter edges.
    EXPECT_NEAR(changed.right() + 1, 400 - margin, 1.5);
    EXPECT_NEAR(changed.bottom() + 1, 300 - margin, 1.5);
    EXPECT_NEAR(changed.width(), 120, 2);
    // White ink on black.
    EXPECT_GT(brightest(*marked, changed), 0.95);

    mark.turn = 90;
    const QRect standing = changedBounds(picture, *Watermarker::draw(mark, picture, {}));
    EXPECT_NEAR(standing.height(), 120, 2);
    EXPECT_LT(standing.width(), 60);
    EXPECT_NEAR(standing.right() + 1, 400 - margin, 1.5);
}

TEST(WatermarkerDraw, ShadowFollowsTheInk)
{
    const Picture grey = flat(400, 300, QColor(128, 128, 128));
    Watermark mark = drawnTextMark();
    // The box is measured on a copy without a shadow, so it covers the ink alone.
    const auto box = changedBounds(grey, *Watermarker::draw([&] { Watermark m = mark; m.shadow = false; return m; }(), grey, {}));
    // The strip starts one row clear of the ink, so a change in its grey can only come from the
    // shadow.
    const QRect below(box.left(), box.bottom() + 2, box.width(), 3);

    const struct {
        Watermark::Ink ink;
        bool darker;
    } cases[] = {{Watermark::Ink::white, true}, {Watermark::Ink::dark, false}};
    for (const auto& c : cases) {
        mark.ink = c.ink;
        const auto marked = Watermarker::draw(mark, grey, {});
        ASSERT_TRUE(marked);
        const double under = meanGrey(*marked, below);
        // The picture is 128 throughout, so each limit asks for a mean shift of more than one
        // level: darker under white ink, lighter under dark ink.
        if (c.darker)
            EXPECT_LT(under, 127 / 255.0);
        else
            EXPECT_GT(under, 129 / 255.0);
        EXPECT_NEAR(meanGrey(*marked, QRect(0, 0, 100, 100)), 128 / 255.0, 1e-6); // far away: untouched
    }
    EXPECT_EQ(Watermarker::applyShadow(Watermark::Ink::dark, grey).colour, QColor::fromRgbF(1, 1, 1, 0.35f));
    const Watermarker::Shadow black = Watermarker::applyShadow(Watermark::Ink::white, flat(4000, 800, Qt::gray));
    EXPECT_EQ(black.colour, QColor::fromRgbF(0, 0, 0, 0.45f));
    EXPECT_DOUBLE_EQ(black.offsetDown, 3);
    EXPECT_DOUBLE_EQ(black.blur, 12);
}

TEST(WatermarkerDraw, EveryBufferKindGetsItsMark)
{
    Watermark mark = drawnTextMark();
    mark.shadow = false;

    const Picture opaque = flat(200, 150, Qt::black);
    const auto opaqueMarked = Watermarker::draw(mark, opaque, {});
    ASSERT_TRUE(opaqueMarked);
    // An opaque picture must stay opaque and not premultiplied, while a see-through one comes back
    // premultiplied. Code that reads the result has to look at the flag and not assume either
    // form.
    EXPECT_FALSE(opaqueMarked->hasTransparency());
    EXPECT_FALSE(opaqueMarked->premultiplied);

    Picture clear = flat(200, 150, QColor(0, 0, 0, 0));
    const auto clearMarked = Watermarker::draw(mark, clear, {});
    ASSERT_TRUE(clearMarked);
    EXPECT_TRUE(clearMarked->premultiplied);
    // The fourth byte is the alpha of the top-left pixel. The mark sits at the bottom right, so
    // that corner must stay fully clear.
    EXPECT_EQ(clearMarked->row(0)[3], 0);
    EXPECT_FALSE(changedBounds(clear, *clearMarked).isEmpty());

    // A 16-bit picture keeps its depth and its profile.
    Picture deep = flat(200, 150, Qt::black, Picture::Depth::sixteen);
    deep.iccProfile = PictureFixtures::displayP3Profile();
    const auto deepMarked = Watermarker::draw(mark, deep, {});
    ASSERT_TRUE(deepMarked);
    EXPECT_EQ(deepMarked->depth, Picture::Depth::sixteen);
    EXPECT_EQ(deepMarked->iccProfile, deep.iccProfile);
    EXPECT_FALSE(changedBounds(deep, *deepMarked).isEmpty());

    // A grey source arrives as RGB from the decoder and is marked like any other.
    QImage greyImage(120, 90, QImage::Format_Grayscale8);
    greyImage.fill(200);
    const auto source = ImageSource::fromData(PictureFixtures::png(greyImage));
    ASSERT_TRUE(source);
    const Picture greyPicture = *source->decode();
    EXPECT_TRUE(Watermarker::draw(mark, greyPicture, {}));
}

TEST(WatermarkerDraw, LogoMarks)
{
    QImage red(80, 40, QImage::Format_RGBA8888);
    red.fill(Qt::red);
    Watermark logo = Watermark::starter(Kind::image);
    logo.image = PictureFixtures::png(red);
    logo.opacity = 1;
    logo.shadow = false;
    // Turned off so that the logo is drawn as stored, and the size and colour checks see the plain
    // red rectangle.
    logo.dropsWhiteBackground = false;
    const Picture picture = flat(400, 300, Qt::black);
    const auto marked = Watermarker::draw(logo, picture, {});
    ASSERT_TRUE(marked);
    const QRect changed = changedBounds(picture, *marked);
    // A share of 0.18 asks for 72 px of 400, so the 120 px floor applies to logos too. The 80 by
    // 40 logo then comes out 60 px high.
    EXPECT_NEAR(changed.width(), 120, 2);
    EXPECT_NEAR(changed.height(), 60, 2); // the logo's aspect ratio
    const QColor middle = marked->toQImage().pixelColor(changed.center());
    EXPECT_GT(middle.red(), 240);
    EXPECT_LT(middle.green(), 15);
    // Ink plays no part for a logo.
    logo.ink = Watermark::Ink::dark;
    EXPECT_EQ(*Watermarker::draw(logo, picture, {}), *marked);
}

TEST(WatermarkerDraw, PictureJobsDrawAtOnce)
{
    // The pipeline marks pictures on several threads: each draw must come out as it does alone.
    const Picture picture = flat(300, 200, QColor(90, 90, 90));
    Watermark mark = drawnTextMark(QStringLiteral("© {Year} Studio"));
    mark.isAcross = true;
    mark.pattern = Watermark::Pattern::lattice;
    const Watermark::TokenValues values{{Watermark::Token::year, QStringLiteral("2024")}};
    // This single draw, made before the threads start, is what each parallel result is compared
    // with.
    const auto alone = Watermarker::draw(mark, picture, values);
    ASSERT_TRUE(alone);
    const QList<int> jobs(8, 0);
    // The jobs share the mark, picture and values by reference. The blocking call returns after
    // the last job, so these locals outlive every use, and the numbers in the list serve only to
    // start eight jobs.
    const QList<bool> same = QtConcurrent::blockingMapped(jobs, [&](int) {
        const auto marked = Watermarker::draw(mark, picture, values);
        return marked && *marked == *alone;
    });
    EXPECT_EQ(same.count(true), jobs.size());
}

}
