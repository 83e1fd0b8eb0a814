// A JPEG decode under way ends soon after the picture's work is stopped, as stopped rather than as
// a file that failed; without a stop it runs to the end as before.
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Threads/SpareCores.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kRows = 1024;

TEST(ImageSourceStop, AStoppedPicturesJpegDecodeEndsMidWayAsStopped)
{
    const auto source = ImageSource::fromData(PictureFixtures::jpeg(PictureFixtures::quadrants(64, kRows)));
    ASSERT_TRUE(source);
    const struct {
        const char* step;
        std::function<void()> decode;
    } steps[] = {
        {"decode", [&] { (void)source->decode(); }},
        {"rows", [&] { (void)source->decodeRows({RowRange{0, kRows / 2}, RowRange{kRows / 2 + 8, 16}}); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        int asked = 0;
        const std::function<bool()> stopsAtTheThirdQuestion = [&] { return ++asked >= 3; };
        const SpareCores::StopWhen stopWhen(stopsAtTheThirdQuestion);
        EXPECT_THROW(step.decode(), SpareCores::Stopped);
        EXPECT_EQ(asked, 3) << "asked until it answered stopped, and then no more";
    }
}

TEST(ImageSourceStop, AJpegDecodeThatIsNotStoppedAsksAsItGoesAndEndsWhole)
{
    const auto source = ImageSource::fromData(PictureFixtures::jpeg(PictureFixtures::quadrants(64, kRows)));
    ASSERT_TRUE(source);
    int asked = 0;
    const std::function<bool()> never = [&] { return ++asked < 0; };
    const SpareCores::StopWhen stopWhen(never);
    const std::optional<Picture> picture = source->decode();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height, kRows);
    EXPECT_GT(asked, kRows / 64) << "asked every few rows, not once";
}

} // namespace
