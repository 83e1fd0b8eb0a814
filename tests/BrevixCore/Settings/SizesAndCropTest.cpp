/*
 * Pins down the geometry that turns a chosen shape and framing into a crop region and a finished
 * pixel size, and the stored form of those choices. A shape supplies a pixel box, an anchor
 * supplies relative coordinates, and a crop choice combines anchor, fit mode and scale with the
 * dimensions of the picture. One factory clamps loose values, but JSON decoding keeps the numbers
 * it finds, so the geometry is also run with scales and anchors outside the normal range. The last
 * tests cover the JSON of the box and the upright size derived from stored dimensions.
 */
#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Settings/PictureSize.h"
#include "BrevixCore/Settings/SizeShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using nlohmann::json;
using Fit = CropChoice::Fit;

TEST(SizeShape, TableInOfferedOrder)
{
    struct Row
    {
        SizeShape shape;
        const char* stored;
        const char* label;
        // Empty for automatic and custom, which have no fixed pixel size of their own.
        std::optional<PixelBox> box;
    };
    const Row rows[] = {
        {SizeShape::automatic, "auto", "Auto", std::nullopt},
        {SizeShape::custom, "custom", "Custom", std::nullopt},
        {SizeShape::square, "square", "Square", PixelBox{1080, 1080}},
        {SizeShape::fourFive, "fourFive", "4:5", PixelBox{1080, 1350}},
        {SizeShape::threeTwo, "threeTwo", "3:2", PixelBox{1620, 1080}},
        {SizeShape::sixteenNine, "sixteenNine", "16:9", PixelBox{1920, 1080}},
        {SizeShape::nineSixteen, "nineSixteen", "9:16", PixelBox{1080, 1920}},
    };
    const auto choices = allCases<SizeShape>();
    // This check is fatal because the loop pairs the two lists by index: with more choices than
    // rows it would read past the end of the table.
    ASSERT_EQ(choices.size(), std::size(rows));
    for (size_t i = 0; i < choices.size(); ++i) {
        SCOPED_TRACE(rows[i].stored);
        EXPECT_EQ(choices[i], rows[i].shape);
        EXPECT_EQ(storedName(rows[i].shape), rows[i].stored);
        EXPECT_EQ(label(rows[i].shape), QString::fromUtf8(rows[i].label));
        EXPECT_EQ(box(rows[i].shape), rows[i].box);
    }
    EXPECT_EQ(symbolName(SizeShape::automatic), QStringLiteral("wand.and.rays"));
    EXPECT_EQ(symbolName(SizeShape::nineSixteen), QStringLiteral("rectangle.portrait"));
}

// Anchor coordinates are fractions of the picture, x from 0 at the left to 1 at the right and y
// from 0 at the top to 1 at the bottom. The values 0, 0.5 and 1 are exact in binary, so plain
// equality is enough.
TEST(CropAnchor, PointsAndTitles)
{
    const auto anchors = allCases<CropAnchor>();
    ASSERT_EQ(anchors.size(), 9u);
    EXPECT_EQ(anchors[1], CropAnchor::topCentre);
    EXPECT_EQ(std::pair(anchorX(CropAnchor::topRight), anchorY(CropAnchor::topRight)), std::pair(1.0, 0.0));
    EXPECT_EQ(std::pair(anchorX(CropAnchor::left), anchorY(CropAnchor::left)), std::pair(0.0, 0.5));
    EXPECT_EQ(std::pair(anchorX(CropAnchor::bottomCentre), anchorY(CropAnchor::bottomCentre)), std::pair(0.5, 1.0));
    EXPECT_EQ(title(CropAnchor::topCentre), QStringLiteral("Top"));
    EXPECT_EQ(title(CropAnchor::bottomRight), QStringLiteral("Bottom right"));
    EXPECT_EQ(CropChoice::at(CropAnchor::centre), CropChoice::centred());
    EXPECT_EQ(title(Fit::fit), QStringLiteral("Fit the whole picture"));
}

TEST(CropChoice, ClampedFromLooseValues)
{
    // Anchors are held to 0..1 and the scale to 0.05..1, so -0.2 becomes 0, 1.7 becomes 1 and 0.01
    // becomes 0.05.
    EXPECT_EQ(CropChoice::clamped(-0.2, 1.7, Fit::fill, 0.01), (CropChoice{0, 1, Fit::fill, 0.05}));
    EXPECT_EQ(CropChoice::clamped(0.3, 0.4, Fit::fit, 3).scale, 1.0);
    EXPECT_EQ(CropChoice::clamped(0.3, 0.4, Fit::fit, 3).fit, Fit::fit);
    // NaN compares false against both bounds, so its outcome has to be settled explicitly: it ends
    // at the smallest scale.
    EXPECT_EQ(CropChoice::clamped(0.5, 0.5, Fit::fill, std::nan("")).scale, 0.05);
    EXPECT_TRUE(CropChoice::centred().isDefault());
    // A central anchor is not enough to count as default; a changed scale or fit mode alone rules
    // it out.
    EXPECT_FALSE((CropChoice{0.5, 0.5, Fit::fill, 0.8}.isDefault()));
    EXPECT_FALSE((CropChoice{0.5, 0.5, Fit::fit, 1}.isDefault()));
}

