// The stage's plans and actions over a model around hand-made pictures.

#include "StageItems.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelQuickLook.h"

#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/Stage/BatchTally.h"
#include "BrevixUI/Stage/HeroModes.h"
#include "BrevixUI/Stage/StageActions.h"
#include "BrevixUI/Stage/StagePlan.h"

#include "BrevixCore/Settings/OutputRows.h"

#include <gtest/gtest.h>

using namespace StageItems;

namespace {

const QString minusSign = QString(QChar(0x2212));

// Gives each test an AppModel built around chosen pictures. Tests change the model through its
// setters and then ask the Stage functions again: a plan is a value worked out at the time of the
// call, so one taken earlier does not follow later changes.
class StageModel : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> modelWith(const QList<BatchItem>& items, const CompressionSettings& settings = {})
    {
        return std::make_unique<AppModel>(items, settings, QList<CustomPreset>(), watchStore, QList<SavedWatermark>(),
                                          false, services());
    }
    // A mode that is not a Picture is recorded as a failure and an empty line returned, so the
    // checks after it still run instead of ending in a thrown std::get.
    static HeroBlock::PictureLine lineOf(const HeroBlock::Mode& mode)
    {
        EXPECT_TRUE(std::holds_alternative<HeroBlock::Picture>(mode));
        return std::holds_alternative<HeroBlock::Picture>(mode) ? std::get<HeroBlock::Picture>(mode).line
                                                                 : HeroBlock::PictureLine();
    }
};

TEST_F(StageModel, ToggleCropOpensClosesAndSwitches)
{
    auto model = modelWith({item(1, QStringLiteral("a.jpg")), item(2, QStringLiteral("b.jpg"))});
    // Copies, not references, so they can still be handed to the actions after the model has
    // changed its own list.
    const BatchItem first = model->snapshot().items[0];
    const BatchItem second = model->snapshot().items[1];

    Stage::toggleCrop(*model, first);
    EXPECT_EQ(model->croppingItemID(), 1);
    // Opening the crop through its toggle leaves the keyboard cursor alone, in contrast to the
    // open action below.
    EXPECT_EQ(model->selecting().keyboardPictureID(), std::nullopt);
    // A click that opens a picture makes it the keyboard cursor, as any click on a tile does: once
    // the crop is closed, Space shows it (and the grid's arrows start from it).
    Stage::open(*model, second);
    // With a crop already open, opening another picture moves the crop to it. Toggling that same
    // picture afterwards closes the crop, while toggling a different one would switch to it.
    EXPECT_EQ(model->croppingItemID(), 2);
    EXPECT_EQ(model->selecting().keyboardPictureID(), 2);
    Stage::toggleCrop(*model, second);
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
    // The cursor outlives the crop, so quick look has exactly one picture to show, the second one.
    EXPECT_EQ(model->quickLook().quickLookItems().size(), 1);
    EXPECT_EQ(model->quickLook().quickLookItems().value(0).id, 2);
}

TEST_F(StageModel, CropWinsOverPreviewAndEachCroppedPictureGetsAFreshStage)
{
    auto model = modelWith({finished(1, 1000, 600), finished(2, 1000, 700)});
    const Stage::WindowState window;
    EXPECT_TRUE(Stage::stageContent(*model, window).isEmpty());

    // Setting the preview is enough for stage content to appear; the plan carries the picture and
    // its place in the batch, counted from 0.
    model->setPreviewItemID(1);
    Stage::StageContentPlan previewed = Stage::stageContent(*model, window);
    ASSERT_TRUE(previewed.preview);
    EXPECT_EQ(previewed.preview->item.id, 1);
    EXPECT_EQ(previewed.preview->batchPlace.index, 0);
    ASSERT_TRUE(Stage::previewChrome(*model));
    EXPECT_FALSE(Stage::previewChrome(*model)->offersCrop);

    // The preview id is not cleared first. Both ids are set on the same picture, and the crop has
    // to win in the content plan as well as in the preview's chrome, which disappears.
    model->setCroppingItemID(1);
    const Stage::StageContentPlan both = Stage::stageContent(*model, window);
    ASSERT_TRUE(both.crop);
    EXPECT_FALSE(both.preview);
    // The identity follows the picture's id. Going from 1 to 2 below therefore marks a different
    // stage, so a frame half drawn on one picture is not carried over to the next.
    EXPECT_EQ(both.crop->identity, 1);
    EXPECT_FALSE(both.crop->showsBar);
    EXPECT_EQ(both.crop->overlay, QStringLiteral("thirds"));
    EXPECT_FALSE(Stage::previewChrome(*model));

    model->setCroppingItemID(2);
    EXPECT_EQ(Stage::stageContent(*model, window).crop->identity, 2);

    // Done brings the preview back.
    Stage::BarActions{model.get(), [] { return true; }, {}}.done();
    // The done action above was built with motion reduced and no spring runner, so its change
    // applies directly. It clears the crop alone; the preview id set earlier was kept underneath
    // and takes effect again.
    EXPECT_EQ(Stage::stageContent(*model, window).preview->item.id, 1);
}

