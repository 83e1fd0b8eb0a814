/*
 * Connects the split preview's views to the app model in both directions. Model and preference
 * signals go through followModel to a recompute function, which reads the current state afresh and
 * sets it on the stage or a chrome; user actions travel back as callbacks that call the model. The
 * floating chrome gets its pictures from the stage, while the docked chrome has a loader of its
 * own. The callbacks hold the model and the preferences without owning them, so both must outlive
 * the views. Each maker recomputes once at the end, so a view does not wait for a first signal.
 */
#include "BrevixUI/SplitPreview/SplitPreviewBinding.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/MainWindow/MainWindowPrefs.h"
#include "BrevixUI/PreviewPictures/PreviewImages.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"
#include "BrevixUI/Stage/StageActions.h"
#include "BrevixUI/Stage/StagePlan.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QEvent>
#include <QPointer>

namespace {

// Keeps a widget over the whole of its parent, or centred in it at its natural size.
class Follower : public QObject
{
public:
    // `fill` ignores the follower's size hint, while `centre` follows it and is therefore out of
    // date whenever the hint changes.
    enum class Fit { fill, centre };

    // The follower must already have its final parent, because the event filter goes on that
    // parent here. The object is a child of the follower and is deleted with it, so callers need
    // not keep it.
    Follower(QWidget* follower, Fit fit) : QObject(follower), m_follower(follower), m_fit(fit)
    {
        follower->parentWidget()->installEventFilter(this);
        place();
    }

    void place()
    {
        const QWidget* parent = m_follower->parentWidget();
        if (m_fit == Fit::fill) {
            m_follower->setGeometry(parent->rect());
            return;
        }
        // A hint of 300 × 40 in a parent of 800 × 600 lands at (250, 280). A hint wider than the
        // parent is cut to the parent's width, so the left edge never becomes negative.
        const QSize want = m_follower->sizeHint().boundedTo(parent->size());
        m_follower->setGeometry(QRect(
            QPoint((parent->width() - want.width()) / 2, (parent->height() - want.height()) / 2), want));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The parent already has its new size when the resize event is delivered, so place() can
        // read it directly. Comparing with the current parent ignores events from an earlier one
        // if the follower is moved.
        if (watched == m_follower->parentWidget() && event->type() == QEvent::Resize)
            place();
        // The event is only observed; returning true would keep the parent from handling its own
        // resize.
        return false;
    }

private:
    QWidget* m_follower;
    Fit m_fit;
};

// The chrome's part of the model: the previewed picture, its comparison and segment, whether it
// is being measured, its hold and whether the search field has the keyboard.
std::optional<SplitPreviewChromeView::State> chromeState(const AppModel& model)
{
    const std::optional<BatchItem> item = model.preview().previewItem();
    // No state means there is nothing for a chrome to show: no picture is previewed, or one is
    // being cropped. The docked chrome hides on this, and the floating one keeps its last state.
    if (!item || model.framing().croppingItem())
        return std::nullopt;
    SplitPreviewChromeView::State state;
    state.item = *item;
    state.comparing = model.preview().previewComparing();
    state.segment = model.preview().previewSegment();
    state.measuring = Stage::isMeasuring(model, *item);
    state.hold = model.preview().splitPreviewHold(*item);
    state.searchIsFocused = model.searchFocused();
    return state;
}

// The actions that both chromes share. Crop and measure are left unset here and added by the
// docked chrome, which alone shows the bar.
SplitPreviewChromeView::Actions chromeActions(AppModel* owner)
{
    SplitPreviewChromeView::Actions actions;
    actions.onClose = [owner] { owner->preview().closePreview(); };
    actions.setComparing = [owner](bool on) { owner->preview().setPreviewComparing(on); };
    actions.setSegment = [owner](ViewSegment segment) { owner->preview().setPreviewSegment(segment); };
    return actions;
}

// Connects the signals a preview plan may depend on to one PlanRefresh, so several changes in a
// row lead to one recompute. A model value newly read by a recompute function needs its signal
// added here, or the view goes stale.
void followModel(AppModel* owner, DefaultsStore& defaults, QWidget* view, const std::function<void()>& recompute)
{
    auto* refresh = new PlanRefresh(view, recompute);
    const auto request = [refresh] { refresh->request(); };
    // `view` is the context of these connections, so they end when it is destroyed and no request
    // reaches a deleted refresh object.
    for (auto changed : {&AppModel::previewItemIDChanged, &AppModel::croppingItemIDChanged, &AppModel::snapshotChanged,
                         &AppModel::settingsChanged})
        QObject::connect(owner, changed, view, request);
    QObject::connect(&owner->measuring(), &AppModelMeasuring::measuringNowChanged, view, request);
    QObject::connect(owner, &AppModel::searchFocusedChanged, view, request);
    for (auto changed : {&AppModelPreview::previewZoomChanged, &AppModelPreview::previewComparingChanged,
                         &AppModelPreview::previewSegmentChanged})
        QObject::connect(&owner->preview(), changed, view, request);
    defaults.observe(DefaultsKeys::showsOverlays, view, request);
}

}

