// The grid in the main window's stage, fed from the app model.
#include "BrevixUI/ContactSheet/ContactSheetView.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/QueueList/NoMatchLine.h"
#include "BrevixUI/QueueList/QueueListPlan.h"
#include "BrevixUI/QueueRow/PictureMenu.h"
#include "BrevixUI/Stage/StageActions.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QMenu>

#include <utility>

// Builds a grid wired to the app model and the stored preferences. The tile actions call the
// stage's functions or the model, and one refresh closure gathers density, text scale, overlays
// and the queue's plan and hands them to the view. The overload without a cache makes one and
// passes it to the other. Refresh runs once before anything is connected; after that the model's
// signals reach it through the pace, while the preference observers call it directly. The closures
// hold the model and the preferences by reference, so both must outlive the view.
QWidget* makeContactSheetView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    // Without a window to share one, the grid keeps its own cache while it lives.
    auto* cache = new ThumbnailCache();
    QWidget* view = makeContactSheetView(model, defaults, *cache, parent);
    // The view's constructor needs the cache, so the parent can only be set afterwards. As a
    // child, the cache is deleted in the QObject destructor, after the view's own members are
    // gone, so they never outlive it.
    cache->setParent(view);
    return view;
}

QWidget* makeContactSheetView(AppModel& model, DefaultsStore& defaults, ThumbnailCache& cache, QWidget* parent)
{
    ContactSheetView::Actions actions;
    actions.onOpen = [&model](const BatchItem& item) { Stage::open(model, item); };
    actions.onPick = [&model](const BatchItem& item, bool extend) { Stage::pick(model, item, extend); };
    actions.onModifiedOpen = [&model](const BatchItem& item, bool extend) {
        Stage::pickInSelectMode(model, item, extend);
    };
    actions.onCrop = [&model](const BatchItem& item) { Stage::toggleCrop(model, item); };
    // Only the box's size is passed on, not its position; a picture without a box gives none.
    actions.cropBox = [&model](const BatchItem& item) -> std::optional<QSize> {
        if (const std::optional<PixelBox> box = Stage::cropBox(model, item))
            return QSize(box->width, box->height);
        return std::nullopt;
    };
    // The menu is built anew for each request and exec blocks until it closes, so it can live on
    // the stack.
    actions.menu = [&model](const BatchItem& item, QPoint at) {
        QMenu menu;
        pictureMenu(model, item).addTo(menu);
        if (!menu.isEmpty())
            menu.exec(at);
    };
    actions.onArrowLanded = [&model](int on, std::optional<int> from, bool extend) {
        model.selecting().arrowLanded(on, from, extend);
    };
    auto* view = new ContactSheetView(cache, std::move(actions), parent);
    auto* noMatch = new NoMatchLine(defaults);
    view->setNoMatchLine(noMatch);
    const auto refresh = [view, noMatch, &model, &defaults] {
        view->setDensity(ContactSheet::densityFromRaw(defaults.stringValue(DefaultsKeys::sheetDensity).value_or(QString())));
        view->setTextScale(TextScale::percent(defaults));
        // With nothing stored the first test is true and overlays show; only a stored false hides
        // them.
        view->setShowsOverlays(!defaults.stringValue(DefaultsKeys::showsOverlays) ||
                               defaults.boolValue(DefaultsKeys::showsOverlays));
        // The sheet's own plan: the summary block above it tallies the batch for itself.
        Stage::ContactSheetPlan sheet = Stage::queueSheet(model);
        // Compares the number of pictures in the whole batch with the number left in the plan.
        if (QueueLists::showsNoMatch(model.snapshot().items.size(), sheet.items.size())) {
            sheet.noMatch = QueueLists::noMatchText(model.queue().searchText());
            noMatch->setText(*sheet.noMatch);
        }
        view->setPlan(sheet);
    };
    // While a batch runs the plan follows snapshots at most a few times a second.
    auto* pace = new SnapshotPace(model, view, refresh);
    const auto refreshNow = [pace] { pace->now(); };
    refresh();
    // The view is the context object of these connections, so Qt drops them when it is destroyed
    // and the closure is not run on a dead view.
    QObject::connect(&model.measuring(), &AppModelMeasuring::gridSizesChanged, view, refreshNow);
    QObject::connect(&model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, view, refreshNow);
    // The list's entries must share one signal type; a signal with other parameters needs its own
    // connect.
    for (auto signal : {&AppModel::selectionChanged, &AppModel::isSelectingChanged})
        QObject::connect(&model, signal, view, refreshNow);
    for (auto signal : {&AppModelSelection::keyboardPictureIDChanged, &AppModelSelection::arrowPressChanged,
                        &AppModelSelection::showsKeyboardCursorChanged})
        QObject::connect(&model.selecting(), signal, view, refreshNow);
    for (const auto signal : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged,
                              &AppModelQueue::sortKeyChanged, &AppModelQueue::sortReversedChanged})
        QObject::connect(&model.queue(), signal, view, refreshNow);
    defaults.observe(DefaultsKeys::sheetDensity, view, refresh);
    defaults.observe(DefaultsKeys::showsOverlays, view, refresh);
    TextScale::follow(view, defaults, refresh);
    return view;
}