TEST_F(StageModel, TheSplitPreviewFramesAnUnframedPictureAtTheBatchsCropPosition)
{
    auto model = modelWith({finished(1, 1000, 600)});
    // The shape and the position belong to the batch. The picture has no crop of its own, which is
    // the case where the plan must fill one in.
    model->framing().setBatchShape(SizeShape::square);
    model->settingsEditing().setCropAnchor(CropAnchor::right);
    model->setPreviewItemID(1);
    const std::optional<Stage::SplitPreviewPlan> preview = Stage::stageContent(*model, Stage::WindowState()).preview;
    ASSERT_TRUE(preview);
    // The item inside the plan carries the batch's position as its crop, so whoever draws the
    // preview can frame it from the item alone.
    EXPECT_EQ(preview->item.crop, CropChoice::at(CropAnchor::right));
    ASSERT_TRUE(preview->cropBox);
    EXPECT_EQ(preview->cropBox->width, 1080);
}

TEST_F(StageModel, CustomShapeLetsTheBoxFollowTheFrameAndReadsTheAspectLock)
{
    CompressionSettings custom;
    // 1234 × 567 matches no set shape, so it counts as custom: the box follows the drawn frame,
    // and the aspect lock is read from the model.
    custom.resizeWidth = 1234;
    custom.resizeHeight = 567;
    custom.keepAspectRatio = false;
    auto model = modelWith({finished(1, 1000, 600)}, custom);
    model->setCroppingItemID(1);
    // This stays off for the whole test. The locked aspect in the second half can therefore come
    // from the square shape alone.
    model->framing().setCropLocksAspect(false);
    const Stage::CropStagePlan plan = *Stage::stageContent(*model, Stage::WindowState()).crop;
    EXPECT_TRUE(plan.boxFollowsFrame);
    EXPECT_FALSE(plan.lockAspect);
    // The typed size is still reported as the fixed box, even while the box on screen follows the
    // frame.
    EXPECT_EQ(plan.fixedBox, (PixelBox{1234, 567}));

    // A set shape keeps its aspect whatever the lock says.
    custom.resizeWidth = 1080;
    custom.resizeHeight = 1080;
    model->applySettings(custom);
    // The plan is asked for again because the first one was worked out before the new settings
    // were applied.
    const Stage::CropStagePlan square = *Stage::stageContent(*model, Stage::WindowState()).crop;
    EXPECT_FALSE(square.boxFollowsFrame);
    EXPECT_TRUE(square.lockAspect);
    EXPECT_EQ(square.fixedBox, (PixelBox{1080, 1080}));
}

