// Every menu that offers presets names each one alike, by the one naming function: the rail's
// preset menu and its replacement picker, Settings' On drop and clipboard menus, and a watch
// folder's "Compress with". So the two Web presets read apart wherever they are offered, and a
// saved name typed over two lines reads as one line in each.

#include "BrevixUI/Rail/PresetSectionPlan.h"
#include "BrevixUI/SettingsRail/PresetTitles.h"
#include "BrevixUI/SettingsWindow/Panes/AutomaticPane.h"
#include "BrevixUI/SettingsWindow/Panes/GeneralPanePlan.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRowTexts.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

struct Offered
{
    QString menu;
    QMap<QString, QString> titles; // by preset id
};

Offered fromEntries(const QString& menu, const QList<PresetMenuEntry>& entries)
{
    Offered offered{menu, {}};
    for (const PresetMenuEntry& entry : entries)
        if (entry.kind == PresetMenuEntry::Kind::item && entry.id)
            offered.titles.insert(*entry.id, entry.text);
    return offered;
}

}

TEST(PresetMenusNaming, EveryMenuNamesEachPresetByTheOneFunction)
{
    CompressionSettings own;
    own.quality = 0.42;
    const QList<CustomPreset> mine{{QStringLiteral("A"), QStringLiteral("Catalogue\nspring"), own, QStringLiteral("1.0")},
                                   {QStringLiteral("B"), QStringLiteral("Web"), CompressionSettings(), QStringLiteral("1.0")}};
    QMap<QString, QString> expected;
    for (const CustomPreset& preset : mine)
        expected.insert(preset.id, PresetTitles::of(preset));
    for (const Preset& preset : Preset::builtIn())
        expected.insert(preset.id, PresetTitles::of(preset));

    QList<Offered> menus{fromEntries(QStringLiteral("rail"), PresetSectionPlan::menu(mine, std::nullopt)),
                         fromEntries(QStringLiteral("replacement picker"), PresetSectionPlan::replacementMenu(mine)),
                         fromEntries(QStringLiteral("on drop"),
                                     GeneralPanePlan::onDropMenu(GeneralPanePlan::onDropSections(mine)))};
    menus[2].titles.remove(QString::fromLatin1(GeneralPanePlan::lastUsedID)); // the last settings, no preset
    Offered watch{QStringLiteral("watch folder"), {}};
    for (const WatchFolderRowTexts::MenuEntry& entry : WatchFolderRowTexts::presetMenu(WatchFolderRowTexts::customID, mine))
        if (!entry.isHeading && entry.tag != WatchFolderRowTexts::customID)
            watch.titles.insert(entry.tag, entry.title);
    menus.append(watch);
    for (const Offered& offered : menus) {
        SCOPED_TRACE(offered.menu.toStdString());
        EXPECT_EQ(offered.titles, expected);
    }

    // The clipboard offers the built-in presets it can paste, named alike.
    const QList<SettingsMenuChoice> clipboard = AutomaticPane::presetChoices();
    ASSERT_FALSE(clipboard.isEmpty());
    for (const SettingsMenuChoice& choice : clipboard)
        EXPECT_EQ(choice.title, expected.value(choice.value.toString())) << choice.value.toString().toStdString();

    // What the one function says: the two Web presets apart, a saved name on one line.
    EXPECT_EQ(expected.value(QStringLiteral("web")), "Web · JPEG 75, max 2560 px");
    EXPECT_EQ(expected.value(QStringLiteral("web-webp")), "Web · WebP 80");
    EXPECT_EQ(expected.value(QStringLiteral("email")), "Email under 1 MB");
    EXPECT_EQ(expected.value(QStringLiteral("A")), "Catalogue spring");
}
