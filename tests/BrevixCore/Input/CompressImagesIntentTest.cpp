/*
 * Checks the texts a compress run reports and the preset list it offers. Counts become one
 * sentence, either from a ready tally or from a run whose output and failure lists are counted
 * first. The offered presets are held against the built-in table, so the two must change together.
 */
#include "BrevixCore/Input/CompressImagesIntent.h"
#include "BrevixCore/Presets/Preset.h"

#include <gtest/gtest.h>

namespace {

TEST(CompressImagesIntent, SummaryNamesOnlyWhatHappened)
{
    struct Case
    {
        CompressImagesIntent::Tally tally;
        const char* text;
    };
    // The five counts are, in order, compressed, left as they were, unreadable, uncompressed and
    // unwritten. A zero drops its part, so {2, 0, 1, 3, 1} gives four parts, and all zeros give
    // "Nothing to do."
    const Case cases[] = {
        {{3, 1, 2, 0, 0}, "Compressed 3 \u00B7 1 left as they were \u00B7 2 couldn\u2019t be read."},
        {{0, 0, 0, 0, 0}, "Nothing to do."},
        {{0, 0, 2, 0, 0}, "2 couldn\u2019t be read."},
        {{0, 1, 0, 0, 0}, "1 left as they were."},
        {{1, 0, 0, 0, 0}, "Compressed 1."},
        {{12345, 0, 1, 0, 0}, "Compressed 12345 \u00B7 1 couldn\u2019t be read."},
        {{2, 0, 0, 0, 1}, "Compressed 2 \u00B7 1 couldn\u2019t be written."},
        {{2, 0, 1, 3, 1}, "Compressed 2 \u00B7 1 couldn\u2019t be read \u00B7 3 couldn\u2019t be compressed \u00B7 1 couldn\u2019t be written."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompressImagesIntent::summary(c.tally), QString::fromUtf8(c.text));
}

TEST(CompressImagesIntent, TallyCountsKeptOriginalsAndUncompressedFilesApart)
{
    ShortcutRun::Run run;
    // The last member marks an original that was kept, so b.jpg counts as left alone and three
    // outputs read as "Compressed 2".
    run.outputs = {{"a-web.jpg", "x", false}, {"b.jpg", "y", true}, {"c-web.jpg", "z", false}};
    run.unreadable = {"d.txt", "e.txt"};
    run.uncompressed = {"f.png"};
    EXPECT_EQ(CompressImagesIntent::summary(run),
              QString::fromUtf8("Compressed 2 \u00B7 1 left as they were \u00B7 2 couldn\u2019t be read \u00B7 1 couldn\u2019t be compressed."));
}

TEST(CompressImagesIntent, UnknownPresetMessageKeepsTheIdAsGiven)
{
    EXPECT_EQ(CompressImagesIntent::unknownPresetMessage("Web "), "No preset called Web .");
}

TEST(PresetChoice, OffersEveryBuiltInPresetInTableOrder)
{
    QStringList offered, builtIn;
    for (const PresetChoice& choice : PresetChoice::allCases())
        offered.append(choice.rawValue);
    for (const Preset& preset : Preset::builtIn())
        builtIn.append(preset.id);
    EXPECT_EQ(offered, builtIn);
    EXPECT_EQ(PresetChoice::fromRawValue("ig-square")->title, "Instagram post");
    EXPECT_EQ(PresetChoice::fromRawValue("story")->title, "Story / Reel");
    // Ids match exactly: another case or a trailing space finds no preset.
    EXPECT_FALSE(PresetChoice::fromRawValue("IG-SQUARE"));
    EXPECT_FALSE(PresetChoice::fromRawValue("web "));
}

}
