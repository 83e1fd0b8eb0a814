/*
 * Checks EncoderBench::search with made-up encoders, so no real codec runs and the results can be
 * worked out by hand. A test passes a number of rounds, a reference picture, a target score and a
 * callback; search calls back with the qualities it wants tried, and the tests watch both the
 * point returned and the calls made.
 */
#include "BrevixCore/Pipeline/Quality/EncoderBench.h"

#include "BrevixCore/Pipeline/Quality/ImageQuality.h"

#include "SyntheticPhoto.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A stand-in encoder whose damage shrinks as quality rises: every other pixel is pushed by
// (1 − quality) × 60, and the "file" is 1000 × quality bytes.
EncoderBench::Encoded damaged(const Picture& reference, double quality)
{
    Picture p = reference;
    const int delta = int((1 - quality) * 60);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c) {
                uchar& v = p.row(y)[4 * x + c];
                // The sum is done in int and clamped before the cast, since uchar would wrap: at
                // quality 0.5 delta is 30, and 250 + 30 must become 255, not 24.
                v = uchar(std::clamp(int(v) + ((x + y) % 2 ? delta : -delta), 0, 255));
            }
    return {qint64(1000 * quality), p};
}

}

TEST(EncoderBench, FindsTheLowestQualityMeetingTheTarget)
{
    const Picture reference = SyntheticPhoto::photo(64, 64);
    std::vector<double> asked;
    const auto encode = [&](double q) { asked.push_back(q); return damaged(reference, q); };
    const std::optional<EncoderBench::Point> point = EncoderBench::search(6, reference, 0.9, encode);
    ASSERT_TRUE(point);
    EXPECT_EQ(asked.size(), 6u);
    EXPECT_DOUBLE_EQ(asked.front(), 0.55);
    EXPECT_GE(point->ssim, 0.9);
    EXPECT_EQ(point->bytes, qint64(1000 * point->quality));
    // The next lower quality tried was below the target.
    for (double q : asked) {
        // damaged gives the same picture for the same quality, so the score can be worked out
        // again here instead of being recorded during the search.
        if (q < point->quality) {
            EXPECT_LT(*ImageQuality::ssim(reference, damaged(reference, q).decoded), 0.9);
        }
    }
}

TEST(EncoderBench, NothingWithoutRoundsOrAMetTargetOrAScore)
{
    const Picture reference = SyntheticPhoto::photo(64, 64);
    int calls = 0;
    const auto encode = [&](double q) { ++calls; return damaged(reference, q); };
    EXPECT_EQ(EncoderBench::search(0, reference, 0.5, encode), std::nullopt);
    EXPECT_EQ(calls, 0);
    // SSIM is at most 1, so no quality can reach a target of 1.01.
    EXPECT_EQ(EncoderBench::search(5, reference, 1.01, encode), std::nullopt);

    calls = 0;
    const auto wrongSize = [&](double) { ++calls; return EncoderBench::Encoded{10, SyntheticPhoto::photo(32, 64)}; };
    EXPECT_EQ(EncoderBench::search(5, reference, 0.5, wrongSize), std::nullopt);
    EXPECT_EQ(calls, 1) << "the search ends at the first round without a score";
}

TEST(EncoderBench, AnEncodeErrorReachesTheCaller)
{
    const Picture reference = SyntheticPhoto::photo(16, 16);
    const auto failing = [](double) -> EncoderBench::Encoded { throw std::runtime_error("encoder broke"); };
    EXPECT_THROW(EncoderBench::search(3, reference, 0.9, failing), std::runtime_error);
}
