/*
 * Checks how presets are applied, named, edited, saved, deleted, imported and exported, and what
 * each does to the batch's settings and to watch folders. The model is built on stores and dialogs
 * that live in memory and record what they are asked, so a test arranges their contents or
 * answers, calls model->presets(), and then compares the model, the engine and the records. The
 * selected preset is worked out by comparing settings, while the last applied one is remembered by
 * id, so the two can differ. Imports are read in the background and their results are waited for.
 */
#include "AppModelFixture.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "FileDialogs.h"

#include "BrevixCore/Presets/PresetFile.h"

#include <QSignalSpy>

namespace {

// Watch folders as a test lays them out, and every list saved, whole.
class ListedWatchStore : public WatchFolderStoring
{
public:
    // Tests fill loaded after SetUp has built the model, so they count on the list being read
    // again when watch folders are needed.
    WatchFolderStore::Loaded load() const override { return loaded; }
    // Keeps each list as a separate entry, so a test can check both the number of writes and what
    // every one held.
    void save(const QList<WatchFolder>& folders) override { saves.append(folders); }
    // Left empty so that a bookmark update is not counted as a save.
    void updateBookmarks(const QList<WatchFolder>&) override {}

    WatchFolderStore::Loaded loaded;
    QList<QList<WatchFolder>> saves;
};

// Holds the last list written and counts the writes. The count tells "nothing was written" from
// "the same list was written again", which the list alone cannot.
class CountingPresetStore : public CustomPresetStoring
{
public:
    QList<CustomPreset> load() const override { return stored; }
    void save(const QList<CustomPreset>& presets) override
    {
        stored = presets;
        ++saves;
    }
    QList<CustomPreset> stored;
    int saves = 0;
};

// A preset file's contents: a name and the default settings.
CustomPreset named(const QString& name)
{
    // The id and version are fillers: an import gives the preset a new id and the running app's
    // version.
    return CustomPreset{QStringLiteral("x"), name, CompressionSettings(), QStringLiteral("0.0.0")};
}

// Everything but the quality is the default, so two results with the same number are equal. Tests
// use this to write down expected settings.
CompressionSettings withQuality(double quality)
{
    CompressionSettings settings;
    settings.quality = quality;
    return settings;
}

// The id is new on each call, so two folders made here differ even with the same path and
// settings. Nothing is created on disk.
WatchFolder folderWith(const QString& path, const CompressionSettings& settings)
{
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = path;
    folder.destination = path + QStringLiteral("-out");
    folder.settings = settings;
    return folder;
}

class AppModelPresetsTest : public AppModelFixture
{
protected:
    std::shared_ptr<FileDialogs> files = std::make_shared<FileDialogs>();
    std::shared_ptr<CountingPresetStore> presets = std::make_shared<CountingPresetStore>();
    std::shared_ptr<ListedWatchStore> watched = std::make_shared<ListedWatchStore>();
    // Empty until SetUp, because the stores and dialogs have to be ready first.
    std::unique_ptr<AppModel> model;

    void SetUp() override
    {
        // Comes before services() is called for the model, so that the panels and warnings the
        // tests look at are recorded in files.
        dialogs = files;
        // The tests lean on these values: P1 is "web" at 0.5 and P2 is "Print" at 0.9. Changing a
        // name, a quality or the order changes many expectations below.
        presets->stored = {CustomPreset{QStringLiteral("P1"), QStringLiteral("web"), withQuality(0.5), QStringLiteral("1.0")},
                           CustomPreset{QStringLiteral("P2"), QStringLiteral("Print"), withQuality(0.9), QStringLiteral("1.0")}};
        model = std::make_unique<AppModel>(makeEngine(), presets, watched, watermarkStore,
                                           SessionHistory::Store::inMemory(), CompressionSettings(), services(false),
                                           QStringList{QStringLiteral("tessary")});
    }

