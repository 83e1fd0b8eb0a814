/*
 * Checks the size and region arithmetic of the codec's crop and resize steps, apart from any file
 * encoding. Small synthetic pictures, whose quadrants differ in colour, show both how large a
 * result is and which part of the source it came from. The tests follow the steps from the choice
 * of flags and decode size, through cropping and resizing, to the reference size for sharpening.
 * Steps that return an optional picture give no value when there is nothing to do, and the tests
 * hold them to that as firmly as to the sizes.
 */
#include "BrevixCore/Pipeline/CodecGeometry.h"

#include "Platform/ImageIO/ImageProperties.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

// An exact 1080 × 1080 box.
CompressionSettings squareBox()
{
    CompressionSettings settings;
    settings.keepAspectRatio = false;
    settings.resizeWidth = 1080;
    settings.resizeHeight = 1080;
    return settings;
}

CropChoice cropAt(double x, double y, double scale, CropChoice::Fit fit = CropChoice::Fit::fill)
{
    CropChoice c;
    c.anchorX = x;
    c.anchorY = y;
    c.scale = scale;
    c.fit = fit;
    return c;
}

// A missing picture becomes the default QSize, -1 × -1, which equals none of the expected sizes,
// so the comparison fails without dereferencing an empty optional.
QSize sizeOf(const std::optional<Picture>& p)
{
    return p ? QSize(p->width, p->height) : QSize();
}

TEST(CodecGeometry, Flags)
{
    CompressionSettings keep;
    CompressionSettings exact;
    exact.keepAspectRatio = false;
    const struct {
        // Held by reference, so the settings declared above must outlive the table.
        const CompressionSettings& settings;
        CropChoice crop;
        double angle;
        Codec::GeometryFlags flags;
    } cases[] = {
        { keep, CropChoice::centred(), 0, { false, false } },
        { keep, cropAt(0.3, 0.5, 1), 0, { true, true } },
        { keep, cropAt(0.5, 0.5, 0.5), 0, { true, true } },
        { keep, cropAt(0.3, 0.5, 1, CropChoice::Fit::fit), 0, { false, false } },
        { exact, cropAt(0.3, 0.5, 1), 0, { false, false } },
        { keep, CropChoice::centred(), 0.2, { false, false } }, // counts as level
        { keep, CropChoice::centred(), -1, { false, true } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Codec::geometryFlags(c.settings, c.crop, c.angle), c.flags) << c.crop.anchorX << " " << c.angle;
}

TEST(CodecGeometry, DecoderLimit)
{
    const QVariantMap props { { ImageProperty::pixelWidth, 4000 }, { ImageProperty::pixelHeight, 3000 } };
    CompressionSettings s;
    s.maxLongEdge = 2560;
    // With no flags set the long edge limit caps the decode itself. The second flag lifts that
    // cap, and the source's own long edge, 4000, is used instead.
    EXPECT_EQ(Codec::decodeMaxPixelSize(s, {}, props), 2560);
    EXPECT_EQ(Codec::decodeMaxPixelSize(s, { true, true }, props), 4000);
    // Without both dimensions the long edge is unknown, so the fallback is 65535; a width alone is
    // not enough.
    EXPECT_EQ(Codec::decodeMaxPixelSize(s, { false, true }, std::nullopt), 65535);
    EXPECT_EQ(Codec::decodeMaxPixelSize(s, { false, true }, QVariantMap { { ImageProperty::pixelWidth, 10 } }), 65535);
    // Zero means no limit, so even without flags the answer is the source's long edge.
    s.maxLongEdge = 0;
    EXPECT_EQ(Codec::decodeMaxPixelSize(s, {}, props), 4000);
}

// The anchor is the centre of the crop, pushed back inside the picture where it would overhang.
// For (0.1, 0.9) at 0.5 the centre is (40, 270), so a 200 × 150 crop would start at (-60, 195) and
// is moved to (0, 150), exactly the bottom left quadrant.
TEST(CodecGeometry, ZoomCropKeepsTheAnchoredRegion)
{
    const Picture p = Picture::fromQImage(PictureFixtures::quadrants(400, 300));
    const struct {
        CropChoice crop;
        QSize size;
        int quadrant; // the one quadrant the crop shows
    } cases[] = {
        { cropAt(0, 0, 0.5), { 200, 150 }, 0 },
        { cropAt(1, 0, 0.5), { 200, 150 }, 1 },
        { cropAt(0.1, 0.9, 0.5), { 200, 150 }, 2 },
        { cropAt(1, 1, 0.4), { 160, 120 }, 3 },
    };
    for (const auto& c : cases) {
        const auto cut = Codec::zoomCrop(p, c.crop.anchorX, c.crop.anchorY, c.crop.scale);
        ASSERT_EQ(sizeOf(cut), c.size);
        const QImage image = cut->toQImage();
        const QColor expected = PictureFixtures::quadrantColour(PictureFixtures::quadrants(400, 300), c.quadrant);
        // Quadrants are rectangles, so if two opposite corners lie in one, the whole crop does. A
        // crop one pixel over the middle line would change a corner's colour.
        for (const QPoint corner : { QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1) })
            EXPECT_EQ(image.pixelColor(corner).rgb(), expected.rgb()) << c.quadrant;
    }
    EXPECT_FALSE(Codec::zoomCrop(p, 0.5, 0.5, 1));
    EXPECT_FALSE(Codec::zoomCrop(p, 0.2, 0.8, 1)); // the largest crop of its own aspect is the whole picture
}