// The region is the largest one with the target's proportions, shrunk by the scale, centred on the
// anchor point and then pushed back inside the picture. For 1080x1350 the full height of 3000
// gives a width of 2400, and the left edge is 2000 - 1200 = 800.
TEST(CropChoice, RegionOfA4000By3000Picture)
{
    struct Case
    {
        CropChoice choice;
        int tw, th;
        QRectF expected;
    };
    // The 0.9, 0.1 rows show the push back inside: a 2000x1125 region centred at (3600, 300) would
    // start at (2600, -262.5), so it is moved to (2000, 0). A target side of zero or less gives an
    // empty rectangle.
    const Case cases[] = {
        {CropChoice::centred(), 1080, 1080, {500, 0, 3000, 3000}},
        {{0, 0.5, Fit::fill, 1}, 1080, 1080, {0, 0, 3000, 3000}},
        {{1, 0.5, Fit::fill, 1}, 1080, 1080, {1000, 0, 3000, 3000}},
        {CropChoice::centred(), 1080, 1350, {800, 0, 2400, 3000}},
        {{0.5, 0.5, Fit::fill, 0.5}, 1920, 1080, {1000, 937.5, 2000, 1125}},
        {{0.9, 0.1, Fit::fill, 0.5}, 1920, 1080, {2000, 0, 2000, 1125}},
        {{0.9, 0.1, Fit::fit, 0.5}, 1920, 1080, {2000, 0, 2000, 1125}}, // fit is ignored
        {CropChoice::centred(), 4000, 3000, {0, 0, 4000, 3000}},        // equal proportions: full width
        // A decoded scale above 1: the far edge wins and the near edge goes negative.
        {{0.5, 0.5, Fit::fill, 2}, 4000, 3000, {-4000, -3000, 8000, 6000}},
        {CropChoice::centred(), 0, 1080, {0, 0, 0, 0}},
        {CropChoice::centred(), 1080, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tw << "x" << c.th << " scale " << c.choice.scale);
        EXPECT_EQ(c.choice.rect(4000, 3000, c.tw, c.th), c.expected);
    }
    EXPECT_EQ(CropChoice::centred().rect(0, 3000, 1080, 1080), QRectF(0, 0, 0, 0));
}

// Fill takes the size of the crop region and fit takes the whole picture; both are then reduced to
// go inside the box. Fitting 4000x3000 into 1920x1080 uses the smaller ratio, 1080 / 3000 = 0.36,
// which gives 1440x1080.
TEST(CropChoice, FinishedSize)
{
    struct Case
    {
        CropChoice choice;
        int w, h, tw, th;
        QSize expected;
    };
    const Case cases[] = {
        {CropChoice::centred(), 4000, 3000, 1080, 1080, {1080, 1080}},
        {CropChoice::centred(), 800, 600, 1080, 1080, {600, 600}}, // never enlarged
        {{0.5, 0.5, Fit::fit, 1}, 4000, 3000, 1920, 1080, {1440, 1080}},
        {{0.5, 0.5, Fit::fit, 1}, 1000, 800, 1920, 1080, {1000, 800}},
        {{0.5, 0.5, Fit::fill, 0.25}, 4000, 3000, 1920, 1080, {1000, 563}}, // 562.5 rounds up
        {{0.5, 0.5, Fit::fit, 1}, 1, 5000, 100, 100, {1, 100}},             // never 0 on a side
        {CropChoice::centred(), 0, 3000, 1920, 1080, {1920, 1080}},         // degenerate: the box
        {CropChoice::centred(), 4000, 3000, 0, 1080, {0, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " into " << c.tw << "x" << c.th);
        EXPECT_EQ(c.choice.cropSize(c.w, c.h, c.tw, c.th), c.expected);
    }
}

// Decoding does not clamp, so NaN, infinities and huge numbers can reach the geometry. A scale of
// 1e308 is finite itself but overflows once multiplied by 4000. Whatever comes in, the region must
// be finite and the size must lie between one pixel and the box.
TEST(CropChoice, HostileDecodedValuesGiveFiniteResults)
{
    const double inf = std::numeric_limits<double>::infinity();
    const CropChoice hostile[] = {
        {std::nan(""), 0.5, Fit::fill, 1}, {0.5, inf, Fit::fill, 1}, {0.5, 0.5, Fit::fill, std::nan("")},
        {0.5, 0.5, Fit::fill, inf},        {0.5, 0.5, Fit::fill, 0}, {0.5, 0.5, Fit::fill, -3},
        {0.5, 0.5, Fit::fill, 1e308},      {-1e308, 1e308, Fit::fill, 1},
    };
    for (const CropChoice& c : hostile) {
        const QRectF r = c.rect(4000, 3000, 1920, 1080);
        EXPECT_TRUE(std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()));
        const QSize size = c.cropSize(4000, 3000, 1920, 1080);
        EXPECT_GE(size.width(), 1);
        EXPECT_LE(size.width(), 1920);
        EXPECT_GE(size.height(), 1);
        EXPECT_LE(size.height(), 1080);
    }
}

