/*
 * Pins down the table of built-in presets: the order and texts of its rows, how they fall into
 * groups, and which settings fields each one writes. The helpers look a preset up by id and run
 * its function on a copy of some settings, so results can be fed into a further preset. The
 * strictest test compares whole settings records, starting once from the defaults and once from
 * values far from them. The tables below restate the built-in ones, so a changed row has to be
 * changed in both places.
 */
#include "BrevixCore/Presets/Preset.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Style = NamingRule::Style;

// Hands out a reference into the built-in table, which stays valid because builtIn() returns the
// same list on each call. An unknown id is reported as a failure and answered with a static empty
// preset, so the test can go on without a dangling reference.
const Preset& preset(const char* id)
{
    for (const Preset& p : Preset::builtIn()) {
        if (p.id == QLatin1String(id))
            return p;
    }
    ADD_FAILURE() << "no preset " << id;
    static const Preset none;
    return none;
}

// Takes the settings by value, so the caller's record is untouched and calls can be nested to
// apply presets one after the other.
CompressionSettings applied(const char* id, CompressionSettings settings = {})
{
    // Calling an unset function would crash the whole run where a single failed test is wanted.
    if (preset(id).apply)
        preset(id).apply(settings);
    return settings;
}

TEST(Preset, TableInOrder)
{
    struct Row
    {
        const char* id;
        PresetGroup group;
        const char* label;
        const char* detail;
    };
    const Row rows[] = {
        {"web", PresetGroup::web, "Web", "JPEG 75, max 2560 px"},
        {"web-webp", PresetGroup::web, "Web", "WebP 80"},
        {"retina", PresetGroup::web, "Retina @2x", "JPEG 70"},
        {"hero", PresetGroup::web, "Hero image", "max 3000 px"},
        {"ig-square", PresetGroup::social, "Instagram post", "1080 × 1080"},
        {"ig-portrait", PresetGroup::social, "Instagram portrait", "1080 × 1350"},
        {"story", PresetGroup::social, "Story / Reel", "1080 × 1920"},
        {"yt-thumb", PresetGroup::social, "YouTube thumbnail", "1280 × 720"},
        {"email", PresetGroup::sending, "Email under 1 MB", ""},
        {"email-5", PresetGroup::sending, "Email under 5 MB", ""},
        {"mls", PresetGroup::sending, "Real estate (MLS)", "2048 px · under 2 MB"},
        {"client", PresetGroup::sending, "Client delivery", "HEIC 85"},
        {"lossless", PresetGroup::keepQuality, "Lossless PNG", ""},
        {"archive", PresetGroup::keepQuality, "Archive", "original size, light compression"},
    };
    const QList<Preset>& table = Preset::builtIn();
    // This has to be fatal, because the loop below indexes the table by the number of expected
    // rows.
    ASSERT_EQ(table.size(), qsizetype(std::size(rows)));
    // The same address twice shows that the list is not rebuilt per call, which the references
    // returned by preset() rely on.
    EXPECT_EQ(&table, &Preset::builtIn());
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].id);
        // The expected texts are UTF-8 literals with signs such as × and ·, so they are decoded
        // explicitly.
        EXPECT_EQ(table[i].id, QString::fromUtf8(rows[i].id));
        EXPECT_EQ(table[i].group, rows[i].group);
        EXPECT_EQ(table[i].label, QString::fromUtf8(rows[i].label));
        EXPECT_EQ(table[i].detail, QString::fromUtf8(rows[i].detail));
        // Each row needs a function; one without it would be a menu entry that does nothing.
        EXPECT_NE(table[i].apply, nullptr);
    }
    // Checks the code points themselves, so that a look-alike such as the letter x is caught. In
    // "1080 × 1080" four digits and a space put the sign at index 5; in "2048 px · under 2 MB" the
    // dot is at index 8.
    EXPECT_EQ(preset("ig-square").detail.at(5), QChar(0x00D7));
    EXPECT_EQ(preset("mls").detail.at(8), QChar(0x00B7));
}

