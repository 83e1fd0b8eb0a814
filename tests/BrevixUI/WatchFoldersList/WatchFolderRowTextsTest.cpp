// The row's words and preset choices, worked out from a folder alone.
#include "BrevixUI/WatchFoldersList/WatchFolderRowTexts.h"

#include "BrevixCore/Presets/Preset.h"

#include <gtest/gtest.h>

namespace {

using namespace WatchFolderRowTexts;

// Applies the preset to default-constructed settings, so any field the preset leaves alone keeps
// its default. The ID must name an existing built-in, because the lookup's result is dereferenced
// straight away.
CompressionSettings builtIn(const QString& id)
{
    CompressionSettings settings;
    Preset::withID(id)->apply(settings);
    return settings;
}

CustomPreset saved(const QString& id, const QString& name, const CompressionSettings& settings)
{
    return CustomPreset{id, name, settings, QStringLiteral("1.0")};
}

// Builds the folder as plain data: the paths are only text here and need not exist on disk. Every
// call draws a new random ID, and the settings, bookmarks and options keep their defaults.
WatchFolder folder(const QString& watched, const QString& destination)
{
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = watched;
    folder.destination = destination;
    return folder;
}

TEST(WatchFolderRowTextsTest, PresetIDPrefersSavedPresetsThenTheFirstOfThemThenBuiltInsElseCustom)
{
    const CompressionSettings web = builtIn(QStringLiteral("web"));
    CompressionSettings odd;
    // This quality is the one change from the defaults, and it is enough to make the settings
    // match neither the saved presets nor a built-in.
    odd.quality = 0.123;
    const QList<CustomPreset> twoSaved{saved(QStringLiteral("A"), QStringLiteral("Mine"), web),
                                       saved(QStringLiteral("B"), QStringLiteral("Also mine"), web)};
    // Both saved presets hold exactly the built-in Web settings, so this one call settles two
    // ties: saved wins over built-in, and "A" wins over "B" because it comes first.
    EXPECT_EQ(presetID(web, twoSaved), QStringLiteral("A"));
    EXPECT_EQ(presetID(web, {}), QStringLiteral("web"));
    EXPECT_EQ(presetID(builtIn(QStringLiteral("web-webp")), twoSaved), QStringLiteral("web-webp"));
    EXPECT_EQ(presetID(odd, twoSaved), customID);
    // A saved preset changed elsewhere no longer claims the folder's copy of its old settings.
    EXPECT_EQ(presetID(odd, {saved(QStringLiteral("A"), QStringLiteral("Mine"), web)}), customID);
}

TEST(WatchFolderRowTextsTest, TheMenuShowsCustomOnlyWhenChosenAndYourPresetsOnlyWhenThereAreAny)
{
    const QList<MenuEntry> plain = presetMenu(QStringLiteral("web"), {});
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(plain.first(), (MenuEntry{true, QStringLiteral("Web"), {}}));
    for (const MenuEntry& entry : plain) {
        EXPECT_NE(entry.title, QStringLiteral("Custom"));
        EXPECT_NE(entry.title, QStringLiteral("Your presets"));
    }
    QStringList headings;
    QStringList webEntries;
    for (const MenuEntry& entry : plain) {
        // The heading test has to come first: the heading "Web" also starts with "Web" and would
        // otherwise land among the entries.
        if (entry.isHeading)
            headings << entry.title;
        else if (entry.title.startsWith(QLatin1String("Web")))
            webEntries << entry.title;
    }
    EXPECT_EQ(headings, (QStringList{"Web", "Social", "Sending", "Keep quality"}));
    // The two Web presets read apart, as in the rail's menu.
    EXPECT_EQ(webEntries, (QStringList{"Web · JPEG 75, max 2560 px", "Web · WebP 80"}));

    const QList<MenuEntry> custom =
        presetMenu(customID, {saved(QStringLiteral("A"), QStringLiteral("<b>Mine</b>"), CompressionSettings{})});
    // Stops the test before the at() calls below could run out of range. Asking for four entries,
    // one more than is compared, also shows that the menu goes on after the saved presets.
    ASSERT_GE(custom.size(), 4);
    EXPECT_EQ(custom.at(0), (MenuEntry{false, QStringLiteral("Custom"), customID}));
    EXPECT_EQ(custom.at(1), (MenuEntry{true, QStringLiteral("Your presets"), {}}));
    EXPECT_EQ(custom.at(2), (MenuEntry{false, QStringLiteral("<b>Mine</b>"), QStringLiteral("A")}));
}

TEST(WatchFolderRowTextsTest, ChoosingAPresetReplacesTheWholeSettingsAndCustomChangesNothing)
{
    WatchFolder original = folder(QStringLiteral("/home/a/In"), QStringLiteral("/home/a/Out"));
    original.settings.quality = 0.11;
    original.folderBookmark = QByteArray("mark");
    // An empty result means there is nothing to store, and it covers both the custom entry and an
    // ID that no preset has.
    EXPECT_FALSE(choosingPreset(original, customID, {}));
    EXPECT_FALSE(choosingPreset(original, QStringLiteral("no-such-preset"), {}));

    // Each of the two Web presets chooses its own.
    for (const QString& id : {QStringLiteral("web"), QStringLiteral("web-webp")}) {
        const std::optional<WatchFolder> chosen = choosingPreset(original, id, {});
        ASSERT_TRUE(chosen);
        // Comparing with the preset applied to fresh settings is what proves a full replacement: a
        // merge into the old settings would carry over fields the preset doesn't set.
        EXPECT_EQ(chosen->settings, builtIn(id));
        EXPECT_EQ(presetID(chosen->settings, {}), id);
        EXPECT_EQ(chosen->id, original.id);
        EXPECT_EQ(chosen->folderBookmark, original.folderBookmark);
    }
}

TEST(WatchFolderRowTextsTest, SubtitleAndNames)
{
    // The parent's last part gives the "in" words. "/Inbox" sits in the root, which has no name,
    // so they are dropped; the trailing slash of "/home/a/In/" is ignored, which leaves "a" as the
    // parent.
    const struct {
        const char* watched;
        const char* destination;
        const char* subtitle;
    } cases[] = {
        {"/home/a/Watch Folder/Watch", "/home/a/Watch Folder/Compressed", "in Watch Folder → Compressed"},
        {"/Inbox", "/home/a/Compressed", "→ Compressed"},
        {"/home/a/In/", "/home/a/Out/", "in a → Out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(subtitle(folder(QString::fromUtf8(c.watched), QString::fromUtf8(c.destination))),
                  QString::fromUtf8(c.subtitle))
            << c.watched;
    const WatchFolder odd = folder(QStringLiteral("/home/a/“Quotes” & <b>bold"), QStringLiteral("/home/a/Out"));
    EXPECT_EQ(switchName(odd), QStringLiteral("Watch “Quotes” & <b>bold"));
    EXPECT_EQ(disclosureName(odd), QStringLiteral("Settings for “Quotes” & <b>bold"));
    EXPECT_EQ(removeName(odd), QStringLiteral("Stop watching “Quotes” & <b>bold"));
}

TEST(WatchFolderRowTextsTest, ExampleLineFollowsNamingFormatAndAfterwards)
{
    WatchFolder sample = folder(QStringLiteral("/home/a/In"), QStringLiteral("/home/a/Compressed"));
    sample.afterwards = WatchFolder::Afterwards::moveToDone;
    EXPECT_EQ(exampleLine(sample), QStringLiteral("hero-shot.png → Compressed/hero-shot-web.jpg  ·  original → Done/"));

    sample.afterwards = WatchFolder::Afterwards::leaveInPlace;
    sample.settings.naming.style = NamingRule::Style::original;
    sample.settings.format = OutputFormat::png;
    EXPECT_EQ(exampleLine(sample), QStringLiteral("hero-shot.png → Compressed/hero-shot.png"));

    // The rule's fields are the style, the added text, the text to find and its replacement, so a
    // prefix fills only the second.
    sample.settings.naming = NamingRule{NamingRule::Style::prefix, QStringLiteral("web-"), {}, {}};
    sample.settings.format = OutputFormat::webp;
    EXPECT_EQ(exampleLine(sample), QStringLiteral("hero-shot.png → Compressed/web-hero-shot.webp"));

    // The format is still WebP from the step before. Replacing "shot" with "pic" turns "hero-shot"
    // into "hero-pic", and the extension is added from the format.
    sample.settings.naming = NamingRule{NamingRule::Style::findReplace, {}, QStringLiteral("shot"), QStringLiteral("pic")};
    EXPECT_EQ(exampleLine(sample), QStringLiteral("hero-shot.png → Compressed/hero-pic.webp"));
}

}
