/*
 * Checks how the stored preferences for dropped pictures are read, from the starting recipe down
 * to single switches. Each test fills a MemoryDefaultsStore with raw keys and values and then asks
 * DropPrefs for typed results. An absent, unknown or wrongly typed value gives a fallback, and the
 * tests check that reading leaves such a value in the store as it was. The starting recipe depends
 * on the stored preset name, the user's presets, the built-in ones and the last recipe.
 */
#include "BrevixUI/Preferences/DropPrefs.h"

#include "BrevixCore/Json/JsonText.h"
#include "BrevixCore/Presets/Preset.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

// The built-in preset applied over default settings, which is the form startingRecipe returns. The
// lookup is dereferenced unchecked, so a built-in preset with the id "web" has to exist.
CompressionSettings webPreset()
{
    CompressionSettings settings;
    Preset::withID("web")->apply(settings);
    return settings;
}

// With no starting preset stored the recipe is the web preset. That differs from a stored name
// that matches nothing, which gives plain default settings in the next test.
TEST(DropPrefs, AStoreWithNothingSetGivesTheFallbacks)
{
    MemoryDefaultsStore store;
    EXPECT_EQ(DropPrefs::startingRecipe(store, {}), webPreset());
    EXPECT_NE(webPreset(), CompressionSettings()); // the preset does change something
    // The list holds functions, not values; each is called with the empty store and must fall back
    // to on.
    for (auto flag : { DropPrefs::lookInsideSubfolders, DropPrefs::keepFolderStructure, DropPrefs::progressiveJPEG,
                       DropPrefs::reducePNGColours, DropPrefs::sharpenAfterResize })
        EXPECT_TRUE(flag(store));
    EXPECT_EQ(DropPrefs::naming(store), NamingRule());
    EXPECT_EQ(DropPrefs::naming(store).affix, "-web");
    EXPECT_EQ(DropPrefs::colourHandling(store), ColourHandling::keepOriginalProfile);
    EXPECT_EQ(DropPrefs::metadataKeep(store), MetadataKeep::allButLocation);
    EXPECT_EQ(DropPrefs::chromaSubsampling(store), ChromaSubsampling::automatic);
    EXPECT_FALSE(DropPrefs::lastRecipe(store));
}

// The name is looked up among the user's presets first, then the built-in ones. "last" means the
// stored last recipe. Names are case-sensitive, so "Last" matches nothing and gives the defaults.
TEST(DropPrefs, StartingRecipeByStartingPreset)
{
    CustomPreset mine;
    mine.id = "MINE";
    mine.settings.quality = 0.33;
    OutputSpec row;
    row.id = "a";
    row.name = "A";
    // Outputs and a watermark are filled in so that the comparison shows the whole recipe coming
    // through, not just its quality.
    mine.settings.outputs = { row };
    mine.settings.watermark = Watermark::starter(Watermark::Kind::text);
    CustomPreset shadowsWeb = mine;
    shadowsWeb.id = "web";
    // A quality different from both 0.33 and the built-in preset's result tells which of the
    // presets was picked.
    shadowsWeb.settings.quality = 0.44;

    CompressionSettings lastUsed;
    lastUsed.quality = 0.91;
    MemoryDefaultsStore withLast;
    DropPrefs::setLastRecipe(withLast, lastUsed);

    struct Row {
        const char* startingPreset;
        QList<CustomPreset> presets;
        CompressionSettings expected;
    } rows[] = {
        { "last", {}, CompressionSettings() }, // no last recipe: the defaults, not the web preset
        { "Last", { mine }, CompressionSettings() },
        { "MINE", { mine }, mine.settings },
        { "web", { shadowsWeb }, shadowsWeb.settings }, // a user preset wins over a built-in one
        { "web", {}, webPreset() },
        { "deleted-preset", { mine }, CompressionSettings() },
        { "", {}, CompressionSettings() },
    };
    for (const Row& row : rows) {
        // A new store for each row, so no last recipe is present and "last" has nothing to return
        // but the defaults.
        MemoryDefaultsStore store;
        store.setString("startingPreset", row.startingPreset);
        EXPECT_EQ(DropPrefs::startingRecipe(store, row.presets), row.expected) << row.startingPreset;
    }
    // The same name with a recipe stored: 0.91 comes back, and the whole recipe survives being
    // written and read.
    withLast.setString("startingPreset", "last");
    EXPECT_EQ(DropPrefs::startingRecipe(withLast, { mine }), lastUsed);
}

// The recipe defaults are folded in at launch, over whichever settings this gives: a built-in
// starting preset is its own settings here, whatever the preferences say of metadata or colour.
TEST(DropPrefs, ABuiltInStartingPresetIsThePresetsOwnSettings)
{
    MemoryDefaultsStore store;
    // Preferences of their own for metadata, colour and progressive JPEG, which must not show up
    // in the recipes below.
    store.setString("metadataKeep", "everything");
    store.setString("colourHandling", "keepOriginalProfile");
    store.setBool("progressiveJPEG", false);
    for (const Preset& preset : Preset::builtIn()) {
        store.setString("startingPreset", preset.id);
        EXPECT_EQ(DropPrefs::startingRecipe(store, {}), preset.settings()) << preset.id.toStdString();
    }
}

