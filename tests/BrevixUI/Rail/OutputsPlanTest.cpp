// The Outputs group's plan: which rows offer which actions, which row is selected when the stored
// id does not match, the example name as the save writes it, and edits of outputs that are gone.
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixUI/Rail/OutputsPlan.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds settings holding the three starter outputs, in the order full, web, thumb, with thumb
// switched off. The tests below edit them by index, so outputs[1] has to stay web and outputs[2]
// thumb.
CompressionSettings withStarters(SaveLayout layout = SaveLayout::oneFolder)
{
    CompressionSettings settings;
    settings.outputs = OutputRows::starters();
    settings.saveInto = layout;
    return settings;
}

// Gives the id of the first row marked selected, or nullopt when no row is. It stops at the first
// match, so a second selected row would go unnoticed here; the test below checks the other rows
// for that.
std::optional<QString> selectedRowID(const CompressionSettings& settings, const std::optional<QString>& id)
{
    for (const OutputsPlan::Row& row : OutputsPlan::rows(settings, id))
        if (row.isSelected)
            return row.output.id;
    return std::nullopt;
}

}

TEST(OutputsPlan, RowsOfferRemovalFromTwoUpAndMovesOnlyWhereThereIsAPlace)
{
    // The stored id matches the middle row, which has a neighbour on both sides and so can move
    // either way, while the end rows each lack one direction.
    const QList<OutputsPlan::Row> three = OutputsPlan::rows(withStarters(), QStringLiteral("web"));
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].output.name, "Full size");
    EXPECT_TRUE(three[1].isSelected);
    EXPECT_FALSE(three[0].isSelected || three[2].isSelected);
    for (const OutputsPlan::Row& row : three)
        EXPECT_TRUE(row.canDelete);
    EXPECT_FALSE(three[0].canMoveUp);
    EXPECT_TRUE(three[0].canMoveDown && three[1].canMoveUp && three[1].canMoveDown && three[2].canMoveUp);
    EXPECT_FALSE(three[2].canMoveDown);

    CompressionSettings single = withStarters();
    // With one output left there is nothing to fall back on, so it can't be removed, and it has
    // nowhere to move.
    single.outputs.resize(1);
    const QList<OutputsPlan::Row> one = OutputsPlan::rows(single, std::nullopt);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(one[0].isSelected);
    EXPECT_FALSE(one[0].canDelete || one[0].canMoveUp || one[0].canMoveDown);

    // Default settings carry no starters, and no outputs means no rows rather than a placeholder
    // row.
    EXPECT_TRUE(OutputsPlan::rows(CompressionSettings(), std::nullopt).isEmpty());
}

TEST(OutputsPlan, TheSelectionFallsBackToTheFirstOutputOnThenTheFirst)
{
    CompressionSettings settings = withStarters();
    struct Case
    {
        // nullopt stands for no stored selection, which falls back the same way as an id that
        // matches nothing.
        std::optional<QString> stored;
        QList<bool> on;
        QString shown;
    };
    // A matching id wins even when its output is off. Otherwise the first output that is on is
    // taken: with "gone" and only web on, full is passed over and web is shown. With all three
    // off, the first row is selected anyway.
    const Case cases[] = {
        {QStringLiteral("thumb"), {true, true, false}, "thumb"}, // an output that is off stays selected
        {std::nullopt, {true, true, false}, "full"},
        {QStringLiteral("gone"), {false, true, false}, "web"},
        {std::nullopt, {false, false, false}, "full"},
    };
    for (const Case& c : cases) {
        // The settings are shared between cases, so all three switches are rewritten each time and
        // nothing carries over.
        for (int i = 0; i < 3; ++i)
            settings.outputs[i].isOn = c.on[i];
        EXPECT_EQ(selectedRowID(settings, c.stored), c.shown) << c.stored.value_or("none").toStdString();
    }
}

