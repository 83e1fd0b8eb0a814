/*
 * Copies what the stage's views need out of the app model and the window state into plain plans
 * that can be compared. stageContent picks the crop stage first, then the split preview, and
 * previewChrome repeats the same test so that both agree on which is open. queueArea fills either
 * the list or the hero with the sheet. The heroes take their mode from the hero mode functions and
 * are hidden by the failure block or, over the grid, by sizes on every tile. Nothing here changes
 * the model.
 */
#include "BrevixUI/Stage/StagePlan.h"

#include "BrevixUI/Stage/StageActions.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/MainThread.h"

namespace {

bool impliesCustomShape(const AppModel& model, const BatchItem& item)
{
    return model.outputRows().effectiveSettings(item).sizeShape() == SizeShape::custom;
}

Stage::CropStagePlan cropStage(const AppModel& model, const BatchItem& item, const Stage::WindowState& window)
{
    Stage::CropStagePlan plan;
    plan.identity = item.id;
    plan.item = item;
    plan.fixedBox = Stage::cropBox(model, item);
    plan.boxFollowsFrame = impliesCustomShape(model, item);
    // The model's lock counts only for the custom shape; any other shape keeps the aspect locked
    // whatever the model says.
    plan.lockAspect = plan.boxFollowsFrame ? model.framing().cropLocksAspect() : true;
    plan.orientation = item.orientation;
    plan.overlay = window.cropOverlay;
    return plan;
}

Stage::SplitPreviewPlan splitPreview(const AppModel& model, const BatchItem& item, const Stage::WindowState& window)
{
    Stage::SplitPreviewPlan plan;
    // A copy, because its crop is replaced next; the calls further down still take the item as it
    // came in.
    plan.item = item;
    // Framed as its file is: an unframed picture at the batch's crop position.
    plan.item.crop = model.framing().framedCrop(item, std::nullopt);
    plan.mark = item.effectiveSettings(model.settings()).watermark;
    plan.batchPlace = model.watermarks().position(item.id);
    plan.zoom = model.preview().previewZoom();
    plan.comparing = model.preview().previewComparing();
    plan.segment = model.preview().previewSegment();
    plan.cropBox = Stage::cropBox(model, item);
    plan.hold = model.preview().splitPreviewHold(item);
    plan.showsOverlays = window.showsOverlays;
    return plan;
}

} // namespace

Stage::StageContentPlan Stage::stageContent(const AppModel& model, const WindowState& window)
{
    MainThread::require("Stage::stageContent");
    StageContentPlan plan;
    if (const std::optional<int> cropping = model.croppingItemID()) {
        // The cropped id may name a picture the model does not find. The plan then falls through
        // to the preview instead of showing a crop stage without a picture.
        if (const std::optional<BatchItem> item = model.item(*cropping)) {
            plan.crop = cropStage(model, *item, window);
            return plan;
        }
    }
    if (const std::optional<BatchItem> previewed = model.preview().previewItem())
        plan.preview = splitPreview(model, *previewed, window);
    return plan;
}

std::optional<Stage::PreviewChromePlan> Stage::previewChrome(const AppModel& model)
{
    MainThread::require("Stage::previewChrome");
    // The same rule as in stageContent: only a crop whose picture is found hides the chrome, so a
    // leftover id does not take the bar from a preview still shown.
    if (model.croppingItemID() && model.item(*model.croppingItemID()))
        return std::nullopt;
    const std::optional<BatchItem> previewed = model.preview().previewItem();
    if (!previewed)
        return std::nullopt;
    PreviewChromePlan plan;
    plan.item = *previewed;
    plan.zoom = model.preview().previewZoom();
    plan.comparing = model.preview().previewComparing();
    plan.segment = model.preview().previewSegment();
    plan.measuring = isMeasuring(model, *previewed);
    plan.hold = model.preview().splitPreviewHold(*previewed);
    return plan;
}

Stage::HeroPlan Stage::stageHero(const AppModel& model, const WindowState& window, const PreviewLookups& previews)
{
    HeroPlan plan;
    plan.mode = stageHeroMode(model, previews);
    plan.compact = true;
    // A failed open picture's block stands where its line would be: nothing shows through it.
    plan.hidesHero = failBlockPicture(model).has_value();
    plan.showsOverlays = window.showsOverlays;
    plan.showsHeroNumber = window.showsHeroNumber;
    return plan;
}

Stage::HeroPlan Stage::queueHero(const AppModel& model, const WindowState& window)
{
    HeroPlan hero;
    hero.mode = queueHeroMode(model);
    // Hovering counts only outside select mode: with the pointer over the grid while selecting,
    // this is false and the hero stays.
    hero.stepsAside = window.sheetHovered && !model.isSelecting();
    hero.hidesHero = model.measuring().gridSizes() == GridSizes::everyTile || failBlockPicture(model).has_value();
    hero.showsOverlays = window.showsOverlays;
    hero.showsHeroNumber = window.showsHeroNumber;
    return hero;
}

TileSizeLine Stage::sizeLine(const AppModel& model, const BatchItem& item)
{
    return TileSizeLine(item, pictureFormatName(model, item), isWorking(model, item));
}

Stage::QueueAreaPlan Stage::queueArea(const AppModel& model, const WindowState& window)
{
    MainThread::require("Stage::queueArea");
    QueueAreaPlan plan;
    plan.layout = window.layout;
    if (window.layout == MainWindowLayout::list) {
        // The list needs neither hero nor sheet, so both stay empty and the work of building them
        // is skipped.
        plan.list = QueueListPlan{window.interactive, window.renaming};
        return plan;
    }
    plan.hero = queueHero(model, window);
    plan.sheet = queueSheet(model);
    return plan;
}

Stage::ContactSheetPlan Stage::queueSheet(const AppModel& model)
{
    MainThread::require("Stage::queueSheet");
    ContactSheetPlan sheet;
    sheet.items = model.queue().visibleItems();
    // Read right after the items, since the changes describe that very list.
    sheet.itemsChanges = model.queue().visibleChanges();
    sheet.isWorking = model.snapshot().isProcessing;
    sheet.isSelecting = model.isSelecting();
    sheet.ticked = model.selection();
    sheet.cursorID = model.selecting().keyboardPictureID();
    sheet.showsCursor = model.selecting().showsKeyboardCursor();
    sheet.arrowPress = model.selecting().arrowPress();
    if (model.measuring().gridSizes() == GridSizes::everyTile) {
        // In this mode the table is set even when no picture is visible: an empty table, not an
        // absent one.
        QHash<int, TileSizeLine> lines;
        // as_const keeps the loop from detaching the list, which would copy its pictures if the
        // data is shared.
        for (const BatchItem& item : std::as_const(sheet.items))
            lines.insert(item.id, sizeLine(model, item));
        sheet.sizeLines = lines;
    }
    return sheet;
}
