// The Preset group over a real model: what the menu shows after presets and hand edits, when
// "Update" shows, naming a new preset, and deleting one with or without watch folders that use
// its settings (the desktop's dialog and editor window faked).
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/Look/ReadingOrder.h"
#include "BrevixUI/Rail/PresetNamingForm.h"
#include "BrevixUI/Rail/PresetSection.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/WatermarkSection.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/Rail/ReplacementPresetPicker.h"
#include "BrevixUI/RailControls/CustomPresetPills.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/RailControls/RailHeaderIcon.h"
#include "BrevixUI/SettingsRail/RailPopUpButton.h"
#include "DesignKit/Controls/Button.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Keeps the watch folders in memory: load hands out `loaded` and save replaces its folders, so a
// test can seed folders before the model is made and later read back what the model saved.
class ListedWatchStore : public WatchFolderStoring
{
public:
    WatchFolderStore::Loaded load() const override { return loaded; }
    void save(const QList<WatchFolder>& folders) override { loaded.folders = folders; }
    // Bookmark updates are dropped, so a list passed here never reaches `loaded`.
    void updateBookmarks(const QList<WatchFolder>&) override {}

    // Public so that a test can fill it before the model is built and change it later behind the
    // model's back.
    WatchFolderStore::Loaded loaded;
};

// The presets and folders built from this differ from the default settings in quality alone, so a
// plain number such as 0.65 tells them apart.
CompressionSettings withQuality(double quality)
{
    CompressionSettings settings;
    settings.quality = quality;
    return settings;
}

// The folder holds a value of the settings and no preset id. It counts as using a preset because
// the two settings are equal, so a folder given quality 0.65 uses Portfolio and one given 0.2 uses
// no preset here.
WatchFolder folderWith(const QString& path, const CompressionSettings& settings)
{
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = path;
    folder.destination = path + QStringLiteral("-out");
    folder.settings = settings;
    return folder;
}

// What typing (or pasting) the text into the field reports.
void type(QLineEdit* field, const QString& text)
{
    field->setText(text);
    // Qt emits textEdited for edits by the user and not for setText, so the signal is sent by hand
    // to reach code that listens to it.
    emit field->textEdited(text);
}

// Needs the exact text and returns the first match. Null means the menu has no such entry, which
// some tests check for; a test that triggers the result must know the entry is there.
QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The section's two outside services are replaced by recorders: preset ids sent to the editor
// collect in `opened`, delete questions in `asked`. The dialog replies with whatever `answer`
// holds at that moment, so a test sets `answer` before it calls askToDelete.
class PresetSectionTest : public QueueFixture
{
protected:
    // Shared with the model that modelWith makes, so the test still holds the store after the
    // model has saved to it.
    std::shared_ptr<ListedWatchStore> folders = std::make_shared<ListedWatchStore>();
    // The qualities 0.65 and 0.7 differ on purpose of matching: presets are told apart by their
    // settings, and two with equal settings would both claim the same folder.
    const CustomPreset portfolio{QStringLiteral("P"), QStringLiteral("Portfolio JPEG"), withQuality(0.65), QStringLiteral("1.0")};
    const CustomPreset client{QStringLiteral("C"), QStringLiteral("Client"), withQuality(0.7), QStringLiteral("1.0")};
    QStringList opened;
    QList<PresetDeleteConfirmation> asked;
    std::optional<PresetDeletion> answer;

    // The batch is empty and the settings are the defaults, so a test starts with no preset
    // selected unless it chooses one.
    std::unique_ptr<AppModel> modelWith(const QList<CustomPreset>& presets)
    {
        return std::make_unique<AppModel>(QList<BatchItem>(), CompressionSettings(), presets, folders,
                                          QList<SavedWatermark>(), false, services());
    }
    PresetSectionServices fakes()
    {
        // The order inside the braces matters: the editor opener comes first, the dialog second.
        // Both lambdas capture the fixture, so the section has to be destroyed before it, which
        // holds for a section local to a test.
        return {[this](const QString& id) { opened.append(id); },
                [this](const PresetDeleteConfirmation& confirmation, QWidget*) {
                    // Recorded before the reply is given, so the wording can be checked even when
                    // the answer is to cancel.
                    asked.append(confirmation);
                    return answer;
                }};
    }
};