TEST(Preset, MenuTitlesAndGroups)
{
    // The title joins label and detail with a middle dot. A detail may contain that dot itself,
    // and an empty one adds no separator, as "Lossless PNG" shows.
    EXPECT_EQ(preset("mls").menuTitle(), QString::fromUtf8("Real estate (MLS) · 2048 px · under 2 MB"));
    EXPECT_EQ(preset("lossless").menuTitle(), QStringLiteral("Lossless PNG"));
    EXPECT_EQ(preset("web").menuTitle(), QStringLiteral("Web · JPEG 75, max 2560 px"));

    const auto groups = Preset::grouped();
    // Fatal because the loop uses the size of the result to index two arrays of four entries.
    ASSERT_EQ(groups.size(), 4);
    const std::pair<PresetGroup, const char*> expected[] = {
        {PresetGroup::web, "Web"}, {PresetGroup::social, "Social"}, {PresetGroup::sending, "Sending"},
        {PresetGroup::keepQuality, "Keep quality"}};
    const qsizetype sizes[] = {4, 4, 4, 2};
    // Collects the ids over all groups. The sizes 4 + 4 + 4 + 2 make 14, and 14 distinct ids then
    // prove that no preset is listed twice.
    std::set<QString> ids;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].first, expected[i].first);
        EXPECT_EQ(title(groups[i].first), QString::fromUtf8(expected[i].second));
        EXPECT_EQ(groups[i].second.size(), sizes[i]);
        for (const Preset& p : groups[i].second) {
            EXPECT_EQ(p.group, groups[i].first);
            ids.insert(p.id);
        }
    }
    EXPECT_EQ(ids.size(), 14u);
    // Both "Web" rows stay distinct presets: a preset is its id.
    EXPECT_EQ(groups[0].second[0].label, groups[0].second[1].label);
    EXPECT_NE(groups[0].second[0], groups[0].second[1]);
    // The stored name is a fixed key, separate from the title "Keep quality" that is shown.
    EXPECT_EQ(storedName(PresetGroup::keepQuality), "keepQuality");
    EXPECT_EQ(Preset::withID(QStringLiteral("story"))->label, QStringLiteral("Story / Reel"));
    // Lookup by id is case-sensitive and gives an empty result when nothing matches.
    EXPECT_FALSE(Preset::withID(QStringLiteral("Story")));
}

// Settings with every field away from what any row writes, so that a row touching a field it
// does not name shows up.
CompressionSettings unusual()
{
    CompressionSettings s;
    s.format = OutputFormat::avif;
    s.quality = 0.4;
    s.maxLongEdge = 1234;
    // The setter also rewrites the metadata policy, so the policy is assigned after it; the other
    // way round the mixed values would be lost.
    s.setStripMetadata(true);
    s.metadata = MetadataPolicy{false, true, true};
    s.colour = ColourHandling::keepOriginalProfile;
    s.effort = EncoderEffort::thorough;
    s.progressiveJPEG = false;
    s.sharpenAfterResize = false;
    s.reducePNGColours = false;
    s.chromaSubsampling = ChromaSubsampling::half;
    s.naming = NamingRule{Style::prefix, QStringLiteral("x-"), QStringLiteral("a"), QStringLiteral("b")};
    s.setKeepOriginalName(true);
    // setKeepOriginalName(true) switches the style to original. Assigning the rule again brings
    // the prefix style back while the flag stays on.
    s.naming = NamingRule{Style::prefix, QStringLiteral("x-"), QStringLiteral("a"), QStringLiteral("b")};
    s.targetBytes = 777;
    s.keepAspectRatio = false;
    s.resizeWidth = 333;
    s.resizeHeight = 444;
    s.shapeChoice = SizeShape::threeTwo;
    s.cropAnchor = CropAnchor::topLeft;
    s.appliesShapeToAll = false;
    // An engaged watermark, even a blank one, shows up if a preset clears the field.
    s.watermark = Watermark();
    s.saveInto = SaveLayout::folderEach;
    return s;
}

