/*
 * Checks the settings a single picture can hold in place of the batch's, from the edit through to
 * undo, notices and summary texts. An edit shows at once in the model's held settings and travels
 * to the engine through the ask chain, so tests that read the engine wait for that chain first.
 * AppModelOwnSettingsTest runs a real batch and compares both sides, while AppModelPictureScope
 * feeds hand-made snapshots to the model and checks which edits are accepted and counted. Calling
 * closeTurnGroup() ends an undo group, and several tests depend on where it is called.
 */
#include "QueueItems.h"

#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/PictureCountTitle.h"
#include "BrevixUI/WatermarkPicker/WatermarkPopupRows.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "Platform/Undo/UndoManager.h"

using namespace QueueItems;
using Field = PictureSettings::Field;

namespace {

// Gives a text mark that differs from another one by its text alone, so two marks with different
// texts compare unequal.
Watermark ownTextMark(const QString& text)
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    return mark;
}

// A live model over the real engine, with one picture open in the preview and the rail on it.
class AppModelOwnSettingsTest : public AppModelFixture
{
protected:
    // Declared before the model, whose initializer uses it. Members are destroyed in reverse
    // order, so the model goes first, and a test can also drop the model and still question the
    // engine.
    std::shared_ptr<CompressionEngine> engine = makeEngine();
    std::unique_ptr<AppModel> model = liveModel({QStringLiteral("tessary")}, CompressionSettings(), engine);
    int id = 0;

    void SetUp() override
    {
        // The batch is run to its end first, so the pictures have results that a test can save.
        ASSERT_TRUE(runBatch(*model, pictures(2)));
        id = model->snapshot().items[0].id;
        model->setPreviewItemID(id);
        // Set by hand because opening a picture that has no own values leaves the rail on the
        // batch, and rail edits would then be refused.
        model->setRailScope(RailScope::picture);
        ASSERT_TRUE(model->ownSettings().isPictureScope());
    }
    UndoManager& undo() { return *model->undoing().undoManager(); }
    // The picture's own settings as the engine holds them, once the model's requests are answered.
    PictureSettings engineOwn()
    {
        // The chain is null until a first request is sent. Without this wait the snapshot could
        // predate the edit being checked.
        waitFor([&] { return !model->measuring().askChain() || model->measuring().askChain()->isFinished(); });
        const BatchSnapshot published = resultOf(engine->snapshot());
        for (const BatchItem& item : published.items) {
            if (item.id == id)
                return item.ownSettings;
        }
        // The empty settings returned below would satisfy a check for isEmpty(), so a missing
        // picture has to be reported as a failure here.
        ADD_FAILURE() << "the picture is not in the batch";
        return {};
    }
};

TEST_F(AppModelOwnSettingsTest, TheFirstOwnValueIsOneStepWhoseUndoAndRedoAlternate)
{
    model->ownSettings().setOwnQuality(0.4);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Own Settings");
    undo().closeTurnGroup();
    // The group was closed after the quality edit, yet this edit joins the same step: consecutive
    // rail edits of one picture share one undo step, hence a count of 1 below.
    model->ownSettings().setOwnFormat(OutputFormat::png);
    model->ownSettings().setOwnFormat(OutputFormat::png); // the value it has: nothing
    undo().closeTurnGroup();
    EXPECT_EQ(undo().undoCount(), 1);
    EXPECT_EQ(engineOwn().quality, 0.4);
    EXPECT_EQ(engineOwn().format, OutputFormat::png);
    EXPECT_EQ(model->ownSettings().pictureScopeSettings()->format, OutputFormat::png);

    // Undo takes both rail edits back to the batch, Redo brings both back, each in the engine.
    for (int round = 0; round < 3; ++round) {
        // Several rounds are needed because each undo has to register a working redo and each redo
        // a working undo. One round would not show a step that is lost on the second pass.
        ASSERT_TRUE(undo().undo());
        EXPECT_TRUE(model->ownSettings().focusedOwnSettings().isEmpty());
        EXPECT_TRUE(engineOwn().isEmpty());
        EXPECT_TRUE(model->undoing().canRedo());
        EXPECT_EQ(model->undoing().redoMenuTitle(), "Redo Own Settings");
        ASSERT_TRUE(undo().redo());
        // A single redo restores both values, though they were set in two separate groups.
        EXPECT_EQ(engineOwn().quality, 0.4);
        EXPECT_EQ(engineOwn().format, OutputFormat::png);
        EXPECT_FALSE(model->undoing().canRedo());
        EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Own Settings");
    }
    // A further edit joins the redone step: one Undo still returns to the batch.
    model->ownSettings().setOwnEffort(EncoderEffort::thorough);
    undo().closeTurnGroup();
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(engineOwn().isEmpty());
    // The joined step now carries the effort as well, so redo has to bring back the latest state
    // and not the one recorded when the step was first made.
    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(engineOwn().effort, EncoderEffort::thorough);
}

