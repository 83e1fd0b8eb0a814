// The Preset group's words and choices without a window: the menu by what is selected, what an id
// applies, the naming problems, the delete confirmation by watch-folder count, and the
// replacement picker's heading, menu and first choice.
#include "BrevixUI/Rail/PresetSectionPlan.h"

#include <gtest/gtest.h>

namespace {

// Checks the plain functions that decide what the Preset group says and offers, with no widgets
// and no model. Presets are built by user(), where only the id and the name matter, and menus are
// flattened by texts() into strings, so that headings, separators and items are compared in order.
// The same rules come back throughout: user presets go before the built-in ones, both in menus and
// in lookups by id, and an unknown id counts as no selection.
CustomPreset user(const QString& id, const QString& name)
{
    return CustomPreset{id, name, CompressionSettings(), QStringLiteral("1.0")};
}

// Headings get "# " and separators become "---", so a heading cannot pass for an item with the
// same words.
QStringList texts(const QList<PresetMenuEntry>& entries)
{
    QStringList out;
    for (const PresetMenuEntry& entry : entries) {
        switch (entry.kind) {
        case PresetMenuEntry::Kind::separator:
            out.append(QStringLiteral("---"));
            break;
        case PresetMenuEntry::Kind::heading:
            out.append(QStringLiteral("# ") + entry.text);
            break;
        case PresetMenuEntry::Kind::item:
            out.append(entry.text);
            break;
        }
    }
    return out;
}

}

TEST(PresetSectionPlan, WithoutUserPresetsTheMenuIsCustomThenTheFourGroups)
{
    const QStringList shown = texts(PresetSectionPlan::menu({}, std::nullopt));
    const QStringList expectedStart{"Custom", "---", "# Web", "Web · JPEG 75, max 2560 px", "Web · WebP 80",
                                    "Retina @2x · JPEG 70", "Hero image · max 3000 px", "---", "# Social"};
    // Only the start is compared in full; the checks below pick out single entries further down,
    // so a change late in the menu breaks few lines.
    EXPECT_EQ(shown.mid(0, expectedStart.size()), expectedStart);
    EXPECT_FALSE(shown.contains("# Your presets"));
    EXPECT_TRUE(shown.contains("Real estate (MLS) · 2048 px · under 2 MB"));
    EXPECT_TRUE(shown.contains("Email under 1 MB")); // no detail: the label alone
    EXPECT_TRUE(shown.contains("# Sending"));
    EXPECT_EQ(shown.last(), "Archive · original size, light compression");
    // The first one parts Custom from the Web group, so the count equals the number of groups.
    EXPECT_EQ(shown.count(QStringLiteral("---")), 4); // one before each group
}

TEST(PresetSectionPlan, UserPresetsComeFirstAndCustomOnlyWhileNothingIsSelected)
{
    const QList<CustomPreset> mine{user("A", "Portfolio"), user("B", "Client proofs")};
    const QList<PresetMenuEntry> selected = PresetSectionPlan::menu(mine, QStringLiteral("B"));
    EXPECT_EQ(texts(selected).mid(0, 4), (QStringList{"# Your presets", "Portfolio", "Client proofs", "---"}));
    // Index 0 is the heading, so index 2 is the second user preset.
    EXPECT_EQ(selected.at(2).id, "B");
    EXPECT_EQ(texts(PresetSectionPlan::menu(mine, std::nullopt)).mid(0, 3),
              (QStringList{"Custom", "---", "# Your presets"}));
    // Custom carries no id, which is how choosing it comes to mean that nothing is applied.
    EXPECT_FALSE(PresetSectionPlan::menu(mine, std::nullopt).first().id);
}

TEST(PresetSectionPlan, TheClosedMenuShowsTheSelectedEntry)
{
    // This user preset shares its id with a built-in one, to show which of the two wins the
    // lookup.
    const QList<CustomPreset> mine{user("web", "Mine shadows web"), user("B", "Client")};
    struct Case
    {
        std::optional<QString> selected;
        const char* shown;
    };
    const Case cases[] = {
        {std::nullopt, "Custom"},
        {QStringLiteral("B"), "Client"},
        {QStringLiteral("mls"), "Real estate (MLS) · 2048 px · under 2 MB"},
        {QStringLiteral("web"), "Mine shadows web"}, // user presets are searched first
        {QStringLiteral("gone"), "Custom"},
    };
    // The selected id is added to the message, since a failure in a table gives the same line
    // number for each case.
    for (const Case& c : cases)
        EXPECT_EQ(PresetSectionPlan::shownTitle(mine, c.selected), c.shown) << c.selected.value_or("none").toStdString();
}