TEST(OutputsPlan, TheExampleIsTheNameTheSaveWritesForTheSelectedOutput)
{
    struct Case
    {
        const char* what;
        std::function<void(CompressionSettings&)> edit;
        std::optional<QString> selected;
        // plain and strong joined make the example path, as in "hero-shot" and "-full.jpg". With a
        // folder for each output, plain is empty and strong holds both folder and file name.
        QString plain;
        QString strong;
    };
    // Unlike the row selection, the example skips a selected output that is off: thumb stays
    // selected in the rows, yet the example shows full.
    const Case cases[] = {
        {"starters", [](CompressionSettings&) {}, std::nullopt, "hero-shot", "-full.jpg"},
        {"the thumbnail, off, gives the first that is on", [](CompressionSettings&) {}, QStringLiteral("thumb"),
         "hero-shot", "-full.jpg"},
        {"the thumbnail on", [](CompressionSettings& s) { s.outputs[2].isOn = true; }, QStringLiteral("thumb"),
         "hero-shot", "-thumb.webp"},
        {"a folder each", [](CompressionSettings& s) { s.saveInto = SaveLayout::folderEach; }, QStringLiteral("web"), "",
         "Web/hero-shot.jpg"},
        {"a name of spaces gives no folder",
         [](CompressionSettings& s) {
             // A blank name can't make a folder, so the output's suffix comes back to tell the
             // files apart.
             s.saveInto = SaveLayout::folderEach;
             s.outputs[1].name = "   ";
         },
         QStringLiteral("web"), "hero-shot", "-web.jpg"},
        {"a name of dots gives no folder",
         [](CompressionSettings& s) {
             s.saveInto = SaveLayout::folderEach;
             // As a folder, ".." would mean the parent directory, so it is handled like a blank
             // name.
             s.outputs[1].name = "..";
         },
         QStringLiteral("web"), "hero-shot", "-web.jpg"},
        {"a folder name never nests",
         [](CompressionSettings& s) {
             s.saveInto = SaveLayout::folderEach;
             // The slash, colon and backslash each become a hyphen, leaving a single folder level.
             s.outputs[1].name = "a/b:c\\d";
         },
         QStringLiteral("web"), "", "a-b-c-d/hero-shot.jpg"},
        {"an ending never leaves the folder", [](CompressionSettings& s) { s.outputs[1].suffix = "/../x"; },
         QStringLiteral("web"), "hero-shot", ":..:x.jpg"},
        {"a suffix rule gives way to the endings",
         [](CompressionSettings& s) {
             // The affix equals web's own suffix on purpose: if both were applied, the name would
             // end in "-web-web.jpg".
             s.naming.style = NamingRule::Style::suffix;
             s.naming.affix = "-web";
         },
         QStringLiteral("web"), "hero-shot", "-web.jpg"},
        {"a prefix rule stays",
         [](CompressionSettings& s) {
             // A prefix doesn't compete with the endings, so both appear, and the prefix lands in
             // the plain part.
             s.naming.style = NamingRule::Style::prefix;
             s.naming.affix = "web-";
         },
         std::nullopt, "web-hero-shot", "-full.jpg"},
        {"every output off", [](CompressionSettings& s) { s.outputs[0].isOn = s.outputs[1].isOn = false; },
         std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        CompressionSettings settings = withStarters();
        // The style is set before the edit runs; the other way round, it would undo the suffix and
        // prefix cases.
        settings.naming.style = NamingRule::Style::original;
        c.edit(settings);
        EXPECT_EQ(OutputsPlan::outputExample(settings, c.selected), (OutputsPlan::Example{c.plain, c.strong})) << c.what;
    }
}

TEST(OutputsPlan, EditsFindTheirOutputByIDAndWriteNothingOnceItIsGone)
{
    QList<OutputSpec> outputs = OutputRows::starters();
    EXPECT_TRUE(OutputsPlan::setFieldText(outputs, "web", OutputsPlan::Field::name, "Small"));
    EXPECT_TRUE(OutputsPlan::setFieldText(outputs, "web", OutputsPlan::Field::ending, "-s"));
    EXPECT_EQ(OutputsPlan::fieldText(outputs, "web", OutputsPlan::Field::name), "Small");
    // Read straight from the struct, to show that Field::ending writes the suffix.
    EXPECT_EQ(outputs[1].suffix, "-s");
    EXPECT_TRUE(OutputsPlan::toggle(outputs, "thumb"));
    EXPECT_TRUE(outputs[2].isOn);

    // Taken after the successful edits, so the comparison below covers the whole list and catches
    // a stray write to any output.
    const QList<OutputSpec> before = outputs;
    EXPECT_FALSE(OutputsPlan::setFieldText(outputs, "gone", OutputsPlan::Field::name, "x"));
    EXPECT_FALSE(OutputsPlan::toggle(outputs, "gone"));
    EXPECT_EQ(outputs, before);
    // A missing id reads as empty text, which the caller can't tell apart from a field that is
    // empty.
    EXPECT_EQ(OutputsPlan::fieldText(outputs, "gone", OutputsPlan::Field::ending), "");
}

TEST(OutputsPlan, SaveIntoChoicesAndTheirProbeWords)
{
    const QList<RailOption<SaveLayout>> options = OutputsPlan::saveIntoOptions();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0].label, "One folder");
    EXPECT_EQ(options[0].tip, "Every output together, told apart by its suffix");
    EXPECT_EQ(options[1].label, "A folder each");
    EXPECT_EQ(options[1].tip, "A folder per output, each named after the output");
    // The probe words match the option labels above, so a label change has to be made in both.
    EXPECT_EQ(OutputsPlan::saveIntoProbeText(SaveLayout::oneFolder), "One folder");
    EXPECT_EQ(OutputsPlan::saveIntoProbeText(SaveLayout::folderEach), "A folder each");
}
