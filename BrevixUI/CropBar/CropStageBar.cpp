/*
 * Binds a crop bar to a crop stage and to the model's crop session. One function bundles the
 * callbacks through which the bar reads and edits the stage; the other checks on model signals
 * whether a bar is due, then creates, refreshes or removes it. The model and the store are
 * captured by reference, so both must outlive the bar and the connections.
 */
#include "BrevixUI/CropBar/CropStageBar.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/CropStage/CropStageView.h"

#include <QPointer>

namespace CropStageBar {

CropBarHooks hooks(CropStageView& stage, AppModel& model)
{
    // The hooks live on in the bar, so they hold the stage weakly: once it is gone, reads give a
    // centred crop or 0 and edits do nothing.
    QPointer<CropStageView> view(&stage);
    CropBarHooks h;
    h.crop = [view] { return view ? view->crop() : CropChoice::centred(); };
    h.setCrop = [view](const CropChoice& crop) {
        if (view)
            view->author(crop);
    };
    h.batchCount = [&model] { return int(model.snapshot().items.size()); };
    h.orientation = [&model] {
        const std::optional<int> id = model.croppingItemID();
        return id ? model.framing().shownOrientation(*id) : Orientation();
    };
    h.onTurn = [](Orientation) {};
    h.straighten = [view] { return view ? view->interaction().shownAngle() : 0.0; };
    h.onStraighten = [view](double angle) {
        if (view)
            view->setShownAngle(angle);
    };
    const auto close = [&model] { model.setCroppingItemID(std::nullopt); };
    h.onBack = close;
    h.onClose = close;
    h.onApplyToAll = [&model](const CropChoice& crop) {
        if (const std::optional<BatchItem> item = model.framing().croppingItem())
            model.framing().applyFramingToAll(crop, *item);
    };
    h.searchIsFocused = [&model] { return model.searchFocused(); };
    return h;
}

void follow(CropStageView* stage, AppModel& model, DefaultsStore& store, std::function<bool()> showsBar)
{
    if (!stage)
        return;
    const auto apply = [stage, &model, &store, showsBar = std::move(showsBar)] {
        // An empty showsBar means no bar, and it is asked only while a crop is open.
        const bool wanted = model.croppingItemID().has_value() && showsBar && showsBar();
        if (wanted && !stage->floatingBar())
            stage->setFloatingBar(new CropBar(hooks(*stage, model), false, store));
        else if (!wanted && stage->floatingBar())
            stage->setFloatingBar(nullptr);
        else if (auto* bar = qobject_cast<CropBar*>(stage->floatingBar()))
            bar->refresh();
    };
    for (auto changed : {&AppModel::croppingItemIDChanged, &AppModel::snapshotChanged})
        QObject::connect(&model, changed, stage, apply);
    QObject::connect(&model.framing(), &AppModelFraming::liveStraightenChanged, stage, apply);
    QObject::connect(&model, &AppModel::searchFocusedChanged, stage, apply);
    // Brings the bar in line with the state as it is now; without this call nothing would happen
    // before the next signal.
    apply();
}

}
