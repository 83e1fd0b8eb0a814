/*
 * Runs small generated pictures through OrientationDrawing::apply and checks where their contents
 * land. quadrantsOf reduces a result to four indices, so the expected layouts can be written by
 * hand for turns, mirroring, flips and a 16-bit source. The last test works out each pixel's
 * destination with its own arithmetic, which shows slips inside or between tiles that a look at
 * four quadrants would miss. The rule behind the expected values is that mirroring comes first and
 * clockwise quarter turns follow.
 */
#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"
#include "Platform/ImageIO/OrientationTransform.h"

#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The colours of the four quadrants, as indices of the original's quadrants (0 red top left,
// 1 green top right, 2 blue bottom left, 3 white bottom right).
std::array<int, 4> quadrantsOf(const Picture& picture)
{
    const QImage image = picture.toQImage();
    const QImage original = PictureFixtures::quadrants(8, 8);
    std::array<int, 4> found {};
    for (int q = 0; q < 4; ++q) {
        const QColor c = PictureFixtures::quadrantColour(image, q);
        // Stays -1 when the colour equals none of the originals, so a blended or foreign colour
        // fails the comparison rather than passing for quadrant 0.
        found[size_t(q)] = -1;
        for (int o = 0; o < 4; ++o)
            if (PictureFixtures::quadrantColour(original, o).rgb() == c.rgb())
                found[size_t(q)] = o;
    }
    return found;
}

TEST(OrientationDrawing, UprightGivesNothing)
{
    const Picture p = Picture::fromQImage(PictureFixtures::quadrants(40, 30));
    EXPECT_FALSE(OrientationDrawing::apply(Orientation::upright(), p));
    // Four quarter turns make a full circle, so this must count as upright too and give an empty
    // result.
    EXPECT_FALSE(OrientationDrawing::apply(Orientation(4, false), p));
}

TEST(OrientationDrawing, TurnsAndMirroring)
{
    const Picture source = Picture::fromQImage(PictureFixtures::quadrants(40, 30));
    // Each row lists the quadrants in reading order. One clockwise turn brings the bottom left (2)
    // to the top left and the old top left (0) to the top right, hence { 2, 0, 3, 1 }. Odd turns
    // also swap the sides, 40 x 30 becoming 30 x 40.
    const struct {
        int turns;
        bool mirrored;
        QSize size;
        std::array<int, 4> quadrants;
    } cases[] = {
        { 1, false, { 30, 40 }, { 2, 0, 3, 1 } },
        { 2, false, { 40, 30 }, { 3, 2, 1, 0 } },
        { 3, false, { 30, 40 }, { 1, 3, 0, 2 } },
        { 0, true, { 40, 30 }, { 1, 0, 3, 2 } },
        // Mirrored first, then turned.
        { 1, true, { 30, 40 }, { 3, 1, 2, 0 } },
    };
    for (const auto& c : cases) {
        const auto turned = OrientationDrawing::apply(Orientation(c.turns, c.mirrored), source);
        ASSERT_TRUE(turned) << c.turns << c.mirrored;
        EXPECT_EQ(QSize(turned->width, turned->height), c.size) << c.turns << c.mirrored;
        EXPECT_EQ(quadrantsOf(*turned), c.quadrants) << c.turns << c.mirrored;
    }
}

TEST(OrientationDrawing, FlipsActOnThePictureAsShown)
{
    // Flipping a turned picture horizontally must mirror what is on screen, left to right.
    const Picture source = Picture::fromQImage(PictureFixtures::quadrants(40, 30));
    // The turned picture shows { 2, 0, 3, 1 }, so the horizontal flip must show { 0, 2, 1, 3 }.
    // Merely setting the mirrored flag on one turn would give { 3, 1, 2, 0 }, which is the
    // vertical flip, because mirroring is applied before turning.
    const Orientation turned(1, false);
    const auto shown = quadrantsOf(*OrientationDrawing::apply(turned, source));
    const auto flipped = quadrantsOf(*OrientationDrawing::apply(turned.flippedHorizontally(), source));
    EXPECT_EQ(flipped, (std::array<int, 4> { shown[1], shown[0], shown[3], shown[2] }));
    const auto flippedDown = quadrantsOf(*OrientationDrawing::apply(turned.flippedVertically(), source));
    EXPECT_EQ(flippedDown, (std::array<int, 4> { shown[2], shown[3], shown[0], shown[1] }));
}

TEST(OrientationDrawing, DeepPicturesComeOutWithEightBits)
{
    const Picture deep = Picture::fromQImage(PictureFixtures::quadrants(20, 10).convertToFormat(QImage::Format_RGBA64));
    // Without a 16-bit source the depth check below would prove nothing.
    ASSERT_EQ(deep.depth, Picture::Depth::sixteen);
    const auto turned = OrientationDrawing::apply(Orientation(1, false), deep);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->depth, Picture::Depth::eight);
    EXPECT_EQ(quadrantsOf(*turned), (std::array<int, 4> { 2, 0, 3, 1 }));
}

TEST(OrientationDrawing, EveryPixelLandsWhereMirroringThenTurningPutsIt)
{
    // Larger than one tile of the walk, with odd sides; every pixel different.
    QImage image(131, 67, QImage::Format_RGBA8888);
    // Red holds x and green holds y, both below 256, so no two pixels are equal and a misplaced
    // one cannot go unnoticed.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x, y, (x * 7 + y) & 0xff, 255));
    const Picture source = Picture::fromQImage(image);
    const int w = source.width, h = source.height;
    for (const bool mirrored : {false, true})
        for (int turns = 1; turns <= 4; ++turns) {
            const Orientation orientation(turns, mirrored);
            // Four turns without mirroring draw nothing; four turns with mirroring go on and test
            // the mirror alone.
            if (orientation.isIdentity())
                continue;
            const std::optional<Picture> drawn = OrientationDrawing::apply(orientation, source);
            ASSERT_TRUE(drawn);
            int wrong = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Mirrored left to right first, then a quarter turn clockwise at a time.
                    int u = mirrored ? w - 1 - x : x, v = y, cw = w, ch = h;
                    // For one turn of the 131 x 67 picture, (0, 0) goes to (66, 0), the top right
                    // corner of the 67 x 131 result. The sides are swapped after each turn because
                    // the next one needs the height of the picture as it then stands.
                    for (int t = 0; t < (turns & 3); ++t) {
                        const int nu = ch - 1 - v;
                        v = u;
                        u = nu;
                        std::swap(cw, ch);
                    }
                    // Mismatches are counted, so a broken walk reports one number instead of
                    // thousands of failures.
                    wrong += std::memcmp(drawn->row(v) + 4 * u, source.row(y) + 4 * x, 4) != 0;
                }
            EXPECT_EQ(wrong, 0) << turns << mirrored;
        }
}

}