TEST_F(StageModel, StageHeroShowsThePictureInViewElseTheBatch)
{
    BatchItem waiting = item(2, QStringLiteral("b.jpg"), 1000);
    auto model = modelWith({finished(1, 1000, 600), waiting});
    // With no picture open, the hero is the plain tally of the whole snapshot, the same value the
    // batch tests check.
    EXPECT_EQ(Stage::stageHeroMode(*model), Stage::batchTally(model->snapshot()));

    model->setPreviewItemID(1);
    const HeroBlock::PictureLine own = lineOf(Stage::stageHeroMode(*model));
    EXPECT_EQ(own.format, QStringLiteral("JPEG"));
    EXPECT_EQ(own.result, QStringLiteral("600 bytes"));
    EXPECT_EQ(own.percent, minusSign + "40%");
    EXPECT_FALSE(own.isStale);

    // A queued picture is worked on (pictures are compressed on drop): its previous result is
    // shown stale while the cache holds one, else the line waits for the output.
    model->setPreviewItemID(2);
    const HeroBlock::PictureLine waitingLine = lineOf(Stage::stageHeroMode(*model));
    EXPECT_EQ(waitingLine.result, std::nullopt);
    EXPECT_TRUE(waitingLine.showsOutput);
    // Starts from lookups that know just the picture's own result and replaces one of them, so the
    // 500 bytes can only come from the held value. The picture itself still has no result, which
    // is why the line is stale.
    Stage::PreviewLookups holding = Stage::PreviewLookups::ownResultOnly();
    holding.held = [](const BatchItem&) -> std::optional<qint64> { return 500; };
    const HeroBlock::PictureLine stale = lineOf(Stage::stageHeroMode(*model, holding));
    EXPECT_EQ(stale.result, QStringLiteral("500 bytes"));
    EXPECT_TRUE(stale.isStale);

    // The crop's picture wins over the previewed one.
    model->setCroppingItemID(1);
    // The preview is still on picture 2, which has no result of its own, so 600 bytes can only
    // belong to the cropped picture 1.
    EXPECT_EQ(lineOf(Stage::stageHeroMode(*model)).result, QStringLiteral("600 bytes"));
}

TEST_F(StageModel, QueueHeroTellsTheBatchTotalOnlyWhenAskedFor)
{
    auto model = modelWith({finished(1, 100000, 60000), item(2, QStringLiteral("b.jpg"), 100000)});
    // Before the grid sizes are changed, the queue's hero equals the tally. Asking for the batch
    // total switches it to the progress line: one of two pictures has a result, and nothing is
    // processing.
    EXPECT_EQ(Stage::queueHeroMode(*model), Stage::batchTally(model->snapshot()));
    model->measuring().setGridSizes(GridSizes::batchTotal);
    EXPECT_EQ(lineOf(Stage::queueHeroMode(*model)).progress, QStringLiteral("1 of 2 measured"));
}

