/*
 * Compares the pictures of the preview with their files and with what a real compression run puts
 * out. They come in three stages: the original, upright and in sRGB; the crop, turned,
 * straightened and cut from it; and the crop with a watermark, which falls back on the untouched
 * original where there is no crop to make. Pictures with a different colour in each quarter show a
 * wrong turn, and JPEG or resampled results are compared with a tolerance. Equal cacheKey() values
 * of two QImages prove that one picture was reused and not drawn twice.
 */
#include "BrevixUI/PreviewPictures/PreviewFraming.h"
#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"
#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Resampler.h"
#include "PreviewTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Copies of the clock share one counter, so calls through the service's clock show up in the
// test's. The time is fixed, so the year drawn does not depend on the day the test runs.
struct CountingClock
{
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    QDateTime operator()() const
    {
        ++*calls;
        return QDateTime(QDate(2026, 3, 1), QTime(12, 0));
    }
};

bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The {Year} token makes drawing ask for the time, which lets a test count drawings by the clock's
// calls. Full opacity in the centre makes the mark show in a mean difference.
Watermark textMark()
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = QStringLiteral("Preview {Year}");
    mark.position = Watermark::Position::centre;
    mark.widthShare = 0.4;
    mark.opacity = 1;
    return mark;
}

CropChoice fitCrop()
{
    return CropChoice::clamped(0.5, 0.5, CropChoice::Fit::fit, 1);
}

// Mean difference of the colour channels of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b)
{
    // Both must be of one size, as the rows of b are read by the measures of a. One format gives
    // the bytes the order red, green, blue, unused, and the fourth is skipped. The result lies
    // between 0 and 255: one channel off by 12 throughout gives 4.
    const QImage x = a.convertToFormat(QImage::Format_RGBX8888), y = b.convertToFormat(QImage::Format_RGBX8888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 4; i += 4)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(x.constScanLine(row)[i + c]) - int(y.constScanLine(row)[i + c]));
    return sum / (3.0 * x.width() * x.height());
}

TEST(PreviewOriginal, IsUprightByItsFilesOrientationAndInDisplayForm)
{
    PreviewFolder folder;
    const QImage upright = PictureFixtures::quadrants(64, 48);
    PictureFixtures::Metadata metadata;
    // Orientation 6 is a quarter turn, so the pixels are stored 48 × 64; ignoring the tag would
    // already fail on the size.
    metadata.orientation = 6;
    const QString file = folder.bytes("turned.jpg",
        PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::storedForOrientation(upright, 6)), metadata));
    PreviewImages::Service service;
    const auto original = service.original(file);
    ASSERT_TRUE(original);
    EXPECT_EQ(original->size(), QSize(64, 48));
    EXPECT_EQ(original->format(), QImage::Format_ARGB32_Premultiplied);
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        EXPECT_TRUE(near(PictureFixtures::quadrantColour(*original, quadrant), PictureFixtures::quadrantColour(upright, quadrant)))
            << quadrant;
}

TEST(PreviewOriginal, IsConvertedToSRGBThroughItsProfile)
{
    PreviewFolder folder;
    QImage p3(32, 32, QImage::Format_RGBX8888);
    p3.fill(QColor(100, 150, 200));
    const QString file = folder.bytes("p3.png", PictureFixtures::png(p3, false, PictureFixtures::displayP3Profile()));
    PreviewImages::Service service;
    const auto original = service.original(file);
    ASSERT_TRUE(original);

    // The expected colour comes from the core's own decoding and conversion, so it can be compared
    // exactly; PNG adds no loss.
    const auto decoded = ImageSource::open(file)->decode();
    const auto expected = ColourConversion::toSRGB(*decoded);
    ASSERT_TRUE(expected);
    const QColor shown = original->pixelColor(16, 16);
    EXPECT_EQ(shown, expected->toQImage().pixelColor(16, 16));
    EXPECT_NE(shown, QColor(100, 150, 200)); // not the stored numbers read as sRGB
}