TEST_F(AppModelOwnSettingsTest, FitUnderOffIsAnOwnZeroAndUseBatchEmptiesIt)
{
    model->ownSettings().setOwnFitsUnder(true, 50'000);
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().targetBytes, 50'000);
    // Off is stored as 0 and not as an empty value. An empty value would mean following the batch,
    // which may have a target of its own.
    model->ownSettings().setOwnFitsUnder(false, 50'000);
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().targetBytes, 0); // no target, even with the batch's
    undo().closeTurnGroup();

    // The count stays at 1, the step made by the two target edits above.
    model->ownSettings().useBatchSettings(Field::quality); // no own value there: nothing
    EXPECT_EQ(undo().undoCount(), 1);
    model->ownSettings().useBatchSettings(Field::targetBytes);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Use Batch");
    // Empty again, not 0, so the picture follows the batch's target from here on.
    EXPECT_FALSE(model->ownSettings().focusedOwnSettings().targetBytes);
    EXPECT_FALSE(engineOwn().targetBytes);
}

TEST_F(AppModelOwnSettingsTest, ADragHandsOverOnlyItsLastValue)
{
    // While adjusting is on, edits change the held settings and no request goes out, which spares
    // the engine the values passed through on the way.
    model->settingsEditing().setIsAdjusting(true);
    model->ownSettings().setOwnQuality(0.3);
    model->ownSettings().setOwnQuality(0.35);
    // The held value already follows the drag, so 0.35 has replaced 0.3 before anything is sent.
    EXPECT_EQ(model->ownSettings().heldOwnSettings().value(id).quality, 0.35);
    EXPECT_FALSE(model->measuring().askChain()); // nothing sent yet
    // Ending the drag is what sends the held value. Without this call the engine would never see
    // 0.35.
    model->settingsEditing().endAdjusting();
    EXPECT_EQ(engineOwn().quality, 0.35);
}

TEST_F(AppModelOwnSettingsTest, UseBatchSettingsIsOneGroupAndUndoRestoresEverything)
{
    model->ownSettings().useBatchSettings(); // nothing of its own yet: no step
    EXPECT_EQ(undo().undoCount(), 0);
    EXPECT_FALSE(model->undoing().canUndo());

    model->ownSettings().setOwnQuality(0.5);
    // Both edits fall in one group. The group is closed before the reset, so the reset becomes a
    // step of its own that can be undone by itself.
    model->ownSettings().setOwnEffort(EncoderEffort::thorough);
    undo().closeTurnGroup();
    model->ownSettings().useBatchSettings();
    undo().closeTurnGroup();
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Use Batch Settings");
    EXPECT_TRUE(engineOwn().isEmpty());

    // One undo reverts the reset alone, which brings back quality and effort together.
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().quality, 0.5);
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().effort, EncoderEffort::thorough);
    EXPECT_EQ(engineOwn().effort, EncoderEffort::thorough);
}

TEST_F(AppModelOwnSettingsTest, ASavedPictureThatChangesSaysItsFileKeepsTheOldSettings)
{
    const QString folder = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    resultOf(model->saving().saveResults(QSet<int>{id}, folder));
    // The notice depends on the picture being saved, so the test waits until the model's own copy
    // shows that status before changing anything.
    ASSERT_TRUE(waitFor([&] { return model->item(id)->status.is(ItemStatus::Kind::saved); }));

    model->ownSettings().setOwnQuality(0.3);
    // The notice does not have to be there when the edit returns, so it is waited for.
    ASSERT_TRUE(waitFor([&] { return model->notice().has_value(); }));
    EXPECT_EQ(model->notice(), "Changed. The saved file keeps the old settings until you save again.");

    // The other picture was never saved: no notice.
    model->post(std::nullopt);
    const BatchItem other = model->snapshot().items[1];
    // This overload names its picture, so the edit reaches the second one although the first is
    // still open in the preview.
    model->ownSettings().setOwnQuality(0.3, other, QStringLiteral("Quality"));
    // The chain can be dereferenced without a null check because the edits above have already sent
    // requests.
    waitFor([&] { return model->measuring().askChain()->isFinished(); });
    // Lets events still in the queue run, so that a notice posted late would be seen by the check
    // below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->notice());
}

