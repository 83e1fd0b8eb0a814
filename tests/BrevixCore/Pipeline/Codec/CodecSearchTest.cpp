/*
 * Checks how a quality setting maps onto the platform encoder's scale, and which qualities the
 * target-size search tries. No picture is encoded: FakeRun returns as many bytes as its size
 * function gives for a quality and keeps the qualities in the order asked. The search tests build
 * settings with withTarget, hand fake.run() to searchTargetSize, then check the outcome, in most
 * of them together with that record, which shows where the search went and how many runs it cost.
 */
#include "BrevixCore/Pipeline/CodecSearch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CodecQuality, ImageIOQualityMapping)
{
    // The scale is not one straight line: going from 0.6 to 0.75 adds 0.05, going from 0.9 to 1.0
    // adds 0.28. Settings outside 0 to 1 take the nearer end, and NaN takes the low end, 0.05.
    const struct {
        double setting, platform;
    } cases[] = {
        { 0.6, 0.4 }, { 0.75, 0.45 }, { 0.85, 0.596667 }, { 1.0, 0.95 }, { 0.0, 0.05 }, { 0.3, 0.2 }, { 0.15, 0.125 },
        { 0.5, 0.325 }, { 0.9, 0.67 }, { -1, 0.05 }, { 2, 0.95 }, { std::nan(""), 0.05 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Codec::imageIOQuality(c.setting), c.platform, 1e-6) << c.setting;
    for (const double setting : { 0.1, 0.3, 0.55, 0.6, 0.8, 0.95, 1.0 })
        EXPECT_NEAR(Codec::settingForImageIOQuality(Codec::imageIOQuality(setting)), setting, 1e-9) << setting;
}

// A stand-in for the core run whose size follows the quality; it records every quality asked for.
struct FakeRun {
    std::function<qint64(double)> sizeAt;
    std::optional<int> failAtRun;
    std::vector<double> qualities;

    CodecOutcome<Codec::Result> operator()(const CompressionSettings& s)
    {
        qualities.push_back(s.quality);
        // The quality is recorded before this check, so runs count from 1 and the failing run is
        // in the record too.
        if (failAtRun && int(qualities.size()) == *failAtRun)
            return CodecError::undecodable();
        Codec::Result r;
        r.data = QByteArray(sizeAt(s.quality), 'x');
        return r;
    }
    // The lambda keeps a pointer to this object, so the FakeRun must stay alive and in place for
    // as long as the search runs.
    Codec::CoreRun run() { return [this](const CompressionSettings& s) { return (*this)(s); }; }
};

CompressionSettings withTarget(qint64 target, OutputFormat format = OutputFormat::jpeg, double quality = 0.8)
{
    CompressionSettings s;
    s.format = format;
    s.quality = quality;
    s.targetBytes = target;
    return s;
}

TEST(CodecSearch, OneRunWhenThereIsNothingToSearch)
{
    const struct {
        qint64 target;
        OutputFormat format;
    } cases[] = {
        { 0, OutputFormat::jpeg },      // no target
        { 100, OutputFormat::png },     // PNG never searches
        { 900, OutputFormat::jpeg },    // the first run already fits
        { 800, OutputFormat::webp },    // fits exactly
    };
    for (const auto& c : cases) {
        FakeRun fake { [](double q) { return qint64(q * 1000); }, {}, {} };
        const auto result = Codec::searchTargetSize(withTarget(c.target, c.format), fake.run());
        ASSERT_TRUE(result);
        EXPECT_EQ(fake.qualities, std::vector<double> { 0.8 }) << c.target;
        EXPECT_EQ(result.value().data.size(), 800);
    }
}

TEST(CodecSearch, BisectsToTheBestFit)
{
    FakeRun fake { [](double q) { return qint64(q * 1000); }, {}, {} };
    const auto result = Codec::searchTargetSize(withTarget(300), fake.run());
    ASSERT_TRUE(result);
    ASSERT_EQ(fake.qualities.size(), 9u);
    // The first run at 0.8 gives 800 bytes, so the search halves between the floor 0.05 and 0.8.
    // Plain halving then tries 0.425 (425, too big), 0.2375 (237, fits), 0.33125 (331, too big)
    // and so on, ending near 0.299 with 299 bytes.
    EXPECT_DOUBLE_EQ(fake.qualities[1], (0.05 + 0.8) / 2);
    EXPECT_LE(result.value().data.size(), 300);
    EXPECT_GE(result.value().data.size(), 295); // 8 halvings of 0.75 land within 0.003 of the target
}

TEST(CodecSearch, NoFitGivesTheSmallestStepNotTheFirstRun)
{
    // Even quality 0 would give 1000 bytes, so a target of 100 is out of reach and each step
    // misses. The loop below starts at 1 to leave out the first run, whose 1080 bytes must not
    // come back.
    FakeRun fake { [](double q) { return qint64(1000 + q * 100); }, {}, {} };
    const auto result = Codec::searchTargetSize(withTarget(100), fake.run());
    ASSERT_TRUE(result);
    ASSERT_EQ(fake.qualities.size(), 9u);
    qint64 smallest = LLONG_MAX;
    for (size_t i = 1; i < fake.qualities.size(); ++i)
        smallest = std::min(smallest, qint64(1000 + fake.qualities[i] * 100));
    EXPECT_EQ(result.value().data.size(), smallest);
}

TEST(CodecSearch, AFittingResultIsNeverReplacedByALargerOne)
{
    // Sizes that do not grow with quality: a fit found early must survive later misses.
    FakeRun fake { [](double q) { return q > 0.3 && q < 0.5 ? qint64(50) : qint64(500); }, {}, {} };
    // Of the sizes here only those between 0.3 and 0.5 fit. The first halving, 0.425, lands there
    // with 50 bytes; a step up to 0.6125 then gives 500, which must not take its place.
    const auto result = Codec::searchTargetSize(withTarget(100), fake.run());
    ASSERT_TRUE(result);
    EXPECT_EQ(result.value().data.size(), 50);
}

TEST(CodecSearch, AFailingRunEndsTheSearch)
{
    // Run 1 fails before the search has begun. Run 4 fails after 0.2375 has already given a
    // fitting 237 bytes, so the error must win over a fit in hand.
    for (const int failing : { 1, 4 }) {
        FakeRun fake { [](double q) { return qint64(q * 1000); }, failing, {} };
        const auto result = Codec::searchTargetSize(withTarget(300), fake.run());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), CodecError::undecodable());
        EXPECT_EQ(int(fake.qualities.size()), failing);
    }
}

TEST(CodecSearch, AnEmptyRoundIsAFailureNotAFit)
{
    // Nothing is smaller than an empty file: counting it as a fit would hand back no picture.
    for (const qint64 target : { qint64(0), qint64(300) }) {
        FakeRun fake { [](double q) { return q < 0.5 ? qint64(0) : qint64(q * 1000); }, {}, {} };
        const auto first = Codec::searchTargetSize(withTarget(target, OutputFormat::jpeg, 0.3), fake.run());
        ASSERT_FALSE(first) << target;
        EXPECT_EQ(first.error(), CodecError::encodingFailed());
    }
    // Here the first run is good, 800 bytes at 0.8, and the empty result comes from the first
    // halving at 0.425.
    FakeRun fake { [](double q) { return q < 0.5 ? qint64(0) : qint64(q * 1000); }, {}, {} };
    const auto searched = Codec::searchTargetSize(withTarget(300), fake.run());
    ASSERT_FALSE(searched);
    EXPECT_EQ(searched.error(), CodecError::encodingFailed());
}

}