TEST(Preset, EachRowWritesExactlyItsFields)
{
    // An empty quality, size or colour, or a null suffix, means that the row leaves the field as
    // it was. The other columns are written by each row, so a 0 for longEdge or target is a real
    // write that clears an earlier limit.
    struct Writes
    {
        const char* id;
        OutputFormat format;
        std::optional<double> quality;
        int longEdge;
        qint64 target;
        SizeShape shape;
        std::optional<PixelBox> size;
        bool keepAspect;
        MetadataPolicy metadata;
        std::optional<ColourHandling> colour;
        const char* suffix;
    };
    const auto jpeg = OutputFormat::jpeg;
    const auto sRGB = ColourHandling::convertToSRGB;
    const auto own = ColourHandling::keepOriginalProfile;
    const MetadataPolicy none{false, false, false};
    const Writes rows[] = {
        {"web", jpeg, 0.75, 2560, 0, SizeShape::automatic, {}, true, none, sRGB, nullptr},
        {"web-webp", OutputFormat::webp, 0.8, 2560, 0, SizeShape::automatic, {}, true, none, sRGB, nullptr},
        {"retina", jpeg, 0.7, 3200, 0, SizeShape::automatic, {}, true, none, sRGB, "@2x"},
        {"hero", jpeg, 0.82, 3000, 0, SizeShape::automatic, {}, true, none, sRGB, nullptr},
        {"ig-square", jpeg, 0.82, 0, 0, SizeShape::square, PixelBox{1080, 1080}, false, none, sRGB, nullptr},
        {"ig-portrait", jpeg, 0.82, 0, 0, SizeShape::fourFive, PixelBox{1080, 1350}, false, none, sRGB, nullptr},
        {"story", jpeg, 0.82, 0, 0, SizeShape::nineSixteen, PixelBox{1080, 1920}, false, none, sRGB, nullptr},
        {"yt-thumb", jpeg, 0.85, 0, 2000000, SizeShape::custom, PixelBox{1280, 720}, false, none, sRGB, nullptr},
        {"email", jpeg, 0.85, 3000, 1000000, SizeShape::automatic, {}, true, none, {}, nullptr},
        {"email-5", jpeg, 0.9, 4000, 5000000, SizeShape::automatic, {}, true, none, {}, nullptr},
        {"mls", jpeg, 0.9, 2048, 2000000, SizeShape::automatic, {}, true, {true, false, false}, sRGB, nullptr},
        {"client", OutputFormat::heic, 0.85, 0, 0, SizeShape::automatic, {}, true, {true, true, false}, own, "-final"},
        {"lossless", OutputFormat::png, {}, 0, 0, SizeShape::automatic, {}, true, {true, true, true}, own, nullptr},
        {"archive", OutputFormat::heic, 0.95, 0, 0, SizeShape::automatic, {}, true, {true, true, true}, own, nullptr},
    };
    // Both starts are needed. "web" sets keepAspect to true, which the defaults already have, so
    // only the unusual start, where it is false, proves the write. "lossless" leaves quality
    // alone, so it must end at 0.6 from the defaults and at 0.4 from the unusual start.
    for (const CompressionSettings& start : {CompressionSettings(), unusual()}) {
        for (const Writes& row : rows) {
            SCOPED_TRACE(row.id);
            // Beginning with a copy of the start means that a field not assigned below is expected
            // to come out unchanged.
            CompressionSettings expected = start;
            expected.format = row.format;
            expected.quality = row.quality.value_or(start.quality);
            expected.maxLongEdge = row.longEdge;
            expected.targetBytes = row.target;
            expected.shapeChoice = row.shape;
            expected.resizeWidth = row.size ? row.size->width : start.resizeWidth;
            expected.resizeHeight = row.size ? row.size->height : start.resizeHeight;
            expected.keepAspectRatio = row.keepAspect;
            expected.metadata = row.metadata;
            expected.colour = row.colour.value_or(start.colour);
            // Where a suffix is given the whole rule is replaced, so the old find and replacement
            // texts must be gone too.
            if (row.suffix)
                expected.naming = NamingRule{Style::suffix, QString::fromUtf8(row.suffix), {}, {}};
            // Equality covers the whole record, so a stray write to a field outside the table
            // fails here as well.
            EXPECT_EQ(applied(row.id, start), expected);
        }
    }
}

TEST(Preset, AppliedInTurn)
{
    CompressionSettings low;
    low.quality = 0.4;
    EXPECT_DOUBLE_EQ(applied("lossless", low).quality, 0.4);

    CompressionSettings ownProfile;
    ownProfile.colour = ColourHandling::keepOriginalProfile;
    // "email" has no colour of its own and keeps the user's choice, whereas "web" overwrites it.
    EXPECT_EQ(applied("email", ownProfile).colour, ColourHandling::keepOriginalProfile);
    EXPECT_EQ(applied("web", ownProfile).colour, ColourHandling::convertToSRGB);

    // "web" writes no naming, so the "@2x" rule of "retina" stays; keepOriginalName is never written.
    const CompressionSettings retinaThenWeb = applied("web", applied("retina"));
    EXPECT_EQ(retinaThenWeb.naming, (NamingRule{Style::suffix, QStringLiteral("@2x"), {}, {}}));
    CompressionSettings keepName;
    keepName.setKeepOriginalName(true);
    // The preset assigns the naming rule directly, so the flag stays true although the style is
    // now suffix. The two may disagree, and code that reads one must not infer the other.
    EXPECT_TRUE(applied("client", keepName).keepOriginalName());
    EXPECT_EQ(applied("client", keepName).naming.style, Style::suffix);

    // A later "web" puts the shape back to auto but leaves the portrait box as it was.
    const CompressionSettings portrait = applied("ig-portrait");
    EXPECT_FALSE(portrait.keepAspectRatio);
    EXPECT_EQ(portrait.shapeChoice, SizeShape::fourFive);
    const CompressionSettings web = applied("web", portrait);
    EXPECT_EQ(web.shapeChoice, SizeShape::automatic);
    EXPECT_TRUE(web.keepAspectRatio);
    // The old box does no harm to the shape, because keepAspectRatio is true again and shapeChoice
    // says automatic. It is still there if exact sizes are switched back on.
    EXPECT_EQ(web.resizeWidth, 1080);
    EXPECT_EQ(web.resizeHeight, 1350);
}

}