TEST(PreviewCropped, GivesNoneWithoutACropToMake)
{
    PreviewFolder folder;
    const QString file = folder.png("a.png");
    PreviewImages::Service service;
    const struct {
        const char* name;
        CropChoice crop;
        std::optional<QSize> box;
    } cases[] = {
        {"fit crop", fitCrop(), std::nullopt},
        {"box 0 wide", CropChoice::centred(), QSize(0, 30)},
        {"box 0 high", CropChoice::centred(), QSize(30, 0)},
        {"negative box", CropChoice::centred(), QSize(-5, -5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(service.cropped(file, c.crop, c.box, {}, 0));
    }
}

TEST(PreviewCropped, WithNoBoxAndTheCentredCropIsTheWholeTurnedStraightenedPicture)
{
    PreviewFolder folder;
    const QString file = folder.png("a.png", 80, 60);
    PreviewImages::Service service;
    const auto turned = service.cropped(file, CropChoice::centred(), std::nullopt, Orientation(1, false), 2);
    ASSERT_TRUE(turned);
    // The turn comes before the straightening: 80 × 60 becomes 60 × 80, and that is the size
    // fitted for 2 degrees.
    EXPECT_EQ(turned->size(), Straighten::fittedSize(60, 80, 2));
    // A clockwise quarter turn: blue comes to the top left, red to the top right.
    const QImage upright = PictureFixtures::quadrants(80, 60);
    EXPECT_TRUE(near(PictureFixtures::quadrantColour(*turned, 0), PictureFixtures::quadrantColour(upright, 2)));
    EXPECT_TRUE(near(PictureFixtures::quadrantColour(*turned, 1), PictureFixtures::quadrantColour(upright, 0)));
}

TEST(PreviewCropped, AnglesThatClampAlikeShareOneCropAndOneMarkedPicture)
{
    PreviewFolder folder;
    const QString file = folder.png("a.png");
    CountingClock clock;
    PreviewImages::Service service(DisplayPicture::read, clock);
    const CropChoice crop = CropChoice::clamped(0.3, 0.5, CropChoice::Fit::fill, 0.8);
    const auto level = service.cropped(file, crop, QSize(10, 10), {}, 0);
    ASSERT_TRUE(level);
    // Small angles and one that is no number count as level, so they find the crop made for 0.
    // Equal pixels would not be enough: a picture made a second time has another cacheKey().
    for (const double angle : {0.2, -0.2, std::nan("")})
        EXPECT_EQ(service.cropped(file, crop, QSize(10, 10), {}, angle)->cacheKey(), level->cacheKey()) << angle;

    const Watermark mark = textMark();
    const auto marked = service.marked(file, crop, QSize(10, 10), {}, 0, mark, {0, 3});
    ASSERT_TRUE(marked);
    EXPECT_EQ(service.marked(file, crop, QSize(10, 10), {}, 0.2, mark, {0, 3})->cacheKey(), marked->cacheKey());
    EXPECT_EQ(*clock.calls, 1); // drawn once: its date tokens keep the first drawing's time
    // Another place in the batch is another key: the counter token may show it.
    EXPECT_NE(service.marked(file, crop, QSize(10, 10), {}, 0, mark, {1, 3})->cacheKey(), marked->cacheKey());
}

TEST(PreviewCropped, CutsTheCropRectangleRoundedHalvesAwayAndInsideThePicture)
{
    // Position and size are rounded apart from each other, then cut to the 100 × 100 picture. From
    // x = -0.5 comes -1, which leaves 19 of 20 columns; from 90.5 comes 91, which leaves 9. A
    // width of 0.9 gives none although it would round to 1, so a size below 1 is refused before
    // rounding. A position that is no number counts as 0, a size that is no number gives no cut.
    const struct {
        QRectF rect;
        std::optional<QRect> cut;
    } cases[] = {
        {{10.5, 0, 20, 10}, QRect(11, 0, 20, 10)},
        {{10.4, 2.5, 20.5, 9.5}, QRect(10, 3, 21, 10)},
        {{-0.5, 0, 20, 10}, QRect(0, 0, 19, 10)},
        {{90.5, 0, 20, 10}, QRect(91, 0, 9, 10)},
        {{0, 0, 0.9, 10}, std::nullopt},
        {{200, 0, 20, 10}, std::nullopt},
        {{std::nan(""), 0, 20, 10}, QRect(0, 0, 20, 10)},
        {{0, 0, std::nan(""), 10}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewFraming::cutRect(c.rect, 100, 100), c.cut) << c.rect.x() << "," << c.rect.width();
}

TEST(PreviewCropped, HoldsTheRegionTheCoreRunOutputs)
{
    PreviewFolder folder;
    const QImage picture = PictureFixtures::quadrants(240, 160);
    const QString file = folder.png("a.png", 240, 160);
    const CropChoice crop = CropChoice::clamped(0.25, 0.6, CropChoice::Fit::fill, 0.7);
    const Orientation orientation(1, true);
    const double angle = 3.4;

    CompressionSettings settings;
    settings.format = OutputFormat::png;
    settings.keepAspectRatio = false;
    settings.resizeWidth = 50;
    settings.resizeHeight = 40;
    const auto output = Codec::encodeOnce(file, settings, crop, orientation, Codec::Stamp {}, angle);
    ASSERT_TRUE(output);
    const auto decoded = ImageSource::fromData(output.value().data)->decode();
    ASSERT_TRUE(decoded);

    PreviewImages::Service service;
    const auto cropped = service.cropped(file, crop, QSize(50, 40), orientation, angle);
    ASSERT_TRUE(cropped);
    // The two may differ in size, so the shape is compared first, then the crop is brought to the
    // output's size. Small differences can remain from scaling in another order, hence a limit on
    // the mean.
    EXPECT_NEAR(double(cropped->width()) / cropped->height(), double(decoded->width) / decoded->height, 0.01);
    const auto reduced = Resampler::resize(Picture::fromQImage(*cropped), decoded->width, decoded->height);
    ASSERT_TRUE(reduced);
    EXPECT_LT(meanDifference(reduced->toQImage(), decoded->toQImage()), 4.0);
}

TEST(PreviewMarked, FallsBackToTheUntouchedOriginalWithItsMark)
{
    PreviewFolder folder;
    const QString file = folder.png("a.png", 120, 90);
    PreviewImages::Service service;
    const auto original = service.original(file);
    ASSERT_TRUE(original);
    const Orientation turned(1, false);
    // Two ways to have no crop: a fit crop, and a box without width. The turn and the 5 degrees
    // are then ignored as well, so 120 × 90 does not become 90 × 120.
    for (const auto& [crop, box] : {std::pair {fitCrop(), std::optional<QSize>()}, std::pair {CropChoice::centred(), std::optional(QSize(0, 40))}}) {
        const auto marked = service.marked(file, crop, box, turned, 5, textMark(), {0, 1});
        ASSERT_TRUE(marked);
        EXPECT_EQ(marked->size(), original->size()); // neither turned, straightened nor cut
        EXPECT_GT(meanDifference(*marked, *original), 0.5);
    }
}

TEST(PreviewMarked, ABlankMarkGivesNoneAndAMarkThatDrawsNothingLeavesThePictureUnmarked)
{
    PreviewFolder folder;
    const QString file = folder.png("a.png", 120, 90);
    PreviewImages::Service service;
    Watermark blank = textMark();
    blank.text = QStringLiteral("  \n");
    EXPECT_FALSE(service.marked(file, CropChoice::centred(), std::nullopt, {}, 0, blank, {0, 1}));

    Watermark invisible = textMark();
    // The text is not blank, so this mark is accepted, unlike the one above, and the crop comes
    // back with equal pixels.
    invisible.opacity = 0;
    const auto unmarked = service.marked(file, CropChoice::centred(), std::nullopt, {}, 0, invisible, {0, 1});
    ASSERT_TRUE(unmarked);
    EXPECT_EQ(*unmarked, *service.cropped(file, CropChoice::centred(), std::nullopt, {}, 0));

    EXPECT_FALSE(service.marked(folder.path("gone.png"), CropChoice::centred(), std::nullopt, {}, 0, textMark(), {0, 1}));
}

}
