/*
 * Drives edits of the compression settings through the model's parts and checks where each one
 * lands: the batch's settings, the selected output row, the engine's copy, the undo history or the
 * notice. Tests that need no pictures use the live model built with the fixture, while those about
 * pictures build their own with modelOver(). An edit goes into model->settings() and on to the
 * engine, which is why several tests ask both. Edits made in one turn can share an undo group, so
 * steps are counted after that group is closed.
 */
#include "AppModelFixture.h"

#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixCore/Input/Diagnosis.h"
#include "Platform/Undo/UndoManager.h"

#include <QSignalSpy>

namespace {

// The compressed size stays empty unless given, so a picture can be ready and still have no size
// to measure, as picture 7 of the target test is.
BatchItem picture(int id, ItemStatus status = ItemStatus::queued(), std::optional<qint64> compressed = std::nullopt)
{
    BatchItem item;
    item.id = id;
    item.sourceURL = QStringLiteral("/pictures/%1.jpg").arg(id);
    item.fileName = QStringLiteral("%1.jpg").arg(id);
    item.originalBytes = 10000;
    item.status = status;
    item.compressedBytes = compressed;
    return item;
}

// Works on its own copy of the item. The 0.4 differs from the batch's 0.6, so a test can tell
// which of the two was used.
BatchItem withOwnQuality(BatchItem item)
{
    item.ownSettings.quality = 0.4;
    return item;
}

// With appliesToAll false the shape is still in the settings, but each picture goes by its own
// shape.
CompressionSettings shaped(SizeShape shape, bool appliesToAll = true)
{
    CompressionSettings settings;
    settings.apply(shape);
    settings.appliesShapeToAll = appliesToAll;
    return settings;
}

class AppModelSettingsTest : public AppModelFixture
{
protected:
    // GoogleTest makes a new fixture object for each test, so no settings, presets or undo steps
    // carry over from one test to the next.
    std::unique_ptr<AppModel> model = liveModel();

