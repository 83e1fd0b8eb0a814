/*
 * Builds the preview stage and ties it to the model in both directions. The stage's zoom, step and
 * fit-scale calls go straight to the model; the model's change signals and the overlay preference
 * request a recompute, which reads both afresh and hands the stage a new plan. The lambdas hold
 * the model and the store by address, so both must outlive the view.
 */
#include "BrevixUI/SplitPreview/SplitPreviewHost.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/MainWindow/MainWindowPrefs.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/Stage/StagePlan.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPointer>

QWidget* makeSplitPreviewView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    auto* view = new SplitPreviewStageView(defaults, nullptr, parent);
    QPointer<SplitPreviewStageView> guarded(view);
    AppModel* owner = &model;
    SplitPreviewStageView::Owner calls;
    calls.setZoom = [owner](const PreviewZoom& zoom) { owner->setPreviewZoom(zoom); };
    calls.step = [owner](int by) { owner->stepPreview(by); };
    calls.fitScaleChanged = [owner](double fit) { owner->setPreviewFitScale(fit); };
    view->setOwner(std::move(calls));

    const auto recompute = [owner, guarded, &defaults] {
        if (!guarded)
            return;
        Stage::WindowState window;
        window.showsOverlays = MainWindowViewPrefs::read(defaults).showsOverlays;
        const Stage::StageContentPlan content = Stage::stageContent(*owner, window);
        // Without a preview in the content there is no plan to hand over, and the stage keeps the
        // one it has.
        if (content.preview)
            guarded->setPlan(*content.preview);
    };
    auto* refresh = new PlanRefresh(view, recompute);
    const auto request = [refresh] { refresh->request(); };
    QObject::connect(owner, &AppModel::previewItemIDChanged, view, request);
    QObject::connect(owner, &AppModel::snapshotChanged, view, request);
    QObject::connect(owner, &AppModel::previewZoomChanged, view, request);
    QObject::connect(owner, &AppModel::previewComparingChanged, view, request);
    QObject::connect(owner, &AppModel::previewSegmentChanged, view, request);
    QObject::connect(owner, &AppModel::settingsChanged, view, request);
    QObject::connect(owner, &AppModel::measuringNowChanged, view, request);
    defaults.observe(DefaultsKeys::showsOverlays, view, request);
    // Run once directly, so that a picture already previewed has its plan before the caller gets
    // the view.
    recompute();
    return view;
}