TEST_F(AppModelOwnSettingsTest, APictureMenuChoiceUndoesAndRedoesAnyNumberOfTimes)
{
    const BatchItem picture = *model->item(id);
    model->ownSettings().setOwnQuality(0.3, picture, QStringLiteral("Quality"));
    undo().closeTurnGroup();
    // Unlike rail edits, choices from the picture menu do not merge: each is a step with its own
    // title. The picture is fetched again so that the call gets its current state.
    model->ownSettings().setOwnFormat(OutputFormat::png, *model->item(id), QStringLiteral("Format"));
    undo().closeTurnGroup();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(undo().undo());
        // Undoing the format leaves the earlier quality choice standing, in the engine too.
        EXPECT_EQ(engineOwn().format, std::nullopt);
        EXPECT_EQ(engineOwn().quality, 0.3);
        EXPECT_TRUE(model->undoing().canRedo());
        EXPECT_EQ(model->undoing().redoMenuTitle(), "Redo Format");
        ASSERT_TRUE(undo().redo());
        EXPECT_EQ(engineOwn().format, OutputFormat::png);
        EXPECT_FALSE(model->undoing().canRedo());
        EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Format");
    }
    // Two undos are needed to empty the settings, one for the format and one for the quality. The
    // redo after them brings back the quality.
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(engineOwn().isEmpty());
    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(engineOwn().quality, 0.3);
}

TEST_F(AppModelOwnSettingsTest, UndoAcrossARemovedPictureBringsItBackThenItsChoice)
{
    model->ownSettings().setOwnQuality(0.3, *model->item(id), QStringLiteral("Quality"));
    undo().closeTurnGroup();
    model->pictures().removeItem(id);
    undo().closeTurnGroup();
    // The removal reaches the model's batch later than the call, so undoing before this point
    // would not test a picture that is really gone.
    ASSERT_TRUE(waitFor([&] { return !model->item(id); }));

    ASSERT_TRUE(undo().undo()); // the removal
    ASSERT_TRUE(waitFor([&] { return model->item(id).has_value(); }));
    // The picture returns under its old id, by which engineOwn() finds it, and with the quality it
    // had when it was removed.
    EXPECT_EQ(engineOwn().quality, 0.3);
    // The older step still finds its picture after the removal and return, so it can be undone and
    // redone as if nothing had come between.
    ASSERT_TRUE(undo().undo()); // the choice
    EXPECT_TRUE(engineOwn().isEmpty());
    EXPECT_EQ(model->undoing().redoMenuTitle(), "Redo Quality");
    ASSERT_TRUE(undo().redo());
    EXPECT_EQ(model->ownSettings().heldOwnSettings().value(id).quality, 0.3);
    EXPECT_EQ(engineOwn().quality, 0.3);
}

TEST_F(AppModelOwnSettingsTest, AnAnswerAfterTheModelHasGoneIsDropped)
{
    model->ownSettings().setOwnQuality(0.2);
    // Destroyed right after the edit, without waiting for the chain, so the engine's answer may
    // still be on its way. The fixture's pointer keeps the engine alive.
    model.reset();
    // The engine answers and publishes into nothing.
    ASSERT_TRUE(finishes(engine->waitUntilIdle()));
    // Delivers whatever was queued for the model, which must not touch the destroyed object.
    QCoreApplication::processEvents();
    // The engine is asked directly because engineOwn() goes through the model. The edit itself
    // still arrived, and only the answer to it is dropped.
    EXPECT_EQ(resultOf(engine->snapshot()).items[0].ownSettings.quality, 0.2);
}

// Works on three hand-made pictures with ids 1 to 3, so a test decides exactly what each snapshot
// contains.
class AppModelPictureScope : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model = modelOf({item(1, "a.jpg"), item(2, "b.jpg"), item(3, "c.jpg")});

    // Puts the value into the snapshot, as if the engine had published it. It is therefore not a
    // held setting and leaves no undo step.
    void withOwnQuality(int id, double quality)
    {
        QList<BatchItem> items = model->snapshot().items;
        for (BatchItem& i : items) {
            if (i.id == id)
                i.ownSettings.quality = quality;
        }
        model->setSnapshot(snapshotOf(items));
    }
    // Gives the batch extra outputs, which puts the pictures' own settings on hold. This is a
    // batch edit and adds no undo step in these tests.
    void withOutputs()
    {
        model->editSettings([](CompressionSettings& settings) { settings.outputs = OutputRows::starters(); });
    }
};