// Edits here go straight to the model, past the section, so syncNow has to run before the title or
// the Update button is read.
TEST_F(PresetSectionTest, TheMenuAndUpdateFollowPresetsAndHandEdits)
{
    const auto model = modelWith({portfolio});
    PresetSection section(*model, *defaults, fakes());
    EXPECT_EQ(section.menuButton()->title(), "Custom");
    // The section is not shown in this test, so isVisible would be false whatever the state.
    // isVisibleTo asks whether the button would show if the accessory did.
    EXPECT_FALSE(section.updateButton()->isVisibleTo(section.accessory()));

    // A built-in preset, then a hand edit: "Custom" and no Update.
    entry(section.menuButton()->menu(), QStringLiteral("Email under 1 MB"))->trigger();
    section.syncNow();
    EXPECT_EQ(section.menuButton()->title(), "Email under 1 MB");
    // While a preset matches the settings, "Custom" is not offered in the menu; it stands for the
    // lack of a match.
    EXPECT_EQ(entry(section.menuButton()->menu(), QStringLiteral("Custom")), nullptr);
    // Leaves the built-in preset's settings. Update stays hidden because there is no preset of the
    // user's to write the change into.
    model->settingsEditing().setQuality(0.33);
    section.syncNow();
    EXPECT_EQ(section.menuButton()->title(), "Custom");
    EXPECT_FALSE(section.updateButton()->isVisibleTo(section.accessory()));

    // A user preset, then an edit: "Custom" and Update; editing back names the preset again.
    section.pills()->doChoiceAction(0, QString()); // not an action: nothing
    // Applies Portfolio's quality of 0.65, so the 0.9 set next is a real departure from it.
    section.choose(portfolio.id);
    model->settingsEditing().setQuality(0.9);
    section.syncNow();
    EXPECT_EQ(section.menuButton()->title(), "Custom");
    EXPECT_TRUE(section.updateButton()->isVisibleTo(section.accessory()));
    EXPECT_EQ(section.updateButton()->objectName(), "rail.preset.update");
    // 0.65 is Portfolio's own value. The match is made by comparing settings, not by remembering
    // that an edit took place, so returning to the value is enough to hide Update.
    model->settingsEditing().setQuality(0.65);
    section.syncNow();
    EXPECT_FALSE(section.updateButton()->isVisibleTo(section.accessory()));
    EXPECT_EQ(section.menuButton()->title(), "Portfolio JPEG");

    model->settingsEditing().setQuality(0.8);
    section.syncNow();
    // Writes the edited settings into the selected preset: its quality goes from 0.65 to 0.8, the
    // model's settings equal it again, and so the name returns and the button goes.
    section.updateButton()->click();
    section.syncNow();
    EXPECT_EQ(section.menuButton()->title(), "Portfolio JPEG");
    EXPECT_EQ(model->presets().customPresets().first().settings.quality, 0.8);
    EXPECT_FALSE(section.updateButton()->isVisibleTo(section.accessory()));

    // "Custom" and a stale id change nothing.
    section.choose(std::nullopt);
    section.choose(QStringLiteral("stale"));
    // Portfolio is still selected after both calls, so neither a missing id nor an unknown one
    // clears the selection.
    EXPECT_EQ(model->presets().selectedPresetID(), portfolio.id);
}