// The stage speaks only of the picture it shows: another picture's trouble never stands over it.
TEST_F(StageModel, TheFailBlockIsTheOpenPicturesOwnAndHidesItsLine)
{
    const BatchItem failed = item(1, QStringLiteral("cut.jpg"), 20000, ItemStatus::failed("This file is incomplete"));
    // This picture was compressed without trouble and its status is ready. Just the save failure
    // added below marks it, which shows that the block does not depend on the status alone.
    BatchItem unsaved = finished(3, 1000, 600);
    unsaved.saveFailure = BatchItem::SaveFailure{QStringLiteral("No space"), QStringLiteral("/out"), WriteProblem::outOfSpace};
    const BatchItem otherFailed = item(4, QStringLiteral("also-cut.jpg"), 20000, ItemStatus::failed("Unreadable"));
    enum class Open { none, preview, crop };
    // One row sets up a batch and what is open in it; the last field is the id whose block is
    // expected, or nothing.
    struct Case
    {
        const char* what;
        QList<BatchItem> batch;
        Open how;
        std::optional<int> opened;
        std::optional<int> block; // the picture whose block shows
    };
    // The position of the failed picture varies on purpose. Where another picture is open, the
    // failed one comes first, so taking the first failure in the batch would give a wrong block.
    // With nothing open, a block appears for a lone failed picture but not for one of two, where
    // it would seem to speak for both.
    const Case cases[] = {
        {"a ready picture open, another failed", {failed, finished(2, 1000, 600)}, Open::preview, 2, std::nullopt},
        {"a saved picture open, another failed", {failed, finished(2, 1000, 600, ItemStatus::saved())}, Open::preview, 2,
         std::nullopt},
        {"a ready picture cropped, another failed", {failed, finished(2, 1000, 600)}, Open::crop, 2, std::nullopt},
        {"the failed picture open", {finished(2, 1000, 600), failed}, Open::preview, 1, 1},
        {"the failed picture cropped", {finished(2, 1000, 600), failed}, Open::crop, 1, 1},
        {"the second failed picture open", {failed, otherFailed}, Open::preview, 4, 4},
        {"an open picture whose save failed, another failed", {failed, unsaved}, Open::preview, 3, 3},
        {"nothing open, the one picture failed", {failed}, Open::none, std::nullopt, 1},
        {"nothing open, one of two failed", {failed, finished(2, 1000, 600)}, Open::none, std::nullopt, std::nullopt},
        {"nothing open, nothing failed", {finished(2, 1000, 600)}, Open::none, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each row, because the open picture and the batch trouble set at the end
        // of the loop would otherwise carry over into the next one.
        auto model = modelWith(c.batch);
        if (c.how == Open::preview)
            model->setPreviewItemID(c.opened);
        else if (c.how == Open::crop)
            model->setCroppingItemID(c.opened);
        const std::optional<BatchItem> block = Stage::failBlockPicture(*model);
        // Ids are compared as optionals, so a missing block and a block for the wrong picture both
        // fail, with the row named by the trace.
        EXPECT_EQ(block ? std::optional<int>(block->id) : std::nullopt, c.block);
        // Its block stands where the line would be; a healthy picture keeps its line.
        if (c.how != Open::none)
            EXPECT_EQ(Stage::stageHero(*model, Stage::WindowState()).hidesHero, c.block.has_value());
        else
            EXPECT_EQ(Stage::queueHero(*model, Stage::WindowState()).hidesHero, c.block.has_value());
        // The batch's banner speaks for every picture: no block under it.
        model->setTrouble(Trouble::destinationUnwritable(QStringLiteral("Out")));
        // Rows that had a block a moment ago lose it here, and those without one stay without, so
        // the batch's trouble outranks the picture's own.
        EXPECT_FALSE(Stage::failBlockPicture(*model));
    }
}

TEST_F(StageModel, SteppingThroughABatchWhoseEveryOtherPictureFailedShowsEachOnesOwnState)
{
    QList<BatchItem> batch;
    // Even ids failed and odd ids are finished, so each step crosses from one state to the other
    // and a block left over from the previous picture would show at once.
    for (int id = 1; id <= 6; ++id)
        batch.append(id % 2 == 0 ? item(id, QStringLiteral("cut-%1.jpg").arg(id), 20000, ItemStatus::failed("Unreadable"))
                                 : finished(id, 1000, 600));
    auto model = modelWith(batch);
    model->setPreviewItemID(1);
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE(id);
        // Stepping has to land on failed pictures as well and not skip them. A wrong position
        // stops the test, since the checks after it would look at another picture.
        ASSERT_EQ(model->previewItemID(), id);
        const std::optional<BatchItem> block = Stage::failBlockPicture(*model);
        EXPECT_EQ(block ? std::optional<int>(block->id) : std::nullopt, id % 2 == 0 ? std::optional<int>(id) : std::nullopt);
        model->preview().stepPreview(1);
    }
}

