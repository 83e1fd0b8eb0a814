/*
 * Checks the words of the size caption and then how they are fitted into a plate of a given width.
 * The first tests build a TileSizeLine from a batch item, an output format and a flag that asks
 * for the output side, and read its texts. The later ones fill a line by hand and pass it to
 * TileSizePlatePlan::make with a fixed text measure, so the expected widths are plain sums and
 * depend on no font. No widget is made in either half.
 */
#include "BrevixUI/PictureMarks/TileSizeLine.h"
#include "BrevixUI/PictureMarks/TileSizePlatePlan.h"

#include "SamplePictures.h"

#include <gtest/gtest.h>

namespace {

// Leaves the compressed size and the outputs untouched; a test that needs a result adds it to the
// returned item.
BatchItem png(qint64 originalBytes, ItemStatus status)
{
    BatchItem item;
    item.sourceFormat = QStringLiteral("PNG");
    item.originalBytes = originalBytes;
    item.status = status;
    return item;
}

ItemOutput output(qint64 bytes)
{
    ItemOutput out;
    out.bytes = bytes;
    return out;
}

TEST(TileSizeLine, ComparesTheResultWithTheOriginal)
{
    // Sizes are decimal, so 4,820,000 bytes read 4.82 MB. The share is 1.11 / 4.82 = 0.230, a
    // saving of 77 percent. The expected text starts with a true minus sign, not a hyphen.
    const TileSizeLine line(pngShrunkToJpeg(), QStringLiteral("JPEG"), false);
    EXPECT_EQ(line.originalFormat, QStringLiteral("PNG"));
    EXPECT_EQ(line.format, QStringLiteral("JPEG"));
    EXPECT_TRUE(line.showsOutput) << "a result shows its output side";
    EXPECT_EQ(line.original, QStringLiteral("4.82 MB"));
    EXPECT_EQ(line.result, QStringLiteral("1.11 MB"));
    EXPECT_EQ(line.percent, QStringLiteral("−77%"));
}

TEST(TileSizeLine, AResultLargerThanItsOriginalShowsItsGrowth)
{
    // 26,000 / 8,000 = 3.25, so the result is 225 percent larger than the original, not 325.
    BatchItem grew = png(8000, ItemStatus::ready());
    grew.compressedBytes = 26000;
    const TileSizeLine line(grew, QStringLiteral("WebP"), false);
    EXPECT_EQ(line.result, QStringLiteral("26 KB"));
    EXPECT_EQ(line.percent, QStringLiteral("+225%"));
}

TEST(TileSizeLine, ShowsOnlyTheOriginalWhenThereIsNothingToCompare)
{
    // The first flag is what the owner passes in, the second what the line must make of it.
    struct Case {
        const char* what;
        BatchItem item;
        bool passedShowsOutput;
        bool showsOutput;
    };
    // The leftover compressed size must not be shown as a result, and the failure also overrules
    // the owner's wish to show the output side.
    BatchItem failed = png(5000, ItemStatus::failed("unreadable"));
    failed.compressedBytes = 100;
    BatchItem larger = png(5000, ItemStatus::ready());
    larger.compressedBytes = 5000; // 0 %
    // 4,000 of 5,000 would read as a saving of 20 percent; the alreadyOptimal flag alone keeps
    // both result and percentage away.
    BatchItem optimal = png(5000, ItemStatus::ready());
    optimal.compressedBytes = 4000;
    optimal.alreadyOptimal = true;
    const Case cases[] {
        {"failed", failed, true, false},
        {"queued, no result", png(5000, ItemStatus::queued()), false, false},
        {"queued, owner shows the output", png(5000, ItemStatus::queued()), true, true},
        {"no saving", larger, false, true},
        {"kept original", optimal, false, true},
    };
    for (const Case& c : cases) {
        const TileSizeLine line(c.item, QStringLiteral("WebP"), c.passedShowsOutput);
        EXPECT_EQ(line.showsOutput, c.showsOutput) << c.what;
        EXPECT_EQ(line.original, QStringLiteral("5 KB")) << c.what;
        EXPECT_EQ(line.result, std::nullopt) << c.what;
        EXPECT_EQ(line.percent, std::nullopt) << c.what;
    }
}

TEST(TileSizeLine, SeveralOutputsCountFilesWithoutABadge)
{
    BatchItem item = png(900'000, ItemStatus::ready());
    // Together the outputs are a third of the original, yet no percentage is given: with several
    // outputs the count takes the place of the size.
    item.setOutputs({output(100'000), output(200'000)});
    const TileSizeLine line(item, QStringLiteral("AVIF"), false);
    EXPECT_EQ(line.result, QStringLiteral("2 files"));
    EXPECT_EQ(line.percent, std::nullopt);
    EXPECT_TRUE(line.showsOutput);
}

// Every character 6 points wide, whatever its style.
double sixPoints(const QString& text, TileSizePlatePlan::TextRole)
{
    return 6.0 * text.size();
}

TEST(TileSizePlatePlan, ChipsDimTheOriginalWhileTheOutputShows)
{
    TileSizeLine line;
    line.originalFormat = QStringLiteral("png");
    line.format = QStringLiteral("WebP");
    line.original = QStringLiteral("5 KB");
    line.showsOutput = true;
    auto plan = TileSizePlatePlan::make(line, false, 500, sixPoints);
    // The format is put in capitals for the chip. Its width is the text between two paddings of 6:
    // three letters give 6 + 18 + 6 = 30, and four give 36.
    EXPECT_EQ(plan.originalChip, (TileSizePlatePlan::Chip {"PNG", true, 6 + 18 + 6}));
    EXPECT_TRUE(plan.showsArrow);
    EXPECT_EQ(plan.outputChip, (TileSizePlatePlan::Chip {"WEBP", false, 6 + 24 + 6}));

    line.showsOutput = false;
    plan = TileSizePlatePlan::make(line, false, 500, sixPoints);
    EXPECT_FALSE(plan.originalChip->dimmed);
    EXPECT_FALSE(plan.showsArrow);
    EXPECT_FALSE(plan.outputChip);

    // With no original format the arrow has nothing to point from, so it stays away even when the
    // output chip is shown.
    line.originalFormat.reset();
    plan = TileSizePlatePlan::make(line, false, 500, sixPoints);
    EXPECT_FALSE(plan.originalChip || plan.outputChip || plan.showsArrow) << "an empty chips row";
    line.showsOutput = true;
    plan = TileSizePlatePlan::make(line, false, 500, sixPoints);
    EXPECT_TRUE(plan.outputChip && !plan.showsArrow);
}

TEST(TileSizePlatePlan, SizesFallBackAsThePlateNarrows)
{
    TileSizeLine line;
    line.original = QStringLiteral("4.82 MB");
    line.result = QStringLiteral("1.11 MB");
    line.percent = QStringLiteral("−77%");
    // Badge: 4 + 24 + 4 = 32. With the original: 8 + 17×6 + 6 + 32 + 4 = 152; without: 8 + 42 + 42 = 92.
    struct Case {
        double width;
        TileSizePlatePlan::Sizes sizes;
        QString text;
        double sizesWidth;
    };
    // Each width sits at a limit: 152 is an exact fit, and one point less drops the original. At
    // 91 the remaining pill of 92 no longer fits, so only the badge is left. It keeps its 32
    // points even in a width of 10, where it overflows rather than vanishes.
    const Case cases[] {
        {152, TileSizePlatePlan::Sizes::withOriginal, "4.82 MB → 1.11 MB", 152},
        {151, TileSizePlatePlan::Sizes::withoutOriginal, "1.11 MB", 92},
        {91, TileSizePlatePlan::Sizes::badgeOnly, "", 32},
        {10, TileSizePlatePlan::Sizes::badgeOnly, "", 32},
    };
    for (const Case& c : cases) {
        const auto plan = TileSizePlatePlan::make(line, true, c.width, sixPoints);
        EXPECT_EQ(plan.sizes, c.sizes) << c.width;
        EXPECT_EQ(plan.sizeText, c.text) << c.width;
        EXPECT_EQ(plan.sizesWidth, c.sizesWidth) << c.width;
    }

    // Without a saving there is no badge to fall back to: the shortest pill stays, dimmer.
    TileSizeLine plain;
    // There is no result either, so the pill falls back to the original size and reports that its
    // text is not a result. Four characters need 24 points, far more than the 5 offered.
    plain.original = QStringLiteral("5 KB");
    const auto plan = TileSizePlatePlan::make(plain, true, 5, sixPoints);
    EXPECT_EQ(plan.sizes, TileSizePlatePlan::Sizes::withoutOriginal);
    EXPECT_EQ(plan.sizeText, QStringLiteral("5 KB"));
    EXPECT_FALSE(plan.sizeTextShowsResult);
    EXPECT_FALSE(plan.badge);
}

}