TEST(CodecGeometry, LongEdgeLimit)
{
    const Picture p = Picture::fromQImage(PictureFixtures::quadrants(400, 300));
    EXPECT_EQ(sizeOf(Codec::limitLongEdge(p, 100)), QSize(100, 75));
    // The short side is rounded: 300 × 399 / 400 is 299.25, giving 299.
    EXPECT_EQ(sizeOf(Codec::limitLongEdge(p, 399)), QSize(399, 299));
    EXPECT_FALSE(Codec::limitLongEdge(p, 400));
    EXPECT_FALSE(Codec::limitLongEdge(p, 0));
    // The short side would be 2 × 100 / 1000 = 0.2 pixels; it is held at 1 so that the picture
    // never vanishes.
    const Picture thin = Picture::fromQImage(PictureFixtures::quadrants(1000, 2));
    EXPECT_EQ(sizeOf(Codec::limitLongEdge(thin, 100)), QSize(100, 1));
}

TEST(CodecGeometry, ExactResize)
{
    const Picture wide = Picture::fromQImage(PictureFixtures::quadrants(400, 300));
    const auto filled = Codec::exactResize(wide, CropChoice::centred(), 108, 108);
    EXPECT_EQ(sizeOf(filled), QSize(108, 108));
    // The middle square: the left edge is red and blue, not cut from the picture's own left.
    EXPECT_EQ(filled->toQImage().pixelColor(1, 1).rgb(), QColor(255, 0, 0).rgb());
    // Fitting cuts nothing and scales by the tighter side: 108 / 400 of 300 is 81.
    EXPECT_EQ(sizeOf(Codec::exactResize(wide, cropAt(0.5, 0.5, 1, CropChoice::Fit::fit), 108, 108)), QSize(108, 81));
    const Picture small = Picture::fromQImage(PictureFixtures::quadrants(80, 60));
    // A picture smaller than the box is cropped to the box's shape but not enlarged. Fitted, it
    // needs neither cut nor scaling, so there is no result.
    EXPECT_EQ(sizeOf(Codec::exactResize(small, CropChoice::centred(), 108, 108)), QSize(60, 60));
    EXPECT_FALSE(Codec::exactResize(small, cropAt(0.5, 0.5, 1, CropChoice::Fit::fit), 108, 108));
}