    // The reference points into the model's list, so a preset still needed after that list changes
    // has to be copied. The index must lie within the list.
    const CustomPreset& preset(int index) { return model->presets().customPresets().at(index); }
    // Asks the engine itself and waits for the answer, to show that the settings got beyond the
    // model.
    CompressionSettings engineSettings() { return resultOf(model->engine()->currentSettings()); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString presetFile(const QString& name, const CustomPreset& preset)
    {
        return writeFile(name, PresetFile::data(preset));
    }
};

TEST_F(AppModelPresetsTest, ABuiltInPresetChosenAfterAnyOtherIsItsOwnSettingsAndIsNamed)
{
    // Five quite different presets come before every built-in one, so whatever an earlier preset
    // leaves behind would show up in at least the pairs where the later one does not set it.
    for (const QString before : {"web", "retina", "ig-portrait", "lossless", "client"}) {
        for (const Preset& preset : Preset::builtIn()) {
            SCOPED_TRACE((before + " then " + preset.id).toStdString());
            // Back to the defaults, so that a pair does not inherit anything from the pair before
            // it.
            model->applySettings(CompressionSettings());
            model->presets().applyPreset(*Preset::withID(before));
            // Taken between the two presets: this is the colour the Email presets are expected to
            // leave in place.
            const ColourHandling colourBefore = model->settings().colour;
            model->presets().applyPreset(preset);
            EXPECT_EQ(model->presets().selectedPresetID(), preset.id);
            EXPECT_EQ(model->presets().lastAppliedPresetID(), preset.id);
            // What the row leaves alone is the default, not what came before (Lossless keeps no
            // quality of JPEG's, Web no box of Instagram's); the colour, a recipe default, is the
            // batch's where the row does not write it (the two Email presets).
            CompressionSettings own = preset.settings();
            if (preset.id.startsWith(QStringLiteral("email")))
                own.colour = colourBefore;
            // Names are left out on both sides because a preset without a naming rule keeps the
            // batch's, as checked after the loop.
            EXPECT_EQ(model->settings().ignoringNames(), own.ignoringNames());
        }
    }
    // A row that names no files keeps the batch's naming: Retina's "@2x" stays under Web.
    model->presets().applyPreset(*Preset::withID("retina"));
    model->presets().applyPreset(*Preset::withID("web"));
    EXPECT_EQ(model->settings().naming.affix, "@2x");
    EXPECT_EQ(model->presets().selectedPresetID(), "web");
    // Choosing presets, however often, files no undo step.
    EXPECT_FALSE(model->undoing().canUndo());
    EXPECT_EQ(engineSettings(), model->settings());
    // The quality baseline moves along with the preset.
    EXPECT_EQ(model->settingsEditing().qualityBaselineSettings(), model->settings());
    // A built-in preset is no user preset: nothing to update or export.
    model->settingsEditing().setQuality(0.33);
    EXPECT_FALSE(model->presets().modifiedCustomPreset());
    EXPECT_FALSE(model->presets().lastAppliedCustomPreset());
}

// The rail's name over a run of edits: a function of the settings alone. File names and the
// recipe defaults never make a built-in preset "Custom"; what the preset carries does, until it
// is put back (by hand or by undo). A user preset carries its recipe defaults too.
TEST_F(AppModelPresetsTest, TheNameInForceFollowsTheSettingsThroughEveryEdit)
{
    using Edit = std::function<void(AppModel&)>;
    const auto edit = [](std::function<void(CompressionSettings&)> change) -> Edit {
        return [change](AppModel& m) { m.editSettings(change); };
    };
    // Hero's settings with all metadata kept and a prefix. It therefore fits both hero and the
    // saved preset "Mine", and the steps below show which of the two is named.
    CompressionSettings mine = Preset::withID("hero")->settings();
    mine.metadata = MetadataPolicy{true, true, true};
    mine.naming = NamingRule{NamingRule::Style::prefix, QStringLiteral("x-"), {}, {}};
    model->presets().savePreset(std::nullopt, QStringLiteral("Mine"), mine);
    // Index 2, because the two presets from SetUp come first.
    const QString mineID = preset(2).id;

    struct Step
    {
        const char* what;
        Edit change;
        // No value means that no preset fits, which the rail shows as "Custom".
        std::optional<QString> named;
    };
    // The steps run in order on one model, each starting from what the last one left, so moving
    // one changes what the later ones should give. For example, dropping the location no longer
    // fits "Mine", which carries its metadata, but still fits hero, which ignores it; keeping
    // everything again brings "Mine" back.
    const QList<Step> steps{
        {"web chosen", [](AppModel& m) { m.presets().applyPreset(*Preset::withID("web")); }, "web"},
        {"file name original", edit([](CompressionSettings& s) { s.setKeepOriginalName(true); }), "web"},
        {"a prefix", edit([](CompressionSettings& s) { s.naming = NamingRule{NamingRule::Style::prefix, "a-", {}, {}}; }), "web"},
        {"everything kept", edit([](CompressionSettings& s) { s.metadata = MetadataPolicy{true, true, true}; }), "web"},
        {"metadata stripped", edit([](CompressionSettings& s) { s.setStripMetadata(true); }), "web"},
        {"own profile", edit([](CompressionSettings& s) { s.colour = ColourHandling::keepOriginalProfile; }), "web"},
        {"baseline scans, 4:4:4, no sharpening",
         edit([](CompressionSettings& s) {
             // All four are recipe defaults, so changing them together must still leave the name
             // at "web".
             s.progressiveJPEG = false;
             s.chromaSubsampling = ChromaSubsampling::full;
             s.sharpenAfterResize = false;
             s.reducePNGColours = false;
         }),
         "web"},
        {"quality 80", [](AppModel& m) { m.settingsEditing().setQuality(0.8); }, std::nullopt},
        {"undone", [](AppModel& m) { m.undoing().undoManager()->undo(); }, "web"},
        {"a watermark", edit([](CompressionSettings& s) { s.watermark = Watermark::starter(Watermark::Kind::text); }), std::nullopt},
        {"no watermark", edit([](CompressionSettings& s) { s.watermark.reset(); }), "web"},
        {"thorough effort", [](AppModel& m) { m.settingsEditing().setEffort(EncoderEffort::thorough); }, std::nullopt},
        {"hero chosen", [](AppModel& m) { m.presets().applyPreset(*Preset::withID("hero")); }, std::nullopt}, // the effort still
        {"balanced effort", [](AppModel& m) { m.settingsEditing().setEffort(EncoderEffort::balanced); }, "hero"},
        {"mine chosen", [mineID](AppModel& m) { m.presets().applyCustomPreset(m.presets().customPresets().at(2)); }, mineID},
        {"a suffix", edit([](CompressionSettings& s) { s.naming = NamingRule{NamingRule::Style::suffix, "-b", {}, {}}; }), mineID},
        {"all but location", edit([](CompressionSettings& s) { s.metadata = MetadataPolicy{true, true, false}; }), "hero"},
        {"everything again", edit([](CompressionSettings& s) { s.metadata = MetadataPolicy{true, true, true}; }), mineID},
        {"own profile", edit([](CompressionSettings& s) { s.colour = ColourHandling::keepOriginalProfile; }), "hero"},
    };
    for (const Step& step : steps) {
        step.change(*model);
        // Asked after each step, so a name that is wrong only for a moment in the run is caught
        // with its step.
        EXPECT_EQ(model->presets().selectedPresetID(), step.named) << step.what;
    }
    // The user's presets count too: a preset saved with these very settings is named at once
    // (saved presets before built-in ones), and named no more once it is deleted.
    model->presets().savePreset(std::nullopt, QStringLiteral("Hero mine"), model->settings());
    // The batch fits hero and the new preset alike at this point; the saved one at index 3 wins.
    EXPECT_EQ(model->presets().selectedPresetID(), preset(3).id);
    // The settings have not changed, only the list of presets, and the name must follow that too.
    model->presets().deletePreset(preset(3).id, std::nullopt);
    EXPECT_EQ(model->presets().selectedPresetID(), "hero");
}

// Saved in the editor, the preset in force takes other settings while the batch keeps its own:
// the rail says "Custom" (with Update, as after any change), never the preset's name over
// settings that are no longer the preset's.
TEST_F(AppModelPresetsTest, SavingThePresetInForceInTheEditorLeavesTheBatchAndTheRailSaysCustom)
{
    model->presets().applyCustomPreset(preset(1));
    ASSERT_EQ(model->presets().selectedPresetID(), "P2");
    QSignalSpy settingsChanged(model.get(), &AppModel::settingsChanged);

    // The stored P2 becomes 0.7 while the batch stays at 0.9. No preset fits the batch any more,
    // but P2 is still the last applied, so it is offered for update.
    model->presets().savePreset(QStringLiteral("P2"), QStringLiteral("Print"), withQuality(0.7));
    // The editor's save must not look like a change to the batch.
    EXPECT_EQ(settingsChanged.count(), 0);
    EXPECT_EQ(model->settings(), withQuality(0.9));
    EXPECT_FALSE(model->presets().selectedPresetID());
    EXPECT_EQ(model->presets().lastAppliedPresetID(), "P2");
    ASSERT_TRUE(model->presets().modifiedCustomPreset());
    EXPECT_FALSE(model->undoing().canUndo());
    // Chosen again, it is the batch's.
    model->presets().applyCustomPreset(preset(1));
    // preset(1) was read from the list again, so it brings the saved 0.7.
    EXPECT_EQ(model->settings().quality, 0.7);
    EXPECT_EQ(model->presets().selectedPresetID(), "P2");
}

TEST_F(AppModelPresetsTest, AUserPresetEqualToTheSettingsTellsNoObserverButIsStillApplied)
{
    // Sets the same values without choosing the preset, so no setting changes when P1 is applied
    // below.
    model->applySettings(preset(0).settings);
    // Moved away on purpose: finding it back at P1's settings proves that applying did its work
    // although nothing changed.
    model->settingsEditing().setQualityBaselineSettings(CompressionSettings());
    // Created after the preparation, so it counts only signals from applying the preset.
    QSignalSpy settingsChanged(model.get(), &AppModel::settingsChanged);

    model->presets().applyCustomPreset(preset(0));
    // Equal settings send no signal, yet the ids, the baseline and the engine are still brought up
    // to date.
    EXPECT_EQ(settingsChanged.count(), 0);
    EXPECT_EQ(model->presets().selectedPresetID(), "P1");
    EXPECT_EQ(model->presets().lastAppliedPresetID(), "P1");
    EXPECT_EQ(model->settingsEditing().qualityBaselineSettings(), preset(0).settings);
    EXPECT_EQ(engineSettings(), preset(0).settings);
}

TEST_F(AppModelPresetsTest, AnEditedUserPresetIsOfferedForUpdateUntilUpdatedOrEditedBack)
{
    model->presets().applyCustomPreset(preset(0));
    EXPECT_FALSE(model->presets().modifiedCustomPreset());

    // P1 holds 0.5, so 0.7 makes the batch differ from it.
    model->settingsEditing().setQuality(0.7);
    // ASSERT guards the dereference on the next line.
    ASSERT_TRUE(model->presets().modifiedCustomPreset());
    EXPECT_EQ(model->presets().modifiedCustomPreset()->id, "P1");
    EXPECT_EQ(model->presets().lastAppliedCustomPreset()->id, "P1");

    const int savesBefore = presets->saves;
    // Writes the batch's settings into P1 and keeps its id and name, with a single save.
    model->presets().updatePreset();
    EXPECT_FALSE(model->presets().modifiedCustomPreset());
    EXPECT_EQ(model->presets().selectedPresetID(), "P1");
    EXPECT_EQ(preset(0).settings.quality, 0.7);
    EXPECT_EQ(preset(0).name, "web");
    EXPECT_EQ(presets->saves, savesBefore + 1);
    EXPECT_EQ(presets->stored, model->presets().customPresets());
    EXPECT_EQ(model->settingsEditing().qualityBaselineSettings().quality, 0.7);

    // Back to the preset's value by hand: nothing to update, and the preset is named again.
    model->settingsEditing().setQuality(0.2);
    // Now measured against the updated 0.7, so 0.2 counts as a change.
    EXPECT_EQ(model->presets().modifiedCustomPreset()->id, "P1");
    model->settingsEditing().setQuality(0.7);
    EXPECT_FALSE(model->presets().modifiedCustomPreset());
    EXPECT_EQ(model->presets().selectedPresetID(), "P1");
    model->presets().updatePreset();
    // With nothing modified, updatePreset() does not write, so the count stays where the first
    // update left it.
    EXPECT_EQ(presets->saves, savesBefore + 1);
}

TEST_F(AppModelPresetsTest, ANewPresetIsRefusedForABlankOrTakenNameAndOtherwiseSelected)
{
    // " Web " is trimmed and then clashes with "web", as case is ignored; the problem names it as
    // typed, without the spaces. Names made only of white space count as empty.
    const std::pair<const char*, std::optional<CustomPresets::Problem>> rows[] = {
        {" Web ", CustomPresets::Problem::duplicateName(QStringLiteral("Web"))},
        {"\n  \t", CustomPresets::Problem::emptyName()},
        {"   ", CustomPresets::Problem::emptyName()},
    };
    for (const auto& [name, problem] : rows) {
        EXPECT_EQ(model->presets().newPresetFromSettings(QString::fromUtf8(name)), problem) << name;
        // A refused name must leave the list as it was.
        EXPECT_EQ(model->presets().customPresets().size(), 2);
    }
    EXPECT_EQ(presets->saves, 0);

    model->settingsEditing().setQuality(0.42);
    // An empty result means the preset was accepted.
    EXPECT_FALSE(model->presets().newPresetFromSettings(QStringLiteral("  Social  ")));
    ASSERT_EQ(model->presets().customPresets().size(), 3);
    // A copy, so that the checks below do not depend on the list.
    const CustomPreset added = preset(2);
    EXPECT_EQ(added.name, "Social");
    EXPECT_EQ(added.settings.quality, 0.42);
    EXPECT_EQ(added.createdAtAppVersion, CustomPreset::currentAppVersion());
    // The new preset was made from the batch's own settings, so it fits them at once.
    EXPECT_EQ(model->presets().selectedPresetID(), added.id);
    EXPECT_EQ(model->presets().lastAppliedPresetID(), added.id);
    EXPECT_EQ(presets->stored, model->presets().customPresets());
}

TEST_F(AppModelPresetsTest, TheEditorSavesUnderAnyNameButNeverABlankOne)
{
    const CompressionSettings edited = withQuality(0.25);
    // A blank name is dropped without any save, even for a preset that exists.
    model->presets().savePreset(QStringLiteral("P2"), QStringLiteral("  "), edited);
    EXPECT_EQ(presets->saves, 0);

    // No duplicate check here: "WEB" beside "web" is accepted.
    model->presets().savePreset(QStringLiteral("P2"), QStringLiteral(" WEB "), edited);
    EXPECT_EQ(preset(1).name, "WEB");
    EXPECT_EQ(preset(1).settings, edited);
    // Editing keeps the preset's id and the version it was created with; only the name and
    // settings are replaced.
    EXPECT_EQ(preset(1).id, "P2");
    EXPECT_EQ(preset(1).createdAtAppVersion, "1.0");

    // An id that no preset has is treated like no id: a new preset is added, under an id of its
    // own.
    model->presets().savePreset(QStringLiteral("gone"), QStringLiteral("Fresh"), edited);
    model->presets().savePreset(std::nullopt, QStringLiteral("Fresher"), edited);
    ASSERT_EQ(model->presets().customPresets().size(), 4);
    EXPECT_EQ(preset(2).name, "Fresh");
    EXPECT_NE(preset(2).id, "gone");
    EXPECT_EQ(preset(3).name, "Fresher");
    EXPECT_EQ(presets->stored, model->presets().customPresets());
    // The batch and the preset state are the editor's business no more than before; the editor's
    // presets hold quality 25, not the batch's 60.
    EXPECT_EQ(model->settings(), CompressionSettings());
    EXPECT_FALSE(model->presets().selectedPresetID());
    EXPECT_FALSE(model->presets().lastAppliedPresetID());
}

TEST_F(AppModelPresetsTest, WatchFoldersUseAPresetWhenTheirSettingsEqualItsOwn)
{
    const WatchFolder usesIt = folderWith(dir.filePath("a"), preset(0).settings);
    const WatchFolder other = folderWith(dir.filePath("b"), preset(1).settings);
    // Has the very settings of P1, so only its refusal can keep it out of the result.
    const WatchFolder refused = folderWith(dir.filePath("c"), preset(0).settings);
    watched->loaded.folders = {usesIt, other};
    watched->loaded.refused = {{refused, WatchFolder::Problem::overlapsAnotherWatchedFolder}};

    // Matching goes by settings: the first folder holds 0.5 like P1, the second 0.9.
    EXPECT_EQ(model->presets().watchFolders(preset(0)), QList<WatchFolder>{usesIt});
    EXPECT_TRUE(model->presets()
                        .watchFolders(CustomPreset{QStringLiteral("x"), QStringLiteral("x"), withQuality(0.01),
                                                   QStringLiteral("0.0.0")})
                        .isEmpty());
}

TEST_F(AppModelPresetsTest, TheDeleteWarningNamesTheFolders)
{
    // With no folders, or a count below zero, only the sentence about undo is left.
    EXPECT_EQ(AppModelPresets::watchFolderWarning(QStringLiteral("Web"), 0), QStringLiteral("This can’t be undone."));
    EXPECT_EQ(AppModelPresets::watchFolderWarning(QStringLiteral("Web"), -1), QStringLiteral("This can’t be undone."));
    EXPECT_EQ(AppModelPresets::watchFolderWarning(QStringLiteral("Web"), 1),
              QStringLiteral("1 watch folder uses these settings. They keep working as they are, but their Compress "
                             "with menu will say Custom instead of “Web”. You can switch them to another preset "
                             "instead. This can’t be undone."));
    // From one to several, both noun and verb change form.
    EXPECT_TRUE(AppModelPresets::watchFolderWarning(QStringLiteral("Web"), 3)
                        .startsWith(QStringLiteral("3 watch folders use these settings.")));
}

TEST_F(AppModelPresetsTest, DeletingWithAReplacementSwitchesOnlyAcceptedFoldersThatUsedIt)
{
    const WatchFolder usesIt = folderWith(dir.filePath("a"), preset(0).settings);
    // 0.11 belongs to neither preset, so this folder must come through unchanged.
    const WatchFolder other = folderWith(dir.filePath("b"), withQuality(0.11));
    const WatchFolder refused = folderWith(dir.filePath("c"), preset(0).settings);
    watched->loaded.folders = {usesIt, other};
    watched->loaded.refused = {{refused, WatchFolder::Problem::overlapsAnotherWatchedFolder}};
    // Applied first, to see afterwards what the deletion does to the preset in force.
    model->presets().applyCustomPreset(preset(0));

    model->presets().deletePreset(QStringLiteral("P1"), QStringLiteral("P2"));
    // All folders go into one save, not one save for each.
    ASSERT_EQ(watched->saves.size(), 1);
    // The expected folder is the old one, id included, with only its settings replaced by P2's.
    WatchFolder switched = usesIt;
    switched.settings = withQuality(0.9);
    // The refused folder is in the saved list with its old settings. The store is given the whole
    // list, so leaving it out would lose it.
    EXPECT_EQ(watched->saves.first(), (QList<WatchFolder>{switched, other, refused}));
    EXPECT_EQ(model->presets().customPresets().size(), 1);
    EXPECT_EQ(presets->stored, model->presets().customPresets());
    // The batch still holds 0.5, but no preset left has that value.
    EXPECT_FALSE(model->presets().selectedPresetID());
    // The id is still remembered although its preset is gone, so looking the preset up gives
    // nothing.
    EXPECT_EQ(model->presets().lastAppliedPresetID(), "P1");
    EXPECT_FALSE(model->presets().lastAppliedCustomPreset());
}

TEST_F(AppModelPresetsTest, ABuiltInReplacementGivesTheDefaultsWithThatPresetApplied)
{
    watched->loaded.folders = {folderWith(dir.filePath("a"), preset(1).settings)};
    // Taken from the end of the list and not by name, so the test does not depend on one certain
    // preset.
    const Preset builtIn = Preset::builtIn().last();
    model->presets().deletePreset(QStringLiteral("P2"), builtIn.id);
    ASSERT_EQ(watched->saves.size(), 1);
    // The folder held 0.9 from P2; nothing of that may stay behind.
    EXPECT_EQ(watched->saves.first().first().settings, builtIn.settings());
}

TEST_F(AppModelPresetsTest, DeletingWithoutAUsableReplacementLeavesTheFoldersAlone)
{
    watched->loaded.folders = {folderWith(dir.filePath("a"), preset(0).settings)};
    // P2 is in force, so that its deletion below also has to clear the selection.
    model->presets().applyCustomPreset(preset(1));

    // The deleted preset cannot stand in for itself; an unknown id stands for nothing.
    model->presets().deletePreset(QStringLiteral("P1"), QStringLiteral("P1"));
    model->presets().deletePreset(QStringLiteral("P2"), QStringLiteral("nobody"));
    // Neither deletion found a replacement, so the folder list was not written at all, not even
    // unchanged.
    EXPECT_TRUE(watched->saves.isEmpty());
    EXPECT_TRUE(model->presets().customPresets().isEmpty());
    EXPECT_FALSE(model->presets().selectedPresetID());

    // An id no preset has still writes the list.
    const int saves = presets->saves;
    model->presets().deletePreset(QStringLiteral("nobody"), std::nullopt);
    EXPECT_EQ(presets->saves, saves + 1);
}

TEST_F(AppModelPresetsTest, AnImportedPresetIsNewAndApplied)
{
    // The id and version are ones the app would not give itself, so it shows if either is taken
    // over from the file.
    const CustomPreset inFile{QStringLiteral("FILE-ID"), QStringLiteral("Client"), withQuality(0.66), QStringLiteral("9.9.9")};
    const QString path = presetFile(QStringLiteral("client.brevixpreset"), inFile);

    // The future gives no text on success and the message for the user on failure.
    EXPECT_FALSE(resultOf(model->presets().importPreset(path)));
    ASSERT_EQ(model->presets().customPresets().size(), 3);
    const CustomPreset imported = preset(2);
    EXPECT_NE(imported.id, "FILE-ID");
    EXPECT_EQ(imported.createdAtAppVersion, CustomPreset::currentAppVersion());
    EXPECT_EQ(imported.name, "Client");
    // An import also applies the preset to the batch, which is why it is selected afterwards.
    EXPECT_EQ(model->settings(), inFile.settings);
    EXPECT_EQ(model->presets().selectedPresetID(), imported.id);
    EXPECT_EQ(presets->stored, model->presets().customPresets());

    // The same file again: its name is taken now.
    EXPECT_EQ(resultOf(model->presets().importPreset(path)),
              QStringLiteral("You already have a preset called “Client”. Rename one of them first."));
    EXPECT_EQ(model->presets().customPresets().size(), 3);
}

TEST_F(AppModelPresetsTest, ImportRefusalsSayWhy)
{
    const QString prefix = QStringLiteral("That isn’t a preset this app can read. ");
    // The rows go from the file to its content: no such file, a folder in its place, valid JSON
    // that is no object, JSON cut short, a name already taken apart from case, and a blank name.
    // The first four share the prefix, while the last two are readable presets and get other
    // texts.
    const struct {
        QString path;
        QString text;
    } rows[] = {
        {dir.filePath("missing.brevixpreset"), prefix + QStringLiteral("The file could not be read.")},
        {dir.path(), prefix + QStringLiteral("The file could not be read.")},
        {writeFile("list.json", "[1, 2]"), prefix + QStringLiteral("It is not a preset file.")},
        {writeFile("broken.json", "{\"name\": "), prefix + QStringLiteral("It is not a preset file.")},
        {presetFile("taken.brevixpreset", named(QStringLiteral("WEB"))),
         QStringLiteral("You already have a preset called “WEB”. Rename one of them first.")},
        {presetFile("blank.brevixpreset", named(QStringLiteral(" \n "))),
         QStringLiteral("That preset couldn’t be added. The operation couldn’t be completed.")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(resultOf(model->presets().importPreset(row.path)), row.text) << row.path.toStdString();
    EXPECT_EQ(model->presets().customPresets().size(), 2);
    // Six refusals and not one write to the store.
    EXPECT_EQ(presets->saves, 0);
    EXPECT_FALSE(model->presets().selectedPresetID());
}

TEST_F(AppModelPresetsTest, ImportsAreReadAwayFromTheWindowAndAddedInTurn)
{
    // Millions of brackets, as a hostile file might hold: refused, never built up in memory.
    const QString hostile = writeFile("deep.brevixpreset", QByteArray(2000000, '[') + QByteArray(2000000, ']'));
    // The calls are made one after another without waiting for a result, so all three imports are
    // under way together.
    const QFuture<std::optional<QString>> refused = model->presets().importPreset(hostile);
    const QFuture<std::optional<QString>> first =
            model->presets().importPreset(presetFile("1.brevixpreset", named(QStringLiteral("First"))));
    CustomPreset secondFile = named(QStringLiteral("Second"));
    // A quality unlike First's, so that the selection at the end can belong only to Second.
    secondFile.settings.quality = 0.33;
    const QFuture<std::optional<QString>> second = model->presets().importPreset(presetFile("2.brevixpreset", secondFile));
    EXPECT_FALSE(refused.isFinished()) << "the call returns before the file is dealt with";
    // Nothing is added until the event loop runs again.
    EXPECT_EQ(model->presets().customPresets().size(), 2);

    EXPECT_EQ(resultOf(refused), QStringLiteral("That isn’t a preset this app can read. It is not a preset file."));
    EXPECT_FALSE(resultOf(first));
    EXPECT_FALSE(resultOf(second));
    ASSERT_EQ(model->presets().customPresets().size(), 4);
    // The presets stand in the order of the calls, and the refused file before them holds neither
    // up.
    EXPECT_EQ(model->presets().customPresets()[2].name, "First");
    EXPECT_EQ(model->presets().customPresets()[3].name, "Second");
    // Each import applies its preset, so the last one added is in force at the end.
    EXPECT_EQ(model->presets().selectedPresetID(), model->presets().customPresets()[3].id);
}

// A preset file edited by hand with a quality far out of range: held to the range on reading, so
// the batch, the stored preset and the rail's name all hold one value.
TEST_F(AppModelPresetsTest, AHandEditedQualityOutOfRangeIsHeldToTheRange)
{
    // Only two settings are given, so this also shows that a file may leave the others out.
    const QString path = writeFile("edited.brevixpreset", R"({"id": "X", "name": "Too good", "createdAtAppVersion": "1.0",
                                                             "settings": {"format": "jpeg", "quality": 7}})");
    EXPECT_FALSE(resultOf(model->presets().importPreset(path)));
    ASSERT_EQ(model->presets().customPresets().size(), 3);
    // 7 becomes 1.0, the top of the range.
    EXPECT_EQ(preset(2).settings.quality, 1.0);
    EXPECT_EQ(model->settings().quality, 1.0);
    EXPECT_EQ(engineSettings().quality, 1.0);
    // Works only because the stored preset and the batch hold the same 1.0; with 7 in either one
    // they would differ and no preset would be named.
    EXPECT_EQ(model->presets().selectedPresetID(), preset(2).id);
}

TEST_F(AppModelPresetsTest, TheImportCommandAsksForOneFileAndWarnsWhenItFails)
{
    model->presets().importPresetFile(); // cancelled
    ASSERT_EQ(files->openRequests.size(), 1u);
    EXPECT_EQ(files->openRequests[0].prompt, "Open");
    EXPECT_EQ(files->openRequests[0].message, "Choose a preset file");
    // The preset's own type and plain JSON are both offered.
    EXPECT_TRUE(files->openRequests[0].contentTypes.contains(PresetFile::contentType()));
    EXPECT_TRUE(files->openRequests[0].contentTypes.contains(QStringLiteral("public.json")));
    EXPECT_EQ(files->openRequests[0].fileExtension, QStringLiteral("brevixpreset"));
    EXPECT_TRUE(files->warnings.isEmpty());

    // One answer is used per call, in this order: first a path with no file, then a good preset.
    files->openAnswers = {dir.filePath("nothing-here"),
                          presetFile("ok.brevixpreset", named(QStringLiteral("Fine")))};
    model->presets().importPresetFile();
    // The command returns before the file is read, so the warning has to be waited for.
    EXPECT_TRUE(waitFor([&] { return !files->warnings.isEmpty(); }));
    EXPECT_EQ(files->warnings, QStringList{QStringLiteral("That isn’t a preset this app can read. The file could not be read.")});
    model->presets().importPresetFile();
    EXPECT_TRUE(waitFor([&] { return model->presets().customPresets().last().name == "Fine"; }));
    // Still the one warning from the failed file; a good import adds none.
    EXPECT_EQ(files->warnings.size(), 1);
}

TEST_F(AppModelPresetsTest, ExportSuggestsACleanNameAndDoesNothingWithoutAUserPreset)
{
    // No user preset has been applied yet, so not even the panel opens.
    model->presets().exportPreset();
    EXPECT_TRUE(files->saveRequests.empty());

    // Outer spaces go, and slashes and colons become hyphens: " a/b:c " gives "a-b-c". Names of
    // nothing but dots and slashes, and the empty name, fall back to "Preset", so a suggestion
    // cannot point to another folder.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Web"), QStringLiteral("Web.brevixpreset")},
        {QStringLiteral(" a/b:c "), QStringLiteral("a-b-c.brevixpreset")},
        {QStringLiteral(".."), QStringLiteral("Preset.brevixpreset")},
        {QStringLiteral("../../.."), QStringLiteral("Preset.brevixpreset")},
        {QString(), QStringLiteral("Preset.brevixpreset")},
    };
    for (const auto& [name, file] : rows)
        EXPECT_EQ(AppModelPresets::exportFileName(named(name)), file) << name.toStdString();

    model->presets().applyCustomPreset(preset(1));
    model->presets().exportPreset();
    // The panel is asked although no answer was prepared, which is enough to read the suggestion.
    ASSERT_EQ(files->saveRequests.size(), 1u);
    EXPECT_EQ(files->saveRequests[0].suggestedName, "Print.brevixpreset");
    EXPECT_EQ(files->saveRequests[0].contentTypes, QStringList{PresetFile::contentType()});
    EXPECT_EQ(files->saveRequests[0].fileExtension, QStringLiteral("brevixpreset"));
}

TEST_F(AppModelPresetsTest, ExportedFilesAlwaysEndInThePresetExtension)
{
    // Whatever the desktop knows of the type, a name typed without the extension gets it, and a
    // name with another one keeps it in front: a later drop must see a preset, not a picture.
    model->presets().applyCustomPreset(preset(1));
    const QString other = writeFile("notes.json", "mine");
    // The flag tells whether the user agreed to replace the chosen file. Here the agreement is for
    // notes.json, while the file written is notes.json.brevixpreset.
    files->saveAnswers = {ModelDialogs::SaveFileChoice{dir.filePath("report"), false},
                          ModelDialogs::SaveFileChoice{other, true}};
    model->presets().exportPreset();
    model->presets().exportPreset();
    EXPECT_TRUE(files->warnings.isEmpty());
    // Only the name with the ending may exist, not the one that was typed.
    EXPECT_FALSE(QFile::exists(dir.filePath("report")));
    EXPECT_TRUE(std::holds_alternative<CustomPreset>(PresetFile::read(dir.filePath("report.brevixpreset"))));
    EXPECT_TRUE(std::holds_alternative<CustomPreset>(PresetFile::read(other + ".brevixpreset")));
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The user's file is untouched, because the longer name was written beside it.
    EXPECT_EQ(kept.readAll(), "mine");
}

TEST_F(AppModelPresetsTest, ExportWritesThePresetAndReplacesOnlyWhatTheUserAgreedTo)
{
    model->presets().applyCustomPreset(preset(1));
    const QString path = dir.filePath("print.brevixpreset");
    files->saveAnswers = {ModelDialogs::SaveFileChoice{path, false}};
    model->presets().exportPreset();
    EXPECT_TRUE(files->warnings.isEmpty());
    // Reading gives either a preset or a problem, so the kind is checked before the value is taken
    // out.
    const auto read = PresetFile::read(path);
    ASSERT_TRUE(std::holds_alternative<CustomPreset>(read));
    // The full preset survives the way out and back, with its id and version.
    EXPECT_EQ(std::get<CustomPreset>(read), preset(1));

    // A file that appeared under the name without the panel's question is never written over.
    const QString theirs = writeFile("theirs.brevixpreset", "keep me");
    // The same path twice, first without and then with leave to replace, so only the flag can
    // explain the different outcomes.
    files->saveAnswers = {ModelDialogs::SaveFileChoice{theirs, false}, ModelDialogs::SaveFileChoice{theirs, true}};
    model->presets().exportPreset();
    ASSERT_EQ(files->warnings.size(), 1);
    EXPECT_TRUE(files->warnings[0].startsWith(QStringLiteral("Couldn’t write that file. "))) << files->warnings[0].toStdString();
    QFile kept(theirs);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    // Closed before the next export, so that no open handle stands in the way of the replacement.
    kept.close();

    model->presets().exportPreset();
    // The count stays at one, so the second export succeeded.
    EXPECT_EQ(files->warnings.size(), 1);
    EXPECT_TRUE(std::holds_alternative<CustomPreset>(PresetFile::read(theirs)));
}

TEST_F(AppModelPresetsTest, AFolderThatCannotBeWrittenGivesTheAlertAndLeavesNothingBehind)
{
    // A file where the folder should be refuses the write whoever runs the test.
    const QString notAFolder = writeFile("plain", "x");
    model->presets().applyCustomPreset(preset(0));
    // Once without and once with leave to replace, since neither may get past a parent that is a
    // file.
    files->saveAnswers = {ModelDialogs::SaveFileChoice{notAFolder + QStringLiteral("/web.brevixpreset"), false},
                          ModelDialogs::SaveFileChoice{notAFolder + QStringLiteral("/web.brevixpreset"), true}};
    model->presets().exportPreset();
    model->presets().exportPreset();
    ASSERT_EQ(files->warnings.size(), 2);
    for (const QString& warning : std::as_const(files->warnings))
        EXPECT_TRUE(warning.startsWith(QStringLiteral("Couldn’t write that file. "))) << warning.toStdString();
    // Hidden entries are listed too, so a temporary file left by a failed write would show.
    // "plain" was written above; "work" is not made by this test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("plain"), QStringLiteral("work")}));
}

}
