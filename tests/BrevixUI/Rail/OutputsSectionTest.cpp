// The Outputs group over a real model: the switch, the rows and their actions, the fields bound
// to the output resolved when the group last drew, adding, "Save into" and the example line.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/Rail/OutputsSection.h"
#include "BrevixUI/RailControls/OutputRow.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/SettingsRail/RailHint.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Drives the Outputs group through its own widgets, then checks both the settings held by the
// model and the rows, fields and example line drawn from them. Clicks and typing act on the model,
// while the drawn rows follow on the next redraw, so the tests call syncNow() before they read
// rows or fields again. The helpers turn rows and menus into plain string lists, so one comparison
// covers both content and order. The fixture is built anew for each test with the switch off, so
// turnOn() has to run before row() has anything to return.
QStringList rowNames(const OutputsSection& section)
{
    QStringList names;
    for (OutputRow* row : section.rows())
        names.append(row->output().name);
    return names;
}

// A row with nothing to offer may hand back no menu, which reads as an empty list here. The caller
// owns the menu, hence the unique_ptr. Separators become "|", so their place is compared too.
QStringList menuWords(OutputRow* row)
{
    std::unique_ptr<QMenu> menu(row->makeMenu());
    QStringList words;
    if (menu)
        for (QAction* action : menu->actions())
            words.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return words;
}

// Chooses a menu item as the context menu would, and closes the menu.
void choose(OutputRow* row, const QString& word)
{
    QMenu* menu = row->makeMenu();
    // A failed ASSERT leaves only this helper; the calling test runs on, so its own checks on the
    // rows must show whether the choice took effect.
    ASSERT_TRUE(menu);
    for (QAction* action : menu->actions())
        if (action->text() == word)
            action->trigger();
    delete menu;
}

void type(RailField* field, const QString& text)
{
    // Selecting everything first makes the first key replace the old text instead of adding to it.
    // Real key presses are sent because QLineEdit emits textEdited for them, but not for
    // setText().
    field->editor()->selectAll();
    QTest::keyClicks(field->editor(), text);
}

}

class OutputsSectionTest : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model = modelOf({QueueItems::item(1, "a.jpg")});
    // Declared after the model because members are built in this order and destroyed in reverse:
    // the section needs a live model at both ends.
    OutputsSection section{*model, *defaults};

    void turnOn()
    {
        // The click flips the switch, so this turns the group on only when it is off.
        section.severalSwitch()->click();
        section.syncNow();
    }
    // Looks the row up by its place at the time of the call, so after a move or a removal the same
    // index can mean another output.
    OutputRow* row(int index) { return section.rows().at(index); }
};

TEST_F(OutputsSectionTest, TheSwitchStartsFromTheStartersAndOffEmptiesTheList)
{
    EXPECT_FALSE(section.severalSwitch()->isOn());
    EXPECT_TRUE(section.outputsPart()->isHidden());

    turnOn();
    EXPECT_EQ(rowNames(section), QStringList({"Full size", "Web", "Thumbnail"}));
    EXPECT_TRUE(row(0)->isSelected());
    EXPECT_FALSE(row(2)->output().isOn); // drawn dimmed
    EXPECT_EQ(section.nameField()->editor()->text(), "Full size");
    EXPECT_EQ(section.endingField()->editor()->text(), "-full");
    // The example line has two parts, a plain one and a strong one, which together read
    // "hero-shot-full.jpg".
    EXPECT_EQ(section.example()->text(), "hero-shot");
    EXPECT_EQ(section.example()->strong(), "-full.jpg");
    EXPECT_EQ(ContractProbe::textOf(section.saveInto()), "One folder");

    // Edits are dropped when the switch goes off, and it comes back with the starters.
    section.addButton()->click();
    section.severalSwitch()->click();
    section.syncNow();
    EXPECT_TRUE(model->settings().outputs.isEmpty());
    // The selection goes with the list, so no stored id is left pointing at an output that no
    // longer exists.
    EXPECT_EQ(model->outputRows().selectedOutputID(), std::nullopt);
    EXPECT_TRUE(section.outputsPart()->isHidden());
    EXPECT_TRUE(section.rows().isEmpty());
    turnOn();
    EXPECT_EQ(rowNames(section), QStringList({"Full size", "Web", "Thumbnail"}));
}