TEST_F(AppModelPictureScope, TheRailFollowsTheOpenPicture)
{
    withOwnQuality(2, 0.5);
    model->setPreviewItemID(1); // no own values: the rail stays
    EXPECT_EQ(model->railScope(), RailScope::batch);
    // Opening a picture that has own values moves the rail to it. Moving on to one without them
    // does not move it back; closing the preview does.
    model->setPreviewItemID(2);
    EXPECT_EQ(model->railScope(), RailScope::picture);
    model->setPreviewItemID(1); // stays on the picture
    EXPECT_EQ(model->railScope(), RailScope::picture);

    // A cropping picture that left the batch passes the focus to the previewed one.
    model->setCroppingItemID(9);
    // Id 9 is not in the batch, so the focus falls back to picture 1, which is still open in the
    // preview.
    EXPECT_EQ(model->ownSettings().focusedPicture()->id, 1);
    model->setCroppingItemID(std::nullopt);
    model->setPreviewItemID(std::nullopt);
    EXPECT_EQ(model->railScope(), RailScope::batch);

    // "Other…" opens the picture with the rail on it.
    model->ownSettings().openOwnSettings(*model->item(3));
    EXPECT_EQ(model->previewItemID(), 3);
    EXPECT_EQ(model->railScope(), RailScope::picture);
}

TEST_F(AppModelPictureScope, ExtraOutputsPutOwnSettingsOnHold)
{
    withOwnQuality(1, 0.5);
    withOwnQuality(2, 0.6);
    model->setPreviewItemID(3);
    model->setRailScope(RailScope::picture);
    withOutputs();
    // The chosen scope is remembered while own settings are on hold. isPictureScope() is the
    // stricter test: it also needs the scope to be available.
    EXPECT_EQ(model->railScope(), RailScope::picture);
    EXPECT_FALSE(model->ownSettings().pictureScopeAvailable());
    EXPECT_FALSE(model->ownSettings().isPictureScope());

    // Both routes are refused while on hold: the first two calls are rail edits, the next two are
    // menu choices that name picture 3. None may leave a held value or an undo step.
    model->ownSettings().setOwnQuality(0.9);
    model->ownSettings().pickOwnWatermark(std::nullopt);
    model->ownSettings().setOwnFormat(OutputFormat::webp, *model->item(3), QStringLiteral("Format"));
    model->ownSettings().setOwnQuality(0.1, *model->item(3), QStringLiteral("Quality"));
    EXPECT_TRUE(model->ownSettings().heldOwnSettings().isEmpty());
    EXPECT_FALSE(model->undoing().canUndo());
    EXPECT_FALSE(model->ownSettings().keepsOwnShape(3));
    EXPECT_FALSE(model->ownSettings().cropStageOffersShapes());
    // Pictures 1 and 2 own a quality, which gives the count of 2. Their values are kept while on
    // hold, so the text reports them instead of leaving them out.
    EXPECT_EQ(model->ownSettings().ownSettingsSummary(QStringLiteral("quality"), {Field::quality, Field::targetBytes},
                                                      false),
              "· 2 pictures’ own quality are on hold");
}

TEST_F(AppModelPictureScope, OwnSettingsOutsideThePictureScopeAreRefused)
{
    model->setPreviewItemID(1); // the rail stays on the batch
    // A rail edit applies to the open picture only in picture scope. Here the rail is on the
    // batch, so both calls are dropped without an undo step.
    model->ownSettings().setOwnQuality(0.9);
    model->ownSettings().pickOwnWatermark(std::nullopt);
    EXPECT_TRUE(model->ownSettings().heldOwnSettings().isEmpty());
    EXPECT_FALSE(model->ownSettings().keepsOwnShape(1));
    EXPECT_FALSE(model->ownSettings().cropStageOffersShapes()); // the batch's shape applies to all
    // The picture menu needs no scope: it acts on the picture it was opened on.
    model->ownSettings().setOwnFormat(OutputFormat::webp, *model->item(2), QStringLiteral("Format"));
    EXPECT_EQ(model->ownSettings().heldOwnSettings().value(2).format, OutputFormat::webp);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Format");
    model->setRailScope(RailScope::picture);
    // Same picture and same batch as above: the change of scope alone turns both answers around.
    EXPECT_TRUE(model->ownSettings().keepsOwnShape(1));
    EXPECT_TRUE(model->ownSettings().cropStageOffersShapes());
}