// A batch anchor applies only to a choice that is still the default, so framing set on a single
// picture survives it. Passing no anchor leaves the default as it is.
TEST(CropChoice, BatchAnchorMovesOnlyUnframedPictures)
{
    EXPECT_EQ(CropChoice::centred().withBatchAnchor(CropAnchor::bottomRight), (CropChoice{1, 1, Fit::fill, 1}));
    EXPECT_EQ(CropChoice::centred().withBatchAnchor(std::nullopt), CropChoice::centred());
    // Each of these departs from the default in just one field, which shows that scale, fit mode
    // and anchor each protect a choice on their own.
    const CropChoice zoomed{0.5, 0.5, Fit::fill, 0.8};
    const CropChoice fitted{0.5, 0.5, Fit::fit, 1};
    const CropChoice framed{0.2, 0.5, Fit::fill, 1};
    for (const CropChoice& c : {zoomed, fitted, framed})
        EXPECT_EQ(c.withBatchAnchor(CropAnchor::bottomRight), c);
}

TEST(CropChoice, JsonRequiresEveryKeyAndClampsNothing)
{
    // All three numbers are out of range on purpose; a decoder that clamped would break the round
    // trip below.
    const CropChoice choice{-0.25, 1.5, Fit::fit, 2.5};
    EXPECT_EQ(choice.toJson(), json::parse(R"({"anchorX": -0.25, "anchorY": 1.5, "fit": "fit", "scale": 2.5})"));
    EXPECT_EQ(CropChoice::fromJson(choice.toJson()), choice);
    // In order: a missing key, a null value, a fit name in the wrong case, a number given as text,
    // and an array in place of an object.
    const char* failing[] = {
        R"({"anchorX": 0.5, "anchorY": 0.5, "fit": "fill"})",
        R"({"anchorX": 0.5, "anchorY": 0.5, "fit": "fill", "scale": null})",
        R"({"anchorX": 0.5, "anchorY": 0.5, "fit": "Fill", "scale": 1})",
        R"({"anchorX": "0.5", "anchorY": 0.5, "fit": "fill", "scale": 1})",
        R"([0.5, 0.5, "fill", 1])",
    };
    for (const char* text : failing)
        EXPECT_FALSE(CropChoice::fromJson(json::parse(text))) << text;
}

TEST(PixelBox, Json)
{
    // Unknown keys such as x are ignored, but both sides must be present as whole numbers.
    EXPECT_EQ(PixelBox::fromJson(json::parse(R"({"width": 1080, "height": 1350, "x": 1})")), (PixelBox{1080, 1350}));
    EXPECT_EQ(PixelBox::fromJson(PixelBox{7, 9}.toJson()), (PixelBox{7, 9}));
    for (const char* text : {R"({"width": 1080})", R"({"width": 1080, "height": 1.5})", R"({"width": 1, "height": null})"})
        EXPECT_FALSE(PixelBox::fromJson(json::parse(text))) << text;
    EXPECT_EQ(qHash(PixelBox{1, 2}), qHash(PixelBox{1, 2}));
}

// Orientations 5, 6 and 8 swap width and height, while 3 keeps them. An unknown value such as 9,
// or none, is treated as no swap.
TEST(PictureSize, UprightFromStoredFacts)
{
    using Facts = PictureSize::StoredFacts;
    struct Case
    {
        Facts facts;
        std::optional<QSize> expected;
    };
    // A missing, zero or negative side yields no size at all. So does 5000000000, which is beyond
    // the int that QSize holds for each side.
    const Case cases[] = {
        {{4000, 3000, 6}, QSize(3000, 4000)},
        {{4000, 3000, 5}, QSize(3000, 4000)},
        {{4000, 3000, 8}, QSize(3000, 4000)},
        {{4000, 3000, 3}, QSize(4000, 3000)},
        {{4000, 3000, 9}, QSize(4000, 3000)},
        {{4000, 3000, std::nullopt}, QSize(4000, 3000)},
        {{std::nullopt, 3000, 1}, std::nullopt},
        {{4000, 0, 1}, std::nullopt},
        {{-4000, 3000, 1}, std::nullopt},
        {{Q_INT64_C(5000000000), 3000, 1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureSize::upright(c.facts), c.expected);
}

} // namespace