TEST_F(OutputsSectionTest, AddingPicksAnUnusedEndingAndSelectsTheNewOutput)
{
    turnOn();
    section.addButton()->click();
    section.syncNow();
    ASSERT_EQ(section.rows().size(), 4);
    // The count starts at one more than the number of outputs: with three starters the new one
    // gets 4, in its name and in its ending.
    EXPECT_EQ(row(3)->output().name, "Output 4");
    EXPECT_EQ(row(3)->output().suffix, "-4");
    EXPECT_TRUE(row(3)->isSelected());
    EXPECT_EQ(section.nameField()->editor()->text(), "Output 4");

    // The added output is selected, so the field edits it and takes the ending that the next added
    // output would otherwise get.
    type(section.endingField(), "-5");
    row(0)->click();
    section.syncNow();
    section.addButton()->click();
    section.syncNow();
    // Four outputs start the count at 5, and "-5" is Output 4's ending now.
    EXPECT_EQ(row(4)->output().name, "Output 6");
    EXPECT_EQ(row(4)->output().suffix, "-6");
}

TEST_F(OutputsSectionTest, AddingSkipsAnEndingAlreadyTaken)
{
    turnOn();
    type(section.endingField(), "-4"); // Full size now ends in -4
    // There is no redraw between the typing and this click. 3 + 1 gives 4, which is already taken,
    // so 5 goes into both the name and the ending.
    section.addButton()->click();
    section.syncNow();
    EXPECT_EQ(row(3)->output().name, "Output 5");
    EXPECT_EQ(row(3)->output().suffix, "-5");
}

TEST_F(OutputsSectionTest, RemovingTheSelectedOutputSelectsTheOneTakingItsPlace)
{
    turnOn();
    row(1)->click();
    section.syncNow();
    row(1)->setHovering(true);
    // The section is never shown, so isVisible() would be false throughout; isVisibleTo() asks
    // whether the button would show if its row did.
    ASSERT_TRUE(row(1)->removeButton()->isVisibleTo(row(1)));
    row(1)->removeButton()->click();
    section.syncNow();
    EXPECT_EQ(rowNames(section), QStringList({"Full size", "Thumbnail"}));
    // Web was at index 1; Thumbnail moves up into that place and takes over the selection.
    EXPECT_EQ(model->outputRows().selectedOutputID(), "thumb");
    EXPECT_TRUE(row(1)->isSelected());

    section.addButton()->click(); // selected, last
    section.syncNow();
    // The last row has no successor, so the selection falls back to the row before it, at index 1.
    choose(row(2), "Remove");
    section.syncNow();
    EXPECT_EQ(rowNames(section), QStringList({"Full size", "Thumbnail"}));
    EXPECT_TRUE(row(1)->isSelected());

    choose(row(0), "Remove");
    section.syncNow();
    ASSERT_EQ(section.rows().size(), 1);
    // The only output left cannot be removed: even under the pointer the button stays away, and
    // the menu has nothing to list.
    row(0)->setHovering(true);
    EXPECT_FALSE(row(0)->removeButton()->isVisibleTo(row(0)));
    EXPECT_TRUE(menuWords(row(0)).isEmpty());
}

TEST_F(OutputsSectionTest, MenusMoveByPlaceAndTheSelectionStays)
{
    turnOn();
    EXPECT_EQ(menuWords(row(0)), QStringList({"Move down", "|", "Remove"}));
    EXPECT_EQ(menuWords(row(1)), QStringList({"Move up", "Move down", "|", "Remove"}));
    EXPECT_EQ(menuWords(row(2)), QStringList({"Move up", "|", "Remove"}));

    choose(row(0), "Move down");
    section.syncNow();
    EXPECT_EQ(rowNames(section), QStringList({"Web", "Full size", "Thumbnail"}));
    // The selection belongs to the output and not to the place: Full size moved from index 0 to 1
    // and is still selected.
    EXPECT_TRUE(row(1)->isSelected());
    choose(row(2), "Move up");
    section.syncNow();
    EXPECT_EQ(rowNames(section), QStringList({"Web", "Thumbnail", "Full size"}));
}