// Takes one form through refused names, an accepted name, and a second opening that is cancelled.
TEST_F(PresetSectionTest, NamingANewPreset)
{
    const auto model = modelWith({portfolio});
    PresetSection section(*model, *defaults, fakes());
    section.openNaming();
    // Stops the test here if there is no form, because the pointer is followed below.
    ASSERT_TRUE(section.namingForm());
    EXPECT_TRUE(section.namingPreset());
    EXPECT_TRUE(section.saveIcon()->isOpen()); // its tip held back while the popover shows
    // This pointer is used again after the form has closed and reopened, so the test relies on the
    // section keeping the same form and field.
    QLineEdit* field = section.namingForm()->field()->editor();

    struct Case
    {
        QString typed;
        QString problem;
    };
    // Blank names are judged after trimming. A duplicate is found without regard to case or outer
    // spaces, so " portfolio jpeg " clashes with "Portfolio JPEG", and the message quotes the
    // trimmed text as typed, not the stored name.
    const Case refused[] = {{QStringLiteral("   "), QStringLiteral("Give it a name first.")},
                            {QStringLiteral("\n"), QStringLiteral("Give it a name first.")},
                            {QStringLiteral(" portfolio jpeg "), QStringLiteral("You already have a preset called portfolio jpeg.")}};
    for (const Case& c : refused) {
        type(field, c.typed);
        section.namingForm()->saveButton()->click();
        EXPECT_EQ(section.presetProblem(), c.problem);
        EXPECT_TRUE(section.namingPreset());
        EXPECT_FALSE(section.namingForm()->problemLine()->isHidden());
        // Only the third case can fail this check, since the first two trim to nothing. A refused
        // duplicate must stay in the field for the user to correct.
        EXPECT_FALSE(field->text().isEmpty() && !c.typed.trimmed().isEmpty()); // the typed text stays
    }

    // Return saves; the name is trimmed, last and selected.
    type(field, QStringLiteral("  Web large / wide  "));
    // The key goes to the field, not to the Save button, so Return has to lead to the same saving
    // on its own.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(section.namingPreset());
    EXPECT_FALSE(section.namingForm()->isVisible());
    ASSERT_EQ(model->presets().customPresets().size(), 2);
    EXPECT_EQ(model->presets().customPresets().last().name, "Web large / wide");
    // The new preset's id is not known beforehand, so the selection is compared with the id of the
    // last preset in the list.
    EXPECT_EQ(model->presets().selectedPresetID(), model->presets().customPresets().last().id);
    section.syncNow();
    EXPECT_EQ(section.menuButton()->title(), "Web large / wide");

    // Opening again starts empty, without the old problem.
    section.openNaming();
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(section.presetProblem());
    EXPECT_TRUE(section.namingForm()->problemLine()->isHidden());
    EXPECT_TRUE(section.namingForm()->saveButton()->isEnabled());
    section.namingForm()->cancelButton()->click();
    EXPECT_FALSE(section.namingPreset());
    EXPECT_FALSE(section.saveIcon()->isOpen());
}

// No watch folder is seeded here, so deleting takes the short path: one question, then the preset
// goes at once without a replacement being chosen.
TEST_F(PresetSectionTest, PillsSelectEditAndDeleteWithoutWatchFolders)
{
    const auto model = modelWith({portfolio, client});
    PresetSection section(*model, *defaults, fakes());
    ASSERT_TRUE(section.pills());
    // Pills follow the order of the presets, so index 1 is Client and the editor receives "C".
    section.pills()->doChoiceAction(1, QStringLiteral("Edit…"));
    EXPECT_EQ(opened, QStringList{"C"});

    answer = PresetDeletion::cancel;
    section.askToDelete(client);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().title, "Delete “Client”?");
    EXPECT_EQ(asked.first().message, "This can’t be undone.");
    EXPECT_EQ(model->presets().customPresets().size(), 2);
    // Cancelling has to clear the pending deletion as well as keep both presets.
    EXPECT_FALSE(section.pendingDeletion());

    // Portfolio is selected first, so that deleting Client can show that another preset's deletion
    // leaves the selection alone.
    section.choose(portfolio.id);
    answer = PresetDeletion::deleteOnly;
    section.askToDelete(client); // another preset: the selection stays
    EXPECT_EQ(model->presets().customPresets(), QList<CustomPreset>{portfolio});
    EXPECT_EQ(model->presets().selectedPresetID(), portfolio.id);
    section.askToDelete(portfolio); // the selected one: the menu reads "Custom", the pills go
    section.syncNow();
    EXPECT_EQ(section.menuButton()->title(), "Custom");
    // With the last preset of the user gone there are no pills at all, so pills() can be null and
    // callers have to check it.
    EXPECT_FALSE(section.pills());
    // A preset that is already gone: nothing else changes.
    section.askToDelete(client);
    EXPECT_TRUE(model->presets().customPresets().isEmpty());
}

