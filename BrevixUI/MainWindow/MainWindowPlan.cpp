/*
 * Turns the model's current state into a plain description of what the window shows, in two steps.
 * mainWindowInputs copies the model's answers into a value struct, and planMainWindow works from
 * that struct alone, so equal inputs give equal plans. The stage is chosen first because the
 * banner's place and the failure block depend on it.
 */
#include "BrevixUI/MainWindow/MainWindowPlan.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

namespace {

StageContent stageContent(const MainWindowInputs& in)
{
    if (in.editingWatermark)
        return StageContent::watermarkEditor;
    if (in.itemCount == 0)
        return StageContent::dropTarget;
    if (in.cropOpen)
        return StageContent::heroOverCrop;
    if (in.previewOpen)
        return StageContent::heroOverPreview;
    return in.layout == MainWindowLayout::list ? StageContent::list : StageContent::grid;
}

}

MainWindowPlan planMainWindow(const MainWindowInputs& in)
{
    MainWindowPlan plan;
    plan.stage = stageContent(in);
    if (plan.stage == StageContent::watermarkEditor) {
        // The editor fills the window: no region and no notice of the main layout.
        plan.showsTopBar = plan.showsDeck = plan.showsRule = plan.showsRail = false;
        // The remaining fields keep their defaults, which are off or empty, so a running batch or
        // a trouble leaves no mark on the plan while the editor is open.
        return plan;
    }
    plan.showsFilmstrip = in.itemCount > 0 && in.layout == MainWindowLayout::grid;
    // An idle batch leaves progress empty; 0 means working with nothing settled yet.
    if (in.isProcessing)
        plan.progress = in.settledFraction;
    // An empty batch shows its hover state in the drop invitation itself.
    plan.showsDropHighlight = in.dropTargeted && in.itemCount > 0;
    if (in.hasTrouble) {
        // pictureOpen() reads plan.stage, so the stage must be set before this. A list with a crop
        // open gets bottomTrailing, as the grid does.
        const bool listWithNothingOpen = in.layout == MainWindowLayout::list && !plan.pictureOpen();
        plan.troubleBanner = listWithNothingOpen ? BannerPlacement::bottomCentre : BannerPlacement::bottomTrailing;
    }
    // No block over the drop invitation: with no picture there is nothing it could be about.
    if (plan.stage != StageContent::dropTarget)
        plan.failBlockPicture = in.failBlockPicture;
    plan.showsUndoNotice = in.hasFlyout;
    return plan;
}

MainWindowInputs mainWindowInputs(const AppModel& model, MainWindowLayout layout, bool dropTargeted,
                                  std::optional<int> failBlockPicture)
{
    const BatchSnapshot& snapshot = model.snapshot();
    MainWindowInputs in;
    in.editingWatermark = model.editingWatermark().has_value();
    in.itemCount = int(snapshot.items.size());
    // The ID is tested before it is dereferenced. An ID whose item is no longer found counts as no
    // crop, and the stage falls through to the next state.
    in.cropOpen = model.croppingItemID() && model.item(*model.croppingItemID());
    in.previewOpen = model.preview().previewItem().has_value();
    in.layout = layout;
    in.isProcessing = snapshot.isProcessing;
    in.settledFraction = snapshot.progress();
    in.dropTargeted = dropTargeted;
    in.hasTrouble = model.trouble().has_value();
    in.failBlockPicture = failBlockPicture;
    in.hasFlyout = model.undoing().flyout().has_value();
    return in;
}