TEST_F(AppModelPictureScope, ThePicturesOwnWatermark)
{
    const Watermark batchMark = ownTextMark("© Batch");
    const SavedWatermark saved(QUuid::createUuid(), QStringLiteral("Signature"), ownTextMark("© Ada"), "1.0");
    model->watermarks().setSavedWatermarks({saved});
    EXPECT_EQ(model->ownSettings().batchWatermarkLabel(), "None");
    model->editSettings([&](CompressionSettings& settings) { settings.watermark = batchMark; });
    EXPECT_EQ(model->ownSettings().batchWatermarkLabel(), "Custom");
    model->editSettings([&](CompressionSettings& settings) { settings.watermark = saved.mark; });
    // The label is found by comparing marks, not by remembering a pick: a mark equal to a saved
    // one takes that name, and one that matches none reads "Custom".
    EXPECT_EQ(model->ownSettings().batchWatermarkLabel(), "Signature");

    model->setPreviewItemID(1);
    model->setRailScope(RailScope::picture);
    // The picture has no watermark of its own yet, so the answer comes from the batch's mark,
    // which equals the saved one.
    EXPECT_EQ(model->ownSettings().ownSavedWatermark(), saved);
    // An id that is not in the library and a picture that is not in the batch are both ignored,
    // and neither leaves an undo step.
    model->ownSettings().pickOwnWatermark(QUuid::createUuid()); // not a saved one: nothing
    model->ownSettings().setOwnWatermark(PictureSettings::OwnWatermark::noMark(), 99,
                                         QStringLiteral("Pick Watermark")); // gone
    EXPECT_TRUE(model->ownSettings().heldOwnSettings().isEmpty());
    EXPECT_FALSE(model->undoing().canUndo());

    // Picking nothing stores noMark(), an own choice that overrides the batch's mark. That differs
    // from having no own value, which would show the batch's mark.
    model->ownSettings().pickOwnWatermark(std::nullopt);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Pick Watermark");
    EXPECT_EQ(model->ownSettings().focusedOwnSettings().watermark, PictureSettings::OwnWatermark::noMark());
    EXPECT_FALSE(model->ownSettings().pictureScopeSettings()->watermark); // none on this picture
    EXPECT_FALSE(model->ownSettings().ownSavedWatermark());
    // The first row is ticked because of the own noMark(). The saved mark sits at index 3, after
    // the none row, a separator and the heading, and the checks further down use that index.
    EXPECT_EQ(model->ownSettings().ownWatermarkRows(),
              (QList<WatermarkMenuRow>{WatermarkMenuRow::none(true), WatermarkMenuRow::separator(),
                                       WatermarkMenuRow::heading("Your watermarks"),
                                       WatermarkMenuRow::mark(saved.id, "Signature", false),
                                       WatermarkMenuRow::separator(), WatermarkMenuRow::newMark()}));

    model->ownSettings().pickOwnWatermark(saved.id);
    EXPECT_EQ(model->ownSettings().ownWatermarkRows()[3], WatermarkMenuRow::mark(saved.id, "Signature", true));
    EXPECT_FALSE(model->ownSettings().ownWatermarkRows()[0].isPicked);
}

TEST_F(AppModelPictureScope, NotesCountThePicturesWithOwnValues)
{
    // With no picture to count there is no text at all, rather than a text saying 0.
    EXPECT_FALSE(model->ownSettings().ownSettingsSummary(QStringLiteral("format"), {Field::format}, false));
    // Counted from the held settings, since no new snapshot is set after this call.
    model->ownSettings().setOwnQuality(0.2, *model->item(1), QStringLiteral("Quality"));
    EXPECT_EQ(model->ownSettings().ownSettingsSummary(QStringLiteral("quality"), {Field::quality, Field::targetBytes},
                                                      false),
              "· 1 picture has its own quality");
    // The earlier quality on picture 1 does not disturb this count, because only the fields passed
    // in are looked at.
    for (const int id : {1, 2, 3})
        model->ownSettings().setOwnFormat(OutputFormat::avif, *model->item(id), QStringLiteral("Format"));
    EXPECT_EQ(model->ownSettings().ownSettingsSummary(QStringLiteral("format"), {Field::format}, false),
              "· 3 pictures have their own format");

    // A picture that owns its shape counts for the size while the shape applies to all.
    QList<BatchItem> items = model->snapshot().items;
    items[0].ownsShape = true;
    items[1].ownsShape = true;
    model->setSnapshot(snapshotOf(items));
    withOutputs();
    // No picture has an own maxLongEdge, so the 2 comes from ownsShape alone. With false as the
    // last argument those pictures are not counted, and the text is empty.
    EXPECT_EQ(model->ownSettings().ownSettingsSummary(QStringLiteral("size"), {Field::maxLongEdge}, true),
              "· 2 pictures’ own size are on hold");
    EXPECT_EQ(model->ownSettings().ownSettingsSummary(QStringLiteral("size"), {Field::maxLongEdge}, false),
              std::nullopt);
}