// Fields missing from the stored JSON take their defaults, so a partial recipe is still usable. A
// field of the wrong type, as in a quality of "high", rejects the whole recipe instead of
// defaulting that field.
TEST(DropPrefs, LastRecipeReadsWhatItCanAndNothingElse)
{
    MemoryDefaultsStore store;
    store.setData("lastRecipe", R"({"quality": 0.8, "format": "webp"})");
    const std::optional<CompressionSettings> partial = DropPrefs::lastRecipe(store);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->quality, 0.8);
    EXPECT_EQ(partial->format, OutputFormat::webp);
    EXPECT_EQ(partial->effort, CompressionSettings().effort);

    for (const QByteArray& bad : { QByteArray("not json"), QByteArray("[1, 2]"), QByteArray(R"({"quality": "high"})"),
                                   QByteArray() }) {
        store.setData("lastRecipe", bad);
        EXPECT_FALSE(DropPrefs::lastRecipe(store)) << bad.constData();
    }
    // The same JSON is accepted as data above, with a format added; the kind of the stored value
    // decides, not its content.
    store.setString("lastRecipe", R"({"quality": 0.8})"); // text, not data
    EXPECT_FALSE(DropPrefs::lastRecipe(store));
    EXPECT_EQ(store.stringValue("lastRecipe"), R"({"quality": 0.8})"); // never repaired
}

// Texts have to match exactly, and switches accept just a stored Boolean: the text "false" and the
// number 0 both leave a switch on.
TEST(DropPrefs, UnknownTextsAndWrongKindsGiveTheFallbacks)
{
    MemoryDefaultsStore store;
    store.setString("naming", "Suffix");
    store.setString("metadataKeep", "all");
    store.setString("chromaSubsampling", "4:1:1");
    store.setString("colourHandling", "displayP3");
    store.setString("progressiveJPEG", "false");
    store.setInteger("reducePNGColours", 0);
    // The affix is stored under "suffix"; a number there is not turned into "7" but gives "-web".
    store.setInteger("suffix", 7);
    EXPECT_EQ(DropPrefs::naming(store).style, NamingRule::Style::suffix);
    EXPECT_EQ(DropPrefs::naming(store).affix, "-web");
    EXPECT_EQ(DropPrefs::metadataKeep(store), MetadataKeep::allButLocation);
    EXPECT_EQ(DropPrefs::chromaSubsampling(store), ChromaSubsampling::automatic);
    EXPECT_EQ(DropPrefs::colourHandling(store), ColourHandling::keepOriginalProfile);
    EXPECT_TRUE(DropPrefs::progressiveJPEG(store));
    EXPECT_TRUE(DropPrefs::reducePNGColours(store));
    EXPECT_EQ(store.stringValue("chromaSubsampling"), "4:1:1");

    // Valid values under the same keys, to show that the results above were fallbacks and not
    // fixed answers.
    store.setString("metadataKeep", "copyrightOnly");
    store.setString("chromaSubsampling", "4:2:2");
    store.setString("colourHandling", "convertToSRGB");
    store.setBool("sharpenAfterResize", false);
    EXPECT_EQ(DropPrefs::metadataKeep(store), MetadataKeep::copyrightOnly);
    EXPECT_EQ(DropPrefs::chromaSubsampling(store), ChromaSubsampling::horizontal);
    EXPECT_EQ(DropPrefs::colourHandling(store), ColourHandling::convertToSRGB);
    EXPECT_FALSE(DropPrefs::sharpenAfterResize(store));
}

// Style and affix are two separate keys. The affix is stored under "suffix" even when the style is
// a prefix.
TEST(DropPrefs, NamingIsStoredAsStyleAndAffixOnly)
{
    MemoryDefaultsStore store;
    store.setString("naming", "prefix");
    EXPECT_EQ(DropPrefs::naming(store).style, NamingRule::Style::prefix);
    EXPECT_EQ(DropPrefs::naming(store).affix, "-web"); // the affix is read on its own

    NamingRule swap { NamingRule::Style::findReplace, "-x", "IMG", "photo" };
    DropPrefs::setNaming(store, swap);
    EXPECT_EQ(store.stringValue("naming"), "findReplace");
    EXPECT_EQ(store.stringValue("suffix"), "-x");
    // The find and replace texts "IMG" and "photo" are not stored, so they come back empty
    // although the style is still findReplace.
    EXPECT_EQ(DropPrefs::naming(store), (NamingRule { NamingRule::Style::findReplace, "-x", "", "" }));
}

} // namespace