// The line names the format this picture's file gets, as the rail's "This picture" scope does.
TEST_F(StageModel, ThePictureLineAndTileCaptionNameThePicturesOwnFormat)
{
    BatchItem own = finished(1, 1000, 600);
    // Only picture 1 gets its own format; picture 2 follows the batch and reads JPEG, which shows
    // that the override does not leak to its neighbour.
    own.ownSettings.format = OutputFormat::webp;
    auto model = modelWith({own, finished(2, 1000, 600)});
    model->setPreviewItemID(1);
    EXPECT_EQ(lineOf(Stage::stageHeroMode(*model)).format, QStringLiteral("WebP"));
    EXPECT_EQ(Stage::sizeLine(*model, model->snapshot().items[0]), TileSizeLine(model->snapshot().items[0], QStringLiteral("WebP"), false));
    model->setPreviewItemID(2);
    EXPECT_EQ(lineOf(Stage::stageHeroMode(*model)).format, QStringLiteral("JPEG"));
    // Set from the rail for this picture: named before the engine has it.
    model->setCroppingItemID(2);
    model->setRailScope(RailScope::picture);
    // The scope is set to the picture first, then the format. The hero names AVIF straight away,
    // without waiting for a new result.
    model->ownSettings().setOwnFormat(OutputFormat::avif);
    EXPECT_EQ(lineOf(Stage::stageHeroMode(*model)).format, QStringLiteral("AVIF"));

    // With output rows a picture's own settings wait: the selected row's format is written.
    CompressionSettings rows;
    // A batch with one output row in PNG. Picture 1 still holds its own WebP setting, so the PNG
    // expected at the end proves that the row takes precedence.
    OutputSpec png;
    png.id = QStringLiteral("png");
    png.name = QStringLiteral("PNG");
    png.format = OutputFormat::png;
    rows.outputs = {png};
    model->applySettings(rows);
    model->outputRows().setSelectedOutputID(QStringLiteral("png"));
    // The crop has to be closed before the preview is set, because picture 2 would otherwise stay
    // in view and the check would read its line instead.
    model->setCroppingItemID(std::nullopt);
    model->setPreviewItemID(1);
    EXPECT_EQ(lineOf(Stage::stageHeroMode(*model)).format, Stage::shownFormatName(*model));
    EXPECT_EQ(lineOf(Stage::stageHeroMode(*model)).format, QStringLiteral("PNG"));
}

TEST_F(StageModel, QueueAreaIsTheListOrTheGridUnderItsHero)
{
    CompressionSettings settings;
    settings.outputs = OutputRows::starters();
    auto model = modelWith({finished(1, 1000, 600), finished(2, 1000, 700)}, settings);
    model->outputRows().setSelectedOutputID(QStringLiteral("thumb")); // writes WebP

    Stage::WindowState window;
    window.layout = MainWindowLayout::list;
    window.renaming = true;
    const Stage::QueueAreaPlan list = Stage::queueArea(*model, window);
    EXPECT_EQ(list.list, (Stage::QueueListPlan{true, true}));
    // The list layout carries no hero; in the grid layout below, both the hero and the sheet are
    // present.
    EXPECT_FALSE(list.hero);

    window.layout = MainWindowLayout::grid;
    // Hovering over the sheet makes the hero step aside, which is not the same as hiding it: the
    // plan keeps the two apart, and here just the first is true.
    window.sheetHovered = true;
    Stage::QueueAreaPlan grid = Stage::queueArea(*model, window);
    ASSERT_TRUE(grid.hero && grid.sheet);
    EXPECT_TRUE(grid.hero->stepsAside);
    EXPECT_FALSE(grid.hero->hidesHero);
    EXPECT_FALSE(grid.sheet->sizeLines);
    EXPECT_EQ(grid.sheet->items.size(), 2);

    // Two changes before the plan is asked for again: select mode and sizes on every tile. The
    // hover flag is still set, yet the hero no longer steps aside; it is hidden instead, and each
    // tile gets its own size line.
    model->setIsSelecting(true);
    model->measuring().setGridSizes(GridSizes::everyTile);
    grid = Stage::queueArea(*model, window);
    EXPECT_FALSE(grid.hero->stepsAside);
    EXPECT_TRUE(grid.hero->hidesHero);
    ASSERT_TRUE(grid.sheet->sizeLines);
    ASSERT_EQ(grid.sheet->sizeLines->size(), 2);
    for (const TileSizeLine& line : *grid.sheet->sizeLines)
        EXPECT_EQ(line.format, QStringLiteral("WebP"));
    // The hero and the tiles have to agree on the format of the selected row, even though the
    // pictures were made as JPEG.
    model->setPreviewItemID(1);
    EXPECT_EQ(lineOf(Stage::stageHeroMode(*model)).format, QStringLiteral("WebP"));
}