// The counts of a running batch's snapshots, whose pictures carry versions: a picture is read
// again when its version changes, and settings held for a picture count at once and go with it.
TEST_F(AppModelPictureScope, NotesFollowEachPicturesVersionAndItsHeldSettings)
{
    // Called anew after each change, so every check reads the current count and not an earlier
    // one.
    const auto formats = [this] {
        return model->ownSettings().ownSettingsSummary(QStringLiteral("format"), {Field::format}, false);
    };
    QList<BatchItem> items = model->snapshot().items;
    ASSERT_GE(items.size(), 3);
    // Gives the pictures versions 10, 11 and 12. Each later change to a picture's own settings in
    // a snapshot also raises its version, since an unchanged version means the picture need not be
    // read again.
    for (int i = 0; i < items.size(); ++i)
        items[i].version.value = quint64(10 + i);
    items[0].ownSettings.format = OutputFormat::webp;
    items[0].version.value = 20;
    model->setSnapshot(snapshotOf(items));
    EXPECT_EQ(formats(), "· 1 picture has its own format");

    // Picture 2 keeps version 11, so the count rises to 2 through the held setting alone.
    model->ownSettings().setOwnFormat(OutputFormat::avif, items.at(1), QStringLiteral("Format"));
    ASSERT_TRUE(model->ownSettings().heldOwnSettings().contains(items.at(1).id));
    EXPECT_EQ(formats(), "· 2 pictures have their own format");

    items[0].ownSettings = PictureSettings();
    // The new version makes picture 1 be read again and drop out of the count, leaving 1 for the
    // setting still held for picture 2.
    items[0].version.value = 21;
    model->setSnapshot(snapshotOf(items));
    EXPECT_EQ(formats(), "· 1 picture has its own format") << "the held one";
    // With the held settings gone no picture owns a format, and the summary is empty again.
    model->ownSettings().setHeldOwnSettings({});
    EXPECT_EQ(formats(), std::nullopt);
}

// The number and the plural appear above one picture. The last argument adds the ellipsis, with or
// without a number.
TEST(PictureMenuTitles, CountTheMoreThanOnePicture)
{
    EXPECT_EQ(pictureCountTitle("Rename", 3, true), "Rename 3 Pictures…");
    EXPECT_EQ(pictureCountTitle("Rename", 1, true), "Rename…");
    EXPECT_EQ(pictureCountTitle("Save", 1, false), "Save");
    EXPECT_EQ(pictureCountTitle("Remove", 12, false), "Remove 12 Pictures");
}

TEST(WatermarkPopupRows, AnEmptyLibraryGivesThreeRows)
{
    // With no saved marks the heading and its separator are left out too. The none row is ticked
    // because the last argument says that no mark is set.
    EXPECT_EQ(WatermarkPopup::rows({}, std::nullopt, false),
              (QList<WatermarkMenuRow>{WatermarkMenuRow::none(true), WatermarkMenuRow::separator(),
                                       WatermarkMenuRow::newMark()}));
    // A mark that matches no saved one ticks nothing.
    const SavedWatermark saved(QUuid::createUuid(), QStringLiteral("One"), ownTextMark("1"), "1.0");
    const QList<WatermarkMenuRow> rows = WatermarkPopup::rows({saved}, std::nullopt, true);
    // None, separator, heading, the saved mark, separator and the new-mark row make 6. The last
    // argument is true here, so the none row is not ticked either.
    EXPECT_EQ(rows.size(), 6);
    EXPECT_TRUE(std::none_of(rows.cbegin(), rows.cend(), [](const WatermarkMenuRow& r) { return r.isPicked; }));
}

} // namespace