TEST(PresetSectionPlan, AChoiceAppliesAUserPresetFirstThenABuiltInAndOtherwiseNothing)
{
    const QList<CustomPreset> mine{user("A", "Portfolio")};
    // std::get throws when the variant holds another type, so a result from the wrong group fails
    // the test before the name is compared.
    EXPECT_EQ(std::get<CustomPreset>(PresetSectionPlan::choice(QStringLiteral("A"), mine)).name, "Portfolio");
    EXPECT_EQ(std::get<Preset>(PresetSectionPlan::choice(QStringLiteral("email"), mine)).id, "email");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PresetSectionPlan::choice(std::nullopt, mine)));
    // An id that matches neither group is treated like no id at all: the result is empty, not an
    // error.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PresetSectionPlan::choice(QStringLiteral("stale"), mine)));
}

TEST(PresetSectionPlan, NamingProblemsInTheSystemsWords)
{
    EXPECT_EQ(PresetSectionPlan::problemText(CustomPresets::Problem::emptyName()), "Give it a name first.");
    // The name is repeated just as it was passed in, lower case included.
    EXPECT_EQ(PresetSectionPlan::problemText(CustomPresets::Problem::duplicateName(QStringLiteral("portfolio jpeg"))),
              "You already have a preset called portfolio jpeg.");
}

TEST(PresetSectionPlan, TheDeleteConfirmationFollowsTheWatchFolderCount)
{
    const CustomPreset preset = user("A", "Portfolio");
    const PresetDeleteConfirmation none = PresetSectionPlan::deleteConfirmation(preset, 0);
    EXPECT_EQ(none.title, "Delete “Portfolio”?");
    EXPECT_EQ(none.message, "This can’t be undone.");
    // The order is part of the contract: it is compared as a list, with cancel at the end.
    EXPECT_EQ(none.buttons, (QList<PresetDeletion>{PresetDeletion::deleteOnly, PresetDeletion::cancel}));
    QStringList titles;
    for (PresetDeletion button : none.buttons)
        titles.append(PresetSectionPlan::deleteButtonTitle(button));
    EXPECT_EQ(titles, (QStringList{"Delete", "Cancel"}));

    const PresetDeleteConfirmation one = PresetSectionPlan::deleteConfirmation(preset, 1);
    // One folder takes the singular, "uses"; three below take "use". The full message is printed
    // on failure because only its start is checked.
    EXPECT_TRUE(one.message.startsWith("1 watch folder uses these settings.")) << one.message.toStdString();
    EXPECT_TRUE(one.message.contains("“Portfolio”"));
    // As soon as a folder depends on the preset, the plain delete gives way to two answers that
    // say what becomes of the folders.
    EXPECT_EQ(one.buttons, (QList<PresetDeletion>{PresetDeletion::deleteKeepingFolders, PresetDeletion::switchFolders,
                                                  PresetDeletion::cancel}));
    EXPECT_EQ(PresetSectionPlan::deleteButtonTitle(PresetDeletion::deleteKeepingFolders), "Delete, keep their settings");
    EXPECT_EQ(PresetSectionPlan::deleteButtonTitle(PresetDeletion::switchFolders), "Delete and switch them to…");
    EXPECT_TRUE(PresetSectionPlan::deleteConfirmation(preset, 3).message.startsWith("3 watch folders use"));
    // A title is always there, even for a preset without a name.
    EXPECT_EQ(PresetSectionPlan::deleteConfirmation(user("B", ""), 0).title, "Delete “”?");
}

TEST(PresetSectionPlan, TheReplacementPicker)
{
    EXPECT_EQ(PresetSectionPlan::replacementHeading(1), "Switch the folder to");
    EXPECT_EQ(PresetSectionPlan::replacementHeading(2), "Switch 2 folders to");
    // Only exactly one folder drops the number; zero is worded like the plural.
    EXPECT_EQ(PresetSectionPlan::replacementHeading(0), "Switch 0 folders to");

    // Two entries share the id A. Presets are left out by id and not by place, so both go and only
    // B remains.
    const QList<CustomPreset> mine{user("A", "Portfolio"), user("B", "Client"), user("A", "Twin of A")};
    const QList<CustomPreset> others = PresetSectionPlan::others(mine, QStringLiteral("A"));
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others.first().id, "B");
    // The first remaining user preset is offered; when there is none, the choice falls to the
    // built-in "web".
    EXPECT_EQ(PresetSectionPlan::preselection(others), "B");
    EXPECT_EQ(PresetSectionPlan::preselection({}), "web");

    const QStringList menu = texts(PresetSectionPlan::replacementMenu(others));
    EXPECT_EQ(menu.mid(0, 6),
              (QStringList{"# Your presets", "Client", "---", "# Web", "Web · JPEG 75, max 2560 px", "Web · WebP 80"}));
    // A replacement has to be a real preset, so Custom is not offered, and neither is the preset
    // being deleted.
    EXPECT_FALSE(menu.contains("Custom"));
    EXPECT_FALSE(menu.contains("Portfolio"));
    EXPECT_TRUE(menu.contains("Real estate (MLS) · 2048 px · under 2 MB"));
    // Without other user presets their heading goes too, along with the separator after it, so the
    // menu opens with the first built-in group.
    EXPECT_EQ(texts(PresetSectionPlan::replacementMenu({})).first(), "# Web");
}