// Choosing to switch folders deletes nothing by itself. It opens the picker, and the preset goes
// only when the picker's switch button is pressed.
TEST_F(PresetSectionTest, DeletingAPresetThatWatchFoldersUseCanSwitchThemToABuiltInPreset)
{
    // Folder a has Portfolio's 0.65 and folder b has 0.2, so the question counts one folder and b
    // must come through unchanged.
    folders->loaded.folders = {folderWith(dir.filePath("a"), portfolio.settings),
                               folderWith(dir.filePath("b"), withQuality(0.2))};
    const auto model = modelWith({portfolio});
    model->settingsEditing().setQuality(0.15); // the batch's settings play no part in the replacement
    PresetSection section(*model, *defaults, fakes());

    answer = PresetDeletion::switchFolders;
    section.askToDelete(portfolio);
    EXPECT_TRUE(asked.first().message.startsWith("1 watch folder uses these settings."));
    EXPECT_EQ(asked.first().buttons.size(), 3);
    ReplacementPresetPicker* picker = section.replacementPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(section.replacing(), portfolio);
    EXPECT_EQ(picker->heading(), "Switch the folder to");
    EXPECT_EQ(picker->choice(), "web"); // no other user preset
    EXPECT_EQ(picker->menuButton()->title(), "Web · JPEG 75, max 2560 px");
    EXPECT_EQ(entry(picker->menuButton()->menu(), QStringLiteral("Custom")), nullptr);

    // Escape deletes nothing.
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_FALSE(section.replacing());
    EXPECT_EQ(model->presets().customPresets().size(), 1);

    section.askToDelete(portfolio);
    // Fetched again because Escape ended the first replacement; the earlier pointer should not be
    // relied on after that.
    picker = section.replacementPicker();
    ASSERT_TRUE(picker);
    picker->setChoice(QStringLiteral("email"));
    picker->switchButton()->click();
    EXPECT_TRUE(model->presets().customPresets().isEmpty());
    EXPECT_FALSE(section.replacing());
    // The expected settings are made with the preset itself instead of typed values, so the check
    // stays right if the preset's numbers change.
    CompressionSettings expected;
    Preset::withID(QStringLiteral("email"))->apply(expected);
    EXPECT_EQ(folders->loaded.folders.at(0).settings, expected);
    EXPECT_EQ(folders->loaded.folders.at(1).settings, withQuality(0.2)); // not using it: untouched
}