    // Puts the pictures straight into the model without adding files, so a test picks their
    // status, sizes and own settings itself.
    std::unique_ptr<AppModel> modelOver(const QList<BatchItem>& items, const CompressionSettings& settings = {})
    {
        return std::make_unique<AppModel>(items, settings, QList<CustomPreset>{}, watchStore, QList<SavedWatermark>{},
                                          false, services());
    }
    // Asks the engine itself and waits for its answer, so an edit that stopped at the model's own
    // copy would show.
    CompressionSettings engineSettings() { return resultOf(model->engine()->currentSettings()); }
    // Counting has a side effect: the open turn group is closed first, so the edits so far become
    // a finished step and later ones start another.
    int undoSteps()
    {
        model->undoing().undoManager()->closeTurnGroup();
        return model->undoing().undoManager()->undoCount();
    }
};

TEST_F(AppModelSettingsTest, TheLongEdgeIsClampedToNoLimitOrTheMaximum)
{
    // Below 640 the value becomes 0, which means no limit, and above 8192 it becomes 8192: 639
    // gives 0, 640 stays, 8193 gives 8192. A negative value counts as no limit too.
    const std::pair<int, int> rows[] = {{0, 0}, {639, 0}, {640, 640}, {8192, 8192}, {8193, 8192}, {20000, 8192}, {-5, 0}};
    for (const auto& [given, stored] : rows) {
        model->settingsEditing().setLongEdge(given);
        EXPECT_EQ(model->settings().maxLongEdge, stored) << given;
    }
}

// The long edge differs from the setters in the next test: an equal value is still written, so
// observers are told and the preset mark is worked out again, but with nothing to restore no undo
// step is filed.
TEST_F(AppModelSettingsTest, TheLongEdgeAlreadyInEffectIsWrittenAgainWithoutAStep)
{
    model->settingsEditing().setLongEdge(2000);
    ASSERT_EQ(undoSteps(), 1);
    // This only marks the preset and leaves the long edge at 2000, so the next write is one of an
    // equal value.
    model->presets().setSelectedPresetID(QStringLiteral("web"));
    QSignalSpy settingsChanged(model.get(), &AppModel::settingsChanged);

    model->settingsEditing().setLongEdge(2000);
    EXPECT_EQ(settingsChanged.count(), 1);
    EXPECT_FALSE(model->presets().selectedPresetID());
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(engineSettings().maxLongEdge, 2000);
}

TEST_F(AppModelSettingsTest, SettingTheCurrentValueChangesNothing)
{
    model->presets().setSelectedPresetID(QStringLiteral("web"));
    QSignalSpy settingsChanged(model.get(), &AppModel::settingsChanged);
    // A reference into the model, not a copy. It stays good here because none of the setters below
    // writes anything.
    const CompressionSettings& now = model->settings();
    model->settingsEditing().setQuality(now.quality);
    model->settingsEditing().setFormat(now.format);
    model->settingsEditing().setEffort(now.effort);
    model->settingsEditing().setCropAnchor(now.cropAnchor);
    EXPECT_EQ(settingsChanged.count(), 0);
    EXPECT_EQ(model->presets().selectedPresetID(), "web");
    EXPECT_FALSE(model->undoing().canUndo());
}

TEST_F(AppModelSettingsTest, EachSetterFilesItsNamedStepAndUndoRestores)
{
    // Each row pairs an edit with a check of its one field, and its name is the step's title after
    // "Undo " and "Redo ".
    struct Row {
        const char* name;
        std::function<void(AppModel&)> edit;
        std::function<bool(const CompressionSettings&)> edited;
    } rows[] = {
        {"Crop start", [](AppModel& m) { m.settingsEditing().setCropAnchor(CropAnchor::topLeft); },
         [](const CompressionSettings& s) { return s.cropAnchor == CropAnchor::topLeft; }},
        {"Format", [](AppModel& m) { m.settingsEditing().setFormat(OutputFormat::jxl); },
         [](const CompressionSettings& s) { return s.format == OutputFormat::jxl; }},
        {"Effort", [](AppModel& m) { m.settingsEditing().setEffort(EncoderEffort::fast); },
         [](const CompressionSettings& s) { return s.effort == EncoderEffort::fast; }},
        {"Quality", [](AppModel& m) { m.settingsEditing().setQuality(0.85); },
         [](const CompressionSettings& s) { return s.quality == 0.85; }},
        {"Resize", [](AppModel& m) { m.settingsEditing().setLongEdge(1200); },
         [](const CompressionSettings& s) { return s.maxLongEdge == 1200; }},
    };
    // Undoing "Resize" writes the size recipe back, which records the automatic shape as chosen.
    model->applySettings(shaped(SizeShape::automatic));
    // This has to be a copy: settings() returns a reference that would follow the edits, and the
    // comparison after undo would then prove nothing.
    const CompressionSettings start = model->settings();
    for (const Row& row : rows) {
        row.edit(*model);
        EXPECT_TRUE(row.edited(model->settings())) << row.name;
        EXPECT_EQ(model->undoing().undoMenuTitle(), QStringLiteral("Undo ") + row.name);
        ASSERT_TRUE(model->undoing().undoManager()->undo()) << row.name;
        EXPECT_EQ(model->settings(), start) << row.name;
        EXPECT_EQ(model->undoing().redoMenuTitle(), QStringLiteral("Redo ") + row.name);
        ASSERT_TRUE(model->undoing().undoManager()->redo()) << row.name;
        EXPECT_TRUE(row.edited(model->settings())) << row.name;
        // Takes the redone edit back once more, so the next row begins from the same start
        // settings.
        ASSERT_TRUE(model->undoing().undoManager()->undo()) << row.name;
    }
}

TEST_F(AppModelSettingsTest, AQualityDragIsOneStepOrNone)
{
    // Adjusting holds the values back from the engine, while the drag's begin and end calls decide
    // what is filed for undo. The two are separate, so each drag opens and closes both.
    model->settingsEditing().setIsAdjusting(true);
    model->settingsEditing().beginQualityDrag();
    // The drag starts from the default 0.6 and ends there, so the values between leave no step
    // behind.
    for (double q : {0.61, 0.7, 0.6})
        model->settingsEditing().setQuality(q);
    model->settingsEditing().setIsAdjusting(false);
    model->settingsEditing().endQualityDrag();
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_FALSE(model->settingsEditing().qualityBeforeDrag());

    model->settingsEditing().setIsAdjusting(true);
    model->settingsEditing().beginQualityDrag();
    for (double q : {0.65, 0.7, 0.8})
        model->settingsEditing().setQuality(q);
    EXPECT_EQ(engineSettings().quality, 0.6); // held back while adjusting
    model->settingsEditing().setIsAdjusting(false);
    model->settingsEditing().endQualityDrag();
    // Leaving the adjusting state hands the engine the last value, 0.8; it was never given 0.65 or
    // 0.7.
    EXPECT_EQ(engineSettings().quality, 0.8);
    EXPECT_EQ(undoSteps(), 1);
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    // Undo goes back to the value before the drag, not to 0.7, the one before the last.
    EXPECT_EQ(model->settings().quality, 0.6);
    EXPECT_EQ(model->undoing().flyout(), "Undo Quality");
}

TEST_F(AppModelSettingsTest, ALongEdgeDragIsOneResizeStep)
{
    model->settingsEditing().setLongEdge(3000);
    // Closes the step from 0 to 3000 first. Otherwise the drag could join it in the same group,
    // and one undo would go back to 0 instead of 3000.
    model->undoing().undoManager()->closeTurnGroup();
    model->settingsEditing().setIsAdjusting(true);
    model->settingsEditing().beginLongEdgeDrag();
    for (int edge : {2900, 2500, 1000})
        model->settingsEditing().setLongEdge(edge);
    model->settingsEditing().setIsAdjusting(false);
    model->settingsEditing().endLongEdgeDrag();
    EXPECT_FALSE(model->settingsEditing().longEdgeBeforeDrag());
    // One step for 0 to 3000 and one for the whole drag from 3000 to 1000; 2900 and 2500 get none.
    EXPECT_EQ(undoSteps(), 2);
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    EXPECT_EQ(model->settings().maxLongEdge, 3000);
    ASSERT_TRUE(model->undoing().undoManager()->undo());
    EXPECT_EQ(model->settings().maxLongEdge, 0);
}

TEST_F(AppModelSettingsTest, TheRailEditsTheSelectedOutputRow)
{
    model->outputRows().setSeveralOutputs(true);
    // Switching several outputs on fills in three rows and selects the first, so the rail has a
    // row to edit at once.
    EXPECT_EQ(model->outputRows().selectedOutputID(), "full");
    EXPECT_EQ(model->snapshot().outputsInTheSet, 3);
    model->outputRows().setSelectedOutputID(QStringLiteral("web"));
    model->settingsEditing().setQuality(0.5);
    model->settingsEditing().setFormat(OutputFormat::avif);
    // Effort has no place in the row here: it goes to the batch's settings even while "web" is
    // selected, unlike quality and format.
    model->settingsEditing().setEffort(EncoderEffort::thorough);
    const CompressionSettings& s = model->settings();
    EXPECT_EQ(s.outputs[1].quality, 0.5);
    EXPECT_EQ(s.outputs[1].format, OutputFormat::avif);
    // The unselected "full" row keeps its 0.9 and the batch its 0.6 and JPEG, so the edits reached
    // one row alone.
    EXPECT_EQ(s.outputs[0].quality, 0.9);
    EXPECT_EQ(s.quality, 0.6);
    EXPECT_EQ(s.format, OutputFormat::jpeg);
    EXPECT_EQ(s.effort, EncoderEffort::thorough);

    // Switching off drops the rows and the selection, and the snapshot's count and the engine's
    // settings have to follow.
    model->outputRows().setSeveralOutputs(false);
    EXPECT_TRUE(model->settings().outputs.isEmpty());
    EXPECT_FALSE(model->outputRows().selectedOutputID());
    EXPECT_EQ(model->snapshot().outputsInTheSet, 0);
    EXPECT_EQ(engineSettings().outputs.size(), 0);
}

TEST_F(AppModelSettingsTest, SeveralOutputsSaysWhatItPutsOnHold)
{
    // Picture 3 owns its shape and counts as having own settings. Picture 4 has the same override
    // without owning it, which counts only while the batch's shape is not applied to all.
    BatchItem ownsShape = picture(3);
    ownsShape.ownsShape = true;
    ownsShape.shapeOverride = SizeShape::square;
    BatchItem squared = picture(4);
    squared.shapeOverride = SizeShape::square;
    struct Row {
        const char* what;
        QList<BatchItem> items;
        CompressionSettings settings;
        std::optional<QString> notice;
    } rows[] = {
        {"own settings", {withOwnQuality(picture(1)), picture(2), ownsShape}, {}, "Own settings on 2 pictures paused"},
        {"one picture", {withOwnQuality(picture(1))}, {}, "Own settings on 1 picture paused"},
        {"batch shape", {picture(1)}, shaped(SizeShape::square), "Square paused while Several files each is on"},
        {"both", {withOwnQuality(picture(1))}, shaped(SizeShape::sixteenNine), "16:9 and own settings on 1 picture paused"},
        {"nothing", {picture(1)}, {}, std::nullopt},
        // Each picture takes its own shape: one with a shape in effect counts, own settings or not.
        {"shape per picture", {picture(1), squared}, shaped(SizeShape::fourFive, false), "Own settings on 1 picture paused"},
    };
    for (const Row& row : rows) {
        auto over = modelOver(row.items, row.settings);
        // The notice can be asked for before the switch, and the switch then posts the same text.
        // No value means nothing is put on hold.
        EXPECT_EQ(over->outputRows().outputsPausedNotice(), row.notice) << row.what;
        over->outputRows().setSeveralOutputs(true);
        EXPECT_EQ(over->notice(), row.notice) << row.what;
        EXPECT_EQ(over->settings().outputs.size(), 3) << row.what;
    }

    // Held own settings stand for the picture's; rows already on say nothing.
    auto over = modelOver({withOwnQuality(picture(1)), picture(2)});
    // Picture 1 is held with empty settings and no longer counts, although its item has a quality;
    // picture 2 is held with one and does. That makes one picture.
    over->ownSettings().setHeldOwnSettings({{1, PictureSettings()}, {2, withOwnQuality(picture(2)).ownSettings}});
    EXPECT_EQ(over->outputRows().outputsPausedNotice(), "Own settings on 1 picture paused");
    over->outputRows().setSeveralOutputs(true);
    // Clears the notice and moves the selection off the first row, so the second switch-on can be
    // seen to post nothing and to select "full" again.
    over->post(std::nullopt);
    over->outputRows().setSelectedOutputID(QStringLiteral("thumb"));
    over->outputRows().setSeveralOutputs(true);
    EXPECT_FALSE(over->notice());
    EXPECT_EQ(over->outputRows().selectedOutputID(), "full");
    EXPECT_FALSE(over->undoing().canUndo());
}

TEST_F(AppModelSettingsTest, RemediesChangeTheBatchWithANotice)
{
    model->outputRows().setSeveralOutputs(true); // the batch, not the selected row
    // Turns two of the metadata flags on, so that stripping them later is a visible change.
    model->editSettings([](CompressionSettings& s) { s.metadata = {false, true, true}; });
    // 300 lies under the 640 at which setLongEdge() would turn it into no limit; a remedy writes
    // its size as it is.
    model->settingsEditing().applyRemedy(Remedy::resize(300));
    EXPECT_EQ(model->settings().maxLongEdge, 300); // not clamped
    EXPECT_EQ(model->notice(), "Resize applied to the batch.");
    model->settingsEditing().applyRemedy(Remedy::setQuality(0.75));
    EXPECT_EQ(model->settings().quality, 0.75);
    EXPECT_EQ(model->notice(), "Set quality to 75 applied to the batch.");
    model->settingsEditing().applyRemedy(Remedy::stripExtras());
    EXPECT_EQ(model->settings().metadata, (MetadataPolicy{false, false, false}));
    model->settingsEditing().applyRemedy(Remedy::use8BitPNG());
    EXPECT_EQ(model->settings().format, OutputFormat::png);
    EXPECT_EQ(model->notice(), "Use 8-bit PNG applied to the batch.");
    // The selected "full" row stays JPEG while the batch becomes PNG, so the remedy went past the
    // selection.
    EXPECT_EQ(model->settings().outputs[0].format, OutputFormat::jpeg);
    // Neither the remedies nor editSettings() file an undo step.
    EXPECT_FALSE(model->undoing().canUndo());
    EXPECT_EQ(engineSettings(), model->settings());
}

TEST_F(AppModelSettingsTest, ItemsOverTargetCountsOnlyFinishedResultsAboveIt)
{
    CompressionSettings withTarget;
    // A result has to be above the target: 6000 and 5001 count, 5000 does not. Queued, failed and
    // cancelled pictures are left out even at 9000 bytes, and so is a ready one without a size.
    // Without a target nothing is over it.
    withTarget.targetBytes = 5000;
    const QList<BatchItem> items = {
        picture(1, ItemStatus::ready(), 6000),  picture(2, ItemStatus::saved(), 5001),
        picture(3, ItemStatus::ready(), 5000),  picture(4, ItemStatus::queued(), 9000),
        picture(5, ItemStatus::failed("x"), 9000), picture(6, ItemStatus::cancelled(), 9000),
        picture(7, ItemStatus::ready()),
    };
    EXPECT_EQ(modelOver(items, withTarget)->settingsEditing().itemsOverTarget(), 2);
    EXPECT_EQ(modelOver(items)->settingsEditing().itemsOverTarget(), 0);
}

TEST_F(AppModelSettingsTest, EffectiveSettingsFollowTheCropOutputRow)
{
    auto over = modelOver({withOwnQuality(picture(1))}, shaped(SizeShape::square));
    // A copy taken before the rows are switched on, and used again afterwards, so the different
    // answers come from the model's state and not from the picture.
    const BatchItem item = over->snapshot().items.first();
    EXPECT_EQ(over->outputRows().effectiveSettings(std::nullopt), over->settings());
    EXPECT_EQ(over->outputRows().effectiveSettings(item).quality, 0.4);
    EXPECT_EQ(over->outputRows().effectiveBox(item), (PixelBox{1080, 1080}));

    over->outputRows().setSeveralOutputs(true);
    // Once the crop is on the "web" row, that row's settings answer for the picture: quality 0.75
    // instead of its own 0.4, and no box where the square gave 1080 x 1080. The result stands for
    // one output, so it carries no rows itself.
    over->framing().setCropShapeID(QStringLiteral("web"));
    const CompressionSettings row = over->outputRows().effectiveSettings(item);
    EXPECT_EQ(row.quality, 0.75); // the row's, not the picture's own
    EXPECT_EQ(row.maxLongEdge, 2048);
    EXPECT_TRUE(row.outputs.isEmpty());
    EXPECT_FALSE(over->outputRows().effectiveBox(item));
}

TEST_F(AppModelSettingsTest, EveryChangeNamesThePresetTheSettingsAre)
{
    QSignalSpy snapshotChanged(model.get(), &AppModel::snapshotChanged);
    model->presets().setSelectedPresetID(QStringLiteral("web"));
    model->applySettings(shaped(SizeShape::square));
    EXPECT_FALSE(model->presets().selectedPresetID());
    // The mark follows from comparing values: settings equal to a preset's get its name, although
    // no preset was picked.
    model->applySettings(Preset::withID(QStringLiteral("ig-square"))->settings());
    EXPECT_EQ(model->presets().selectedPresetID(), "ig-square");
    model->presets().setSelectedPresetID(std::nullopt);
    model->applySettings(model->settings()); // an equal value still counts as a change
    EXPECT_EQ(model->presets().selectedPresetID(), "ig-square");
    // One for each applySettings() call, the equal one included. Marking a preset by hand tells no
    // snapshot observer.
    EXPECT_EQ(snapshotChanged.count(), 3);
}

} // namespace