// Creates stage and chrome as siblings and leaves their placing to the caller. One recompute
// serves both and is tied to the stage's lifetime.
SplitPreviewParts makeSplitPreviewParts(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    auto* view = new SplitPreviewStageView(defaults, nullptr, parent);
    // Stage and chrome are separate children and may be destroyed at different times, so the
    // recompute function checks each through a guarded pointer before using it.
    QPointer<SplitPreviewStageView> guarded(view);
    AppModel* owner = &model;
    SplitPreviewStageView::Owner calls;
    calls.setZoom = [owner](const PreviewZoom& zoom) { owner->preview().setPreviewZoom(zoom); };
    calls.step = [owner](int by) { owner->preview().stepPreview(by); };
    calls.fitScaleChanged = [owner](double fit) { owner->preview().setPreviewFitScale(fit); };
    view->setOwner(std::move(calls));

    // Over the picture: the view switch, the notices and Escape, from the stage's own pictures.
    SplitPreviewChromeView::Config floating;
    floating.docked = false;
    floating.showsBar = false;
    auto* chrome = new SplitPreviewChromeView(defaults, floating, chromeActions(owner), nullptr, parent);
    // It takes the whole area its owner gives it and lays its controls along that area's foot.
    chrome->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The chrome is handed the pictures the stage already holds, so the two show the same ones.
    // The connection ends when either widget is destroyed, which is why plain pointers are enough
    // here.
    QObject::connect(view, &SplitPreviewStageView::picturesChanged, chrome,
        [view, chrome] { chrome->setPictures(view->pictures()); });

    const QPointer<SplitPreviewChromeView> guardedChrome(chrome);
    const auto recompute = [owner, guarded, guardedChrome, &defaults] {
        if (!guarded)
            return;
        Stage::WindowState window;
        window.showsOverlays = MainWindowViewPrefs::read(defaults).showsOverlays;
        const Stage::StageContentPlan content = Stage::stageContent(*owner, window);
        // Without a preview in the content plan the stage keeps its last plan.
        if (content.preview)
            guarded->setPlan(*content.preview);
        if (const std::optional<SplitPreviewChromeView::State> state = chromeState(*owner); state && guardedChrome)
            guardedChrome->setState(*state);
    };
    followModel(owner, defaults, view, recompute);
    recompute();
    return {view, chrome};
}

// The lookups may be kept longer than the stage. Once it is gone, or if `stage` is some other kind
// of widget, `view` is null and there are no held bytes to offer.
Stage::PreviewLookups heldResultLookups(QWidget* stage)
{
    const QPointer<SplitPreviewStageView> view(qobject_cast<SplitPreviewStageView*>(stage));
    Stage::PreviewLookups lookups;
    lookups.result = [view](const BatchItem& item, const ResultHold& hold) {
        return PreviewImages::resultBytes(item, hold, view ? view->pictures().held : std::nullopt);
    };
    lookups.held = [view](const BatchItem& item) -> std::optional<qint64> {
        // The stage may still hold the result of another picture, for example just after a step,
        // so the source must match before its size is given.
        if (!view || !view->pictures().held || view->pictures().held->sourceURL != item.sourceURL)
            return std::nullopt;
        return view->pictures().held->bytes;
    };
    return lookups;
}

// For a widget that is not a split preview stage nothing is connected, and `changed` is never
// called.
void watchStagePictures(QWidget* stage, std::function<void()> changed)
{
    if (auto* view = qobject_cast<SplitPreviewStageView*>(stage))
        QObject::connect(view, &SplitPreviewStageView::picturesChanged, view, std::move(changed));
}

QWidget* makeSplitPreviewView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    const SplitPreviewParts parts = makeSplitPreviewParts(model, defaults, parent);
    // The chrome over the whole stage.
    parts.chrome->setParent(parts.stage);
    // Made after the chrome has moved under the stage, because the follower watches the parent it
    // finds at this moment.
    new Follower(parts.chrome, Follower::Fit::fill);
    // QWidget::setParent hides a widget, so the chrome has to be shown again.
    parts.chrome->show();
    return parts.stage;
}

QWidget* attachDockedPreviewChrome(AppModel& model, DefaultsStore& defaults, QWidget* deck)
{
    AppModel* owner = &model;
    SplitPreviewChromeView::Actions actions = chromeActions(owner);
    // The previewed picture is looked up when the button is used, not when the chrome is built, so
    // the action applies to the current one and does nothing if there is none.
    actions.onCrop = [owner] {
        if (const std::optional<int> id = owner->previewItemID())
            owner->setCroppingItemID(*id);
    };
    actions.onMeasure = [owner] {
        if (const std::optional<int> id = owner->previewItemID())
            owner->measuring().markMeasured(*id);
    };
    SplitPreviewChromeView::Config docked;
    docked.docked = true;
    docked.showsBar = true;
    docked.escapeAnchor = false; // the floating chrome over the stage carries the window's one anchor
    auto* chrome = new SplitPreviewChromeView(
        defaults, docked, std::move(actions), new StagePictureLoader(&StagePictureLoader::resolveAvailable), deck);
    // Hidden explicitly so that showing the deck does not bring it up; the recompute function
    // decides from then on.
    chrome->hide();
    auto* follower = new Follower(chrome, Follower::Fit::centre);
    // A new plan can change the chrome's natural size without the deck being resized, so it has to
    // be centred again here.
    QObject::connect(chrome, &SplitPreviewChromeView::planChanged, follower, [follower] { follower->place(); });
    const auto recompute = [owner, chrome, follower] {
        const std::optional<SplitPreviewChromeView::State> state = chromeState(*owner);
        if (state)
            chrome->setState(*state);
        chrome->setVisible(state.has_value());
        if (state) {
            // Placed after the new state is set, since the size hint depends on it, and raised so
            // that siblings in the deck do not cover it.
            follower->place();
            chrome->raise();
        }
    };
    followModel(owner, defaults, chrome, recompute);
    recompute();
    return chrome;
}