TEST(CodecGeometry, TheFramedRegionIsWhatTheCropStepsCut)
{
    // A 400 × 300 picture: the zoom crop of a kept aspect, the exact box's crop when it fills
    // (a box larger than the picture too), and nothing cut otherwise.
    CompressionSettings kept;
    // The box's 1080 pixels exceed the picture, so only its shape counts: the largest square is
    // 300 × 300, leaving 100 columns to share out, 50 on each side when centred.
    const CompressionSettings square = squareBox();
    const struct {
        const char* what;
        CompressionSettings settings;
        CropChoice crop;
        QRect region;
    } cases[] = {
        {"kept aspect, centred", kept, CropChoice::centred(), {0, 0, 400, 300}},
        {"kept aspect, zoomed at the bottom right", kept, cropAt(1, 1, 0.4), {240, 180, 160, 120}},
        {"square box, from the left", square, CropChoice::at(CropAnchor::left), {0, 0, 300, 300}},
        {"square box, centred", square, CropChoice::centred(), {50, 0, 300, 300}},
        {"square box, fitted", square, cropAt(0, 0.5, 1, CropChoice::Fit::fit), {0, 0, 400, 300}},
    };
    const Picture p = Picture::fromQImage(PictureFixtures::quadrants(400, 300));
    for (const auto& c : cases) {
        const QRect region = Codec::framedRegion(QSize(400, 300), Codec::framing(c.settings, c.crop));
        EXPECT_EQ(region, c.region) << c.what;
        // The zoom crop must agree with the region, but it returns no value when the region is the
        // whole picture, so only narrower regions are compared.
        if (c.settings.keepAspectRatio && region.width() < 400) {
            EXPECT_EQ(sizeOf(Codec::zoomCrop(p, c.crop.anchorX, c.crop.anchorY, c.crop.scale)), region.size()) << c.what;
        }
    }
}

TEST(CodecGeometry, RedrawIsEightBitAndHoldsTheRegionToThePicture)
{
    const Picture deep = Picture::fromQImage(PictureFixtures::quadrants(40, 40).convertToFormat(QImage::Format_RGBA64));
    // The region is clipped to (0, 0) to (20, 20), the red quadrant. Were it shifted inside at its
    // full 30 pixels, the last output pixel would come from beyond column 27, past the middle at
    // 20.
    const auto drawn = Codec::redraw(deep, QRectF(-10, -10, 30, 30), 10, 10);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->depth, Picture::Depth::eight);
    EXPECT_EQ(drawn->toQImage().pixelColor(9, 9).rgb(), QColor(255, 0, 0).rgb());
    // A region wholly outside the picture leaves nothing to draw.
    EXPECT_FALSE(Codec::redraw(deep, QRectF(50, 50, 10, 10), 10, 10));
}

TEST(CodecGeometry, SharpenReference)
{
    CompressionSettings keep;
    CompressionSettings exact = squareBox();
    CompressionSettings exactNoBox = exact;
    // One side at zero means there is no box to fill, so the reference stays the whole source
    // instead of the centred 3000 × 3000 square.
    exactNoBox.resizeHeight = 0;
    const QSize source(4000, 3000);
    const struct {
        const CompressionSettings& settings;
        CropChoice crop;
        // The size before resizing may already be reduced by the decoder: in the first case it is
        // 2560 × 1920, yet the reference is still the 4000 × 3000 source. With a zoom crop the
        // reference is the cropped size.
        QSize beforeResize;
        QSizeF reference;
    } cases[] = {
        { keep, CropChoice::centred(), { 2560, 1920 }, { 4000, 3000 } },
        { keep, cropAt(0.2, 0.2, 0.5), { 2000, 1500 }, { 2000, 1500 } },
        { keep, cropAt(0.2, 0.2, 0.5, CropChoice::Fit::fit), { 4000, 3000 }, { 4000, 3000 } },
        { exact, CropChoice::centred(), { 4000, 3000 }, { 3000, 3000 } },
        { exactNoBox, CropChoice::centred(), { 4000, 3000 }, { 4000, 3000 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Codec::sharpenReference(c.settings, c.crop, source, c.beforeResize), c.reference) << c.crop.scale;
}

}