// Both pop-overs open with the keys on their first control (the name) or on themselves (the
// replacement, whose first Tab reaches its preset menu), never on a button a Space away from
// acting, and Tab walks them as they read, round to where it began.
TEST_F(PresetSectionTest, ThePopOversOpenOnTheirFirstControlAndTabWalksThemAsTheyRead)
{
    // One folder using Portfolio is what makes the replacement picker open later in this test.
    folders->loaded.folders = {folderWith(dir.filePath("a"), portfolio.settings)};
    const auto model = modelWith({portfolio, client});
    PresetSection section(*model, *defaults, fakes());
    // Focus and Tab need a window on screen, so this section is shown, unlike those in the other
    // tests here.
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    // Follows Tab from wherever the focus is until it returns to the start, then compares the path
    // with the reading order. With three stops A, B and C, the third press comes back to A and the
    // list holds A, B, C.
    const auto walk = [](QWidget* popover) {
        QList<QWidget*> stops;
        // The limit of 10 presses ends the loop if focus never comes round; a pop-over with more
        // stops than that would need a higher one.
        for (int press = 0; press < 10 && QApplication::focusWidget(); ++press) {
            stops.append(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == stops.first())
                break;
        }
        EXPECT_EQ(stops, ReadingOrder::tabStops(popover));
    };

    section.openNaming();
    PresetNamingForm* naming = section.namingForm();
    // The null check comes first, so the wait never receives a missing form.
    ASSERT_TRUE(naming && QTest::qWaitForWindowExposed(naming));
    EXPECT_EQ(QApplication::focusWidget(), naming->field()->editor());
    walk(naming);
    EXPECT_EQ(ReadingOrder::tabStops(naming),
              (QList<QWidget*>{naming->field()->editor(), naming->cancelButton(), naming->saveButton()}));
    naming->cancelButton()->click();

    answer = PresetDeletion::switchFolders;
    section.askToDelete(portfolio);
    ReplacementPresetPicker* picker = section.replacementPicker();
    ASSERT_TRUE(picker && QTest::qWaitForWindowExposed(picker));
    // The keys are the pop-over's own (no control of it has them); the first Tab reaches the menu.
    EXPECT_FALSE(picker->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picker->menuButton());
    walk(picker);
    EXPECT_EQ(ReadingOrder::tabStops(picker),
              (QList<QWidget*>{picker->menuButton(), picker->cancelButton(), picker->switchButton()}));
}

// The picker is built directly, without a section around it, so its heading and its refusal to act
// can be checked on their own.
TEST_F(PresetSectionTest, TheReplacementHeadingCountsTheFoldersAgainAndWantsAChoice)
{
    folders->loaded.folders = {folderWith(dir.filePath("a"), portfolio.settings),
                               folderWith(dir.filePath("b"), portfolio.settings)};
    const auto model = modelWith({portfolio, client});
    // The callback does nothing, because the test looks at the picker and the model alone.
    ReplacementPresetPicker picker(*model, portfolio, [] {}, *defaults);
    EXPECT_EQ(picker.heading(), "Switch 2 folders to");
    EXPECT_EQ(picker.choice(), "C"); // the first other preset of the user
    // Emptied straight in the store, without telling the model or the picker. The heading must
    // therefore count at each call, and zero takes the plural form.
    folders->loaded.folders.clear();
    EXPECT_EQ(picker.heading(), "Switch 0 folders to");
    picker.setChoice(QString());
    EXPECT_FALSE(picker.switchButton()->isEnabled());
    // Calls the action past the disabled button: without a choice it must still delete nothing, so
    // both presets remain.
    picker.switchAndDelete();
    EXPECT_EQ(model->presets().customPresets().size(), 2);
}

// Checks the wiring inside the whole rail instead of a section made by hand.
TEST_F(PresetSectionTest, TheRailCarriesTheSectionItsAccessoryAndTheEditorOpener)
{
    const auto model = modelWith({portfolio});
    RailContent rail(*model, *defaults, false, std::nullopt);
    // Set after the rail and its section exist, so the opener has to reach a section that is
    // already built.
    rail.setPresetEditorOpener([this](const QString& id) { opened.append(id); });
    auto* group = qobject_cast<RailGroup*>(rail.element(QStringLiteral("preset")));
    ASSERT_TRUE(group);
    auto* section = qobject_cast<PresetSection*>(group->content());
    ASSERT_TRUE(section);
    // The group must carry the section's own accessory widget, or the Update button tested above
    // would not appear beside the heading.
    EXPECT_EQ(group->accessory(), section->accessory());
    section->pills()->doChoiceAction(0, QStringLiteral("Edit…"));
    EXPECT_EQ(opened, QStringList{"P"});
    EXPECT_TRUE(qobject_cast<WatermarkSection*>(qobject_cast<RailGroup*>(rail.element("watermark"))->content()));
}

}