TEST_F(StageModel, SpringActionsRunInsideTheSpringUnlessMotionIsReduced)
{
    auto model = modelWith({finished(1, 1000, 600)});
    model->setPreviewItemID(1);
    // Captured by reference in the action below, so flipping it later changes the answer of an
    // object that is already built.
    bool reduced = false;
    std::vector<Stage::Spring> springs;
    std::optional<int> croppedInside;
    // The runner notes the spring, applies the change and reads the crop before it returns. If the
    // action made its change outside the runner, or did nothing, the crop noted here would not be
    // 1.
    const Stage::BarActions actions{model.get(), [&reduced] { return reduced; },
                                    [&](const Stage::Spring& spring, const std::function<void()>& change) {
                                        springs.push_back(spring);
                                        change();
                                        croppedInside = model->croppingItemID();
                                    }};

    // Takes its target from the preview: picture 1 is the one in view, and so it is the one that
    // gets cropped.
    actions.cropPreviewed();
    EXPECT_EQ(croppedInside, 1);
    ASSERT_EQ(springs.size(), 1u);
    EXPECT_EQ(springs[0], (Stage::Spring{0.32, 0.82, 0}));

    // Read when the action runs: turned on now, done applies at once.
    reduced = true;
    actions.done();
    // The crop is closed although the runner was not used, so reduced motion drops the animation
    // and not the change.
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
    bool cancelled = false;
    actions.back([&cancelled] { cancelled = true; });
    EXPECT_TRUE(cancelled);
    // Still the one spring from the start: neither done nor back went through the runner once
    // motion was reduced.
    EXPECT_EQ(springs.size(), 1u);

    actions.closePreview();
    EXPECT_EQ(model->previewItemID(), std::nullopt);
}

TEST_F(StageModel, PickingInSelectModeTicksAndMovesTheCursor)
{
    auto model = modelWith({item(1, QStringLiteral("a.jpg")), item(2, QStringLiteral("b.jpg")), item(3, QStringLiteral("c.jpg"))});
    const QList<BatchItem> items = model->snapshot().items;
    // The first pick also switches select mode on and puts the cursor on the picked picture, which
    // is the starting point for the range below.
    Stage::pickInSelectMode(*model, items[0], false);
    EXPECT_TRUE(model->isSelecting());
    EXPECT_TRUE(Stage::isTicked(*model, items[0]));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 1);

    Stage::pick(*model, items[2], true);
    // With the last argument true the pick extends from the cursor at 1 to picture 3, so picture 2
    // is ticked without having been picked.
    EXPECT_EQ(model->selection(), (QSet<int>{1, 2, 3}));
    // A plain pick on a ticked picture unticks it. The cursor moves there all the same, so it can
    // stand on a picture that is not selected.
    Stage::pick(*model, items[1], false);
    EXPECT_FALSE(Stage::isTicked(*model, items[1]));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 2);
}

TEST_F(StageModel, MeasuringAndWorkingFollowTheStatus)
{
    auto model = modelWith({item(1, QStringLiteral("a.jpg")), item(2, QStringLiteral("b.jpg"), 1000, ItemStatus::processing()),
                            finished(3, 1000, 600)});
    // Taken once and used to the end. The copies keep the statuses they have now, whatever is set
    // on the model afterwards.
    const QList<BatchItem> items = model->snapshot().items;
    EXPECT_TRUE(Stage::isMeasuring(*model, items[1]));
    EXPECT_FALSE(Stage::isMeasuring(*model, items[2]));
    EXPECT_FALSE(Stage::isWorking(*model, items[2]));
    // Marks picture 1 by id without touching its status. The copy passed below is older than this
    // call, so the changed answer must come from the model's set: a picture counts as measuring by
    // its status or by being in that set.
    model->measuring().setMeasuringNow({1});
    EXPECT_TRUE(Stage::isMeasuring(*model, items[0]));
    EXPECT_TRUE(Stage::isWorking(*model, items[0]));
}

} // namespace
