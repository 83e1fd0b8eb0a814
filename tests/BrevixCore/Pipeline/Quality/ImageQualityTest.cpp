#include "BrevixCore/Pipeline/Quality/ImageQuality.h"

#include "Platform/ImageIO/PixelLanes.h"
#include "SyntheticPhoto.h"
#include "support/LaneForms.h"
#include "support/NoisyPictures.h"

#include <gtest/gtest.h>

using SyntheticPhoto::filled;
using SyntheticPhoto::photo;

namespace {

// The picture with every pixel in the rectangle from (left, top) to the edges turned white.
Picture whitenedFrom(Picture p, int left, int top)
{
    for (int y = top; y < p.height; ++y)
        for (int x = left; x < p.width; ++x)
            std::fill_n(p.row(y) + 4 * x, 4, uchar(255));
    return p;
}

}

TEST(ImageQuality, IdenticalPicturesScoreExactlyOne)
{
    for (const Picture& p : {photo(64, 48), photo(33, 17, 5), photo(40, 40, 2, Picture::Depth::sixteen)})
        EXPECT_EQ(ImageQuality::ssim(p, p), 1.0) << p.width << "x" << p.height;
}

TEST(ImageQuality, NoScoreForMismatchedOrTooSmallPictures)
{
    EXPECT_EQ(ImageQuality::ssim(photo(7, 100), photo(7, 100)), std::nullopt);
    EXPECT_EQ(ImageQuality::ssim(photo(100, 7), photo(100, 7)), std::nullopt);
    EXPECT_EQ(ImageQuality::ssim(photo(64, 48), photo(48, 64)), std::nullopt);
    EXPECT_EQ(ImageQuality::ssim(Picture{}, Picture{}), std::nullopt);
    EXPECT_TRUE(ImageQuality::ssim(photo(8, 8), photo(8, 8, 3)).has_value());
}

TEST(ImageQuality, OnlyWholeBlocksFromTheTopLeftAreMeasured)
{
    // 20 × 20 holds the four blocks of the top-left 16 × 16; a change outside them is not seen,
    // a change inside them is.
    const Picture p = photo(20, 20);
    EXPECT_EQ(ImageQuality::ssim(p, whitenedFrom(p, 16, 0)), 1.0);
    EXPECT_EQ(ImageQuality::ssim(p, whitenedFrom(p, 0, 16)), 1.0);
    EXPECT_LT(*ImageQuality::ssim(p, whitenedFrom(p, 15, 15)), 1.0);
}

TEST(ImageQuality, FlatBlocksCountOneAndDifferentFlatsLess)
{
    const Picture black = filled(16, 16, qRgb(0, 0, 0));
    EXPECT_EQ(ImageQuality::ssim(black, black), 1.0);
    // Luminance term only: (2·0·100 + C1) / (0 + 100² + C1).
    const Picture grey = filled(16, 16, qRgb(100, 100, 100));
    EXPECT_NEAR(*ImageQuality::ssim(black, grey), 6.5025 / (10000 + 6.5025), 1e-9);
}

TEST(ImageQuality, TransparencyIsSeenOverBlack)
{
    const Picture clearWhite = filled(16, 16, qRgba(255, 255, 255, 0));
    EXPECT_EQ(ImageQuality::ssim(clearWhite, filled(16, 16, qRgb(0, 0, 0))), 1.0);
    const auto luma = ImageQuality::luma(filled(2, 1, qRgba(200, 200, 200, 128)));
    ASSERT_TRUE(luma);
    EXPECT_NEAR((*luma)[0], 200 * 128 / 255.0, 0.6);
}

TEST(ImageQuality, LumaUsesTheSameScaleAtBothDepths)
{
    const auto eight = ImageQuality::luma(filled(3, 2, qRgb(10, 200, 90)));
    const auto sixteen = ImageQuality::luma(filled(3, 2, qRgb(10, 200, 90), Picture::Depth::sixteen));
    ASSERT_TRUE(eight && sixteen);
    ASSERT_EQ(eight->size(), 6u);
    ASSERT_EQ(sixteen->size(), 6u);
    EXPECT_NEAR((*eight)[0], 0.299 * 10 + 0.587 * 200 + 0.114 * 90, 1e-9);
    EXPECT_NEAR((*sixteen)[5], (*eight)[5], 1e-9);
}

TEST(ImageQuality, MoreDamageScoresLower)
{
    const Picture p = photo(64, 64);
    Picture slight = p, heavy = p;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64 * 4; ++x) {
            if (x % 4 == 3)
                continue;
            const int delta = ((x / 4 + y) % 2 ? 1 : -1);
            slight.row(y)[x] = uchar(std::clamp(int(p.row(y)[x]) + 4 * delta, 0, 255));
            heavy.row(y)[x] = uchar(std::clamp(int(p.row(y)[x]) + 40 * delta, 0, 255));
        }
    const double s = *ImageQuality::ssim(p, slight), h = *ImageQuality::ssim(p, heavy);
    EXPECT_LT(s, 1.0);
    EXPECT_LT(h, s);
    EXPECT_GT(s, 0.9);
}

// Luma and the block sums on each vector form this processor has (AVX2, AVX-512) give the
// four-lane form's doubles to the bit, and the score is the formula over the two whole luma
// planes: every width from 1 to 40 (every tail after groups of four and eight pixels and of four
// blocks, rests of fewer than 8 pixels) and a wider one, both depths, and see-through pixels
// flattened first.
TEST(ImageQuality, OnEachVectorFormGivesTheScalarLumaAndScore)
{
    using LaneForms::Form;
    using NoisyPictures::Alpha;
    const LaneForms::AllAllowedAgain again;
    const std::vector<Form> forms = LaneForms::vectorFormsHere();
    const std::vector<int> widths = LaneForms::widthsToFortyAnd({ 71 });
    for (const int width : widths)
        for (const int height : { 8, 17 })
            for (const Picture::Depth depth : { Picture::Depth::eight, Picture::Depth::sixteen })
                for (const Alpha alpha : { Alpha::opaque, Alpha::any }) {
                    const quint32 seed = quint32(width * 13 + height);
                    const Picture first = NoisyPictures::noise(width, height, depth, alpha, seed);
                    const Picture second = NoisyPictures::noise(width, height, depth, alpha, seed + 1);
                    LaneForms::use(Form::plain);
                    const auto plainLuma = ImageQuality::luma(first);
                    const auto plainScore = ImageQuality::ssim(first, second);
                    ASSERT_TRUE(plainLuma);
                    for (const Form lanes : forms) {
                        LaneForms::use(lanes);
                        const auto wideLuma = ImageQuality::luma(first);
                        const auto wideScore = ImageQuality::ssim(first, second);
                        ASSERT_TRUE(wideLuma);
                        const std::string form = std::string(LaneForms::name(lanes)) + ", "
                            + (depth == Picture::Depth::sixteen ? "16 bits" : "8 bits");
                        EXPECT_EQ(*wideLuma, *plainLuma) << width << "x" << height << ", " << form;
                        ASSERT_EQ(wideScore.has_value(), plainScore.has_value());
                        if (plainScore) {
                            EXPECT_EQ(*wideScore, *plainScore) << width << "x" << height << ", " << form;
                            // The score, measured band by band, is the formula over the whole planes.
                            EXPECT_EQ(*wideScore,
                                      ImageQuality::ssimOfLuma(*wideLuma, *ImageQuality::luma(second), width, height))
                                << width << "x" << height << ", " << form;
                        }
                    }
                }
}
