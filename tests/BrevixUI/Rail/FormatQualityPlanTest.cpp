// The words and the layout of the Format and Quality groups, without widgets.
#include "BrevixUI/Rail/FormatQualityPlan.h"

#include <gtest/gtest.h>

using namespace FormatQualityPlan;

// The order matters as well as the words, since a segment is chosen by its index: 0 is JPEG and 5
// is JXL.
TEST(FormatQualityPlan, SixFormatsInMenuOrderWithWhatEachIsFor)
{
    const QList<RailOption<OutputFormat>> options = formatOptions();
    const QList<std::tuple<OutputFormat, QString, QString>> expected = {
        {OutputFormat::jpeg, "JPEG", "Everyday photographs"},
        {OutputFormat::png, "PNG", "Transparency, logos, screenshots"},
        {OutputFormat::webp, "WebP", "Photographs on the web"},
        {OutputFormat::avif, "AVIF", "Smaller web photographs"},
        {OutputFormat::heic, "HEIC", "Photos on Apple devices"},
        {OutputFormat::jxl, "JXL", "Archiving at the smallest size"},
    };
    // Stops here on a different count, because the loop uses the index of one list to read the
    // other and could run past its end.
    ASSERT_EQ(options.size(), expected.size());
    for (qsizetype i = 0; i < options.size(); ++i) {
        EXPECT_EQ(options[i].value, std::get<0>(expected[i]));
        EXPECT_EQ(options[i].label, std::get<1>(expected[i]));
        EXPECT_EQ(options[i].tip, std::get<2>(expected[i]));
    }
}

TEST(FormatQualityPlan, ThreeEffortsWithTheirTips)
{
    const QList<RailOption<EncoderEffort>> options = effortOptions();
    ASSERT_EQ(options.size(), 3);
    EXPECT_EQ(options[0].label, "Fast");
    EXPECT_EQ(options[0].tip, "Quickest to write. The picture is the same either way");
    EXPECT_EQ(options[1].label, "Balanced");
    EXPECT_EQ(options[1].tip, QStringLiteral("The encoder\u2019s own recommended setting"));
    EXPECT_EQ(options[2].value, EncoderEffort::thorough);
    EXPECT_EQ(options[2].tip, "Hunts longer for a smaller file. Same picture, more time");
}

// The number is the quality times 100, rounded to a whole point; the word depends on the quality
// and, at the top, on the format too.
TEST(FormatQualityPlan, TheQualityAsANumberAWordAndSpoken)
{
    struct Case
    {
        OutputFormat format;
        double quality;
        const char* spoken;
    };
    // At 1.0 JXL says "Lossless" where JPEG says "Best". Being shown as nearly 100 is not enough:
    // JXL at 0.994 gives 99.4, reads 99 and stays "Best". For 0.125 the number is 12.5, which goes
    // up to 13.
    const Case cases[] = {
        {OutputFormat::jpeg, 0.6, "60, Medium"},   {OutputFormat::jxl, 1.0, "100, Lossless"},
        {OutputFormat::jpeg, 1.0, "100, Best"},    {OutputFormat::webp, 0.125, "13, Rough"}, // halves away from 0
        {OutputFormat::jxl, 0.994, "99, Best"},    {OutputFormat::avif, 0.75, "75, Good"},
        {OutputFormat::heic, 0.3, "30, Low"},
    };
    for (const Case& c : cases) {
        CompressionSettings settings;
        settings.format = c.format;
        settings.quality = c.quality;
        EXPECT_EQ(spokenQuality(settings), c.spoken);
    }
    // The number alone, without the word, for places that show the two apart.
    EXPECT_EQ(percentText(0.6), "60");
}

TEST(FormatQualityPlan, TheGroupHoldsQualityEffortOrBothByFormat)
{
    struct Case
    {
        OutputFormat format;
        QualityLayout layout;
    };
    // The values are, in order: title, shows quality, shows effort, the effort has its own title,
    // room above the effort. PNG has the effort alone, so the group takes its title and the effort
    // needs neither a second one nor room above.
    const Case cases[] = {
        {OutputFormat::png, {"Effort", false, true, false, 0}},
        {OutputFormat::avif, {"Quality", true, true, true, 16}},
        {OutputFormat::jxl, {"Quality", true, true, true, 16}},
        {OutputFormat::jpeg, {"Quality", true, false, true, 16}},
        {OutputFormat::webp, {"Quality", true, false, true, 16}},
        {OutputFormat::heic, {"Quality", true, false, true, 16}},
    };
    for (const Case& c : cases) {
        const QualityLayout layout = qualityLayout(c.format);
        EXPECT_EQ(layout.title, c.layout.title);
        EXPECT_EQ(layout.showsQuality, c.layout.showsQuality);
        EXPECT_EQ(layout.showsEffort, c.layout.showsEffort);
        // The last two values describe the effort, so they are compared only where it shows. For
        // JPEG, WebP and HEIC the true and 16 in the table are not checked.
        if (layout.showsEffort) {
            EXPECT_EQ(layout.effortShowsTitle, c.layout.effortShowsTitle);
            EXPECT_EQ(layout.effortPaddingAbove, c.layout.effortPaddingAbove);
        }
    }
}

TEST(FormatQualityPlan, TheEffortHintFollowsTheFormatAndForPngTheEffort)
{
    // For PNG the hint changes with the effort, from 8% through 9% to 14% smaller, with the time
    // growing alongside.
    EXPECT_EQ(effortHint(OutputFormat::png, EncoderEffort::fast), "About 8% smaller. Half a second an image.");
    EXPECT_EQ(effortHint(OutputFormat::png, EncoderEffort::balanced), "About 9% smaller. A second or two an image.");
    EXPECT_EQ(effortHint(OutputFormat::png, EncoderEffort::thorough), "About 14% smaller. Around 15 seconds an image.");
    // AVIF and JXL say the same at the lowest and the highest effort, so their hint does not
    // depend on the choice.
    for (const EncoderEffort effort : {EncoderEffort::fast, EncoderEffort::thorough}) {
        EXPECT_EQ(effortHint(OutputFormat::avif, effort), "Slower search for a smaller file.");
        EXPECT_EQ(effortHint(OutputFormat::jxl, effort), "Slower search for a smaller file.");
    }
    // These formats have no effort control in the layout above, and so no hint to put under one.
    for (const OutputFormat format : {OutputFormat::jpeg, OutputFormat::webp, OutputFormat::heic})
        EXPECT_FALSE(effortHint(format, EncoderEffort::thorough));
}

TEST(FormatQualityPlan, TheWarningCountsFilesThatDoNotFit)
{
    // With nothing over the target there is no line at all, rather than one that says 0 files. One
    // file and several differ in the plural.
    EXPECT_FALSE(warningLine(0));
    EXPECT_EQ(warningLine(1), QStringLiteral("1 file won\u2019t fit"));
    EXPECT_EQ(warningLine(3), QStringLiteral("3 files won\u2019t fit"));
}