TEST_F(OutputsSectionTest, TheIncludeBoxFlipsItsOutputAndTheExampleFollowsTheFirstOn)
{
    turnOn();
    row(0)->includeBox()->click();
    section.syncNow();
    EXPECT_FALSE(model->settings().outputs[0].isOn);
    EXPECT_TRUE(row(0)->isSelected()); // still the stored selection, still editable
    EXPECT_EQ(section.nameField()->editor()->text(), "Full size");
    // The selected output is off, so the example turns to the first one that is on, which is Web.
    EXPECT_EQ(section.example()->strong(), "-web.jpg");

    // Only the fallback highlight moves with what is on.
    model->outputRows().setSelectedOutputID(std::nullopt);
    section.syncNow();
    // Without a stored id the highlight falls on the first output that is on: Full size is off, so
    // it is index 1.
    EXPECT_TRUE(row(1)->isSelected());
    // Thumbnail starts off, so this leaves no output on: the highlight goes back to the first row
    // and the example is empty.
    row(1)->includeBox()->click();
    section.syncNow();
    EXPECT_TRUE(row(0)->isSelected());
    EXPECT_EQ(section.example()->text(), "");
    EXPECT_EQ(section.example()->strong(), "");
}

TEST_F(OutputsSectionTest, FieldsEditTheResolvedOutputAndWriteNothingOnceItIsGone)
{
    turnOn();
    model->outputRows().setSelectedOutputID(std::nullopt);
    section.syncNow();
    type(section.nameField(), "Big");
    EXPECT_EQ(model->settings().outputs[0].name, "Big");
    EXPECT_EQ(rowNames(section), QStringList({"Full size", "Web", "Thumbnail"})); // redrawn on the next turn
    section.syncNow();
    EXPECT_EQ(row(0)->output().name, "Big");

    // The list changes behind the fields before they are redrawn: typing writes nothing.
    CompressionSettings settings = model->settings();
    // Removes the output the fields were drawn for. Web now sits at its old index, and the typed
    // ending must not land there.
    settings.outputs.removeFirst();
    model->applySettings(settings);
    type(section.endingField(), "-x");
    EXPECT_EQ(model->settings().outputs, settings.outputs);
}

TEST_F(OutputsSectionTest, FolderNamesAndEndingsFromTheFieldsReachTheExampleMadeSafe)
{
    turnOn();
    row(1)->click();
    section.syncNow();
    // One line: a pasted line break does not reach the name.
    section.nameField()->editor()->setText("We/b\nsite");
    // setText() does not emit textEdited, so the signal is sent by hand, with the text as the
    // editor holds it.
    emit section.nameField()->editor()->textEdited(section.nameField()->editor()->text());
    section.saveInto()->pressChoice(1);
    section.syncNow();
    EXPECT_EQ(ContractProbe::textOf(section.saveInto()), "A folder each");
    EXPECT_FALSE(model->settings().outputs[1].name.contains('\n'));
    EXPECT_EQ(section.example()->text(), "");
    // With a folder for each output, the name becomes the folder. The slash typed in it turns into
    // "-", so the only slash left is the one after the folder.
    EXPECT_EQ(section.example()->strong(), "We-bsite/hero-shot.jpg");

    type(section.nameField(), "...");
    type(section.endingField(), "/..");
    section.syncNow();
    EXPECT_EQ(section.example()->text(), "hero-shot");
    // A name of dots alone gives no folder, so the ending is used again: "/.." becomes ":..", and
    // with ".jpg" after it reads ":...jpg".
    EXPECT_EQ(section.example()->strong(), ":...jpg");
}
