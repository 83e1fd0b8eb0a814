/*
 * Carries the stage's clicks and bar buttons to the app model and answers small questions about
 * one picture. Nothing is stored here: each function reads the model afresh and writes any change
 * back through it. Clicks on tiles go through pick or open, and both finish by giving the clicked
 * picture the keyboard cursor. In BarActions, the buttons that open or leave a crop pass their
 * change through spring, which runs it animated or directly.
 */
#include "BrevixUI/Stage/StageActions.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/MainThread.h"

void Stage::toggleCrop(AppModel& model, const BatchItem& item)
{
    MainThread::require("Stage::toggleCrop");
    // With no crop open the optional is empty and equals no id, so the crop opens. With 3 open, a
    // call for 5 moves the crop to 5, and a second call for 5 closes it.
    if (model.croppingItemID() == item.id)
        model.setCroppingItemID(std::nullopt);
    else
        model.setCroppingItemID(item.id);
}

bool Stage::isWorking(const AppModel& model, const BatchItem& item)
{
    // The split preview's hold is active by exactly this rule; one place keeps it.
    return model.preview().splitPreviewHold(item).isActive;
}

bool Stage::isMeasuring(const AppModel& model, const BatchItem& item)
{
    MainThread::require("Stage::isMeasuring");
    switch (item.status.kind) {
    case ItemStatus::Kind::processing:
        return true;
    case ItemStatus::Kind::queued:
        return model.measuring().measuringNow().contains(item.id) || model.snapshot().isProcessing;
    default:
        return false;
    }
}

bool Stage::isTicked(const AppModel& model, const BatchItem& item)
{
    return model.selection().contains(item.id);
}

void Stage::pick(AppModel& model, const BatchItem& item, bool extend)
{
    MainThread::require("Stage::pick");
    if (extend)
        model.selecting().extendSelection(item.id);
    else
        model.selecting().toggleSelection(item.id);
    model.selecting().setKeyboardPicture(item.id);
}

void Stage::pickInSelectMode(AppModel& model, const BatchItem& item, bool extend)
{
    model.setIsSelecting(true);
    pick(model, item, extend);
}

void Stage::open(AppModel& model, const BatchItem& item)
{
    toggleCrop(model, item);
    // The clicked picture is where the keyboard goes on from, as after any click on a tile: when
    // the crop closes, Space shows it and the arrows start from it.
    model.selecting().setKeyboardPicture(item.id);
}

std::optional<PixelBox> Stage::cropBox(const AppModel& model, const BatchItem& item)
{
    return model.outputRows().effectiveBox(item);
}

void Stage::step(AppModel& model, int by)
{
    model.preview().stepPreview(by);
}

Stage::ShapeGoesTo Stage::shapeGoesTo(const AppModel& model)
{
    // Both are needed: picture scope with no focused picture still sends the shape to the crop.
    return model.ownSettings().isPictureScope() && model.ownSettings().focusedPicture() ? ShapeGoesTo::ownSettings
                                                                                        : ShapeGoesTo::cropOfItem;
}

void Stage::BarActions::spring(const std::function<void()>& change) const
{
    MainThread::require("Stage::BarActions::spring");
    // An unset reducesMotion counts as full motion, and an unset animate runs the change directly
    // instead of losing it.
    if ((reducesMotion && reducesMotion()) || !animate)
        change();
    else
        animate(Spring(), change);
}

void Stage::BarActions::done() const
{
    // Captures this, not a copy: an animate that delays the change needs this object alive until
    // then.
    spring([this] { model->setCroppingItemID(std::nullopt); });
}

void Stage::BarActions::back(const std::function<void()>& cancelCrop) const
{
    spring(cancelCrop);
}

void Stage::BarActions::cropPreviewed() const
{
    const std::optional<int> previewed = model->previewItemID();
    if (!previewed)
        return;
    // The id is copied now, so the change crops this picture even if another is previewed by the
    // time it runs.
    spring([this, id = *previewed] { model->setCroppingItemID(id); });
}

void Stage::BarActions::measurePreviewed() const
{
    if (const std::optional<int> previewed = model->previewItemID())
        model->measuring().markMeasured(*previewed);
}

void Stage::BarActions::closePreview() const
{
    model->preview().closePreview();
}
