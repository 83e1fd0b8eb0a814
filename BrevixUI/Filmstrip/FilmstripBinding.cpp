/*
 * Connects the filmstrip to the app model in both directions. The strip's actions call into the
 * model and the Stage functions, while the model's signals go through a SnapshotPace to a
 * PlanRefresh, which hands the strip its items, the picture in view and the visible changes again.
 * The strip therefore gets its list only from here and never has to read the model itself.
 */
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/QueueRow/PictureMenu.h"
#include "BrevixUI/Stage/StageActions.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

#include <QMenu>

namespace {

// The picture in view: the one being cropped, else the one previewed.
std::optional<int> pictureInView(const AppModel& model)
{
    // The id alone is not enough: if its item is no longer in the model, the previewed picture is
    // used instead.
    if (model.croppingItemID() && model.item(*model.croppingItemID()))
        return model.croppingItemID();
    if (const std::optional<BatchItem> previewed = model.preview().previewItem())
        return previewed->id;
    return std::nullopt;
}

}

// The actions and the refresh keep references to the model, so it must outlive the returned strip.
QWidget* makeFilmstripView(AppModel& model, DefaultsStore& store, ThumbnailCache& thumbnails, QWidget* parent)
{
    FilmstripView::Actions actions;
    actions.cropBox = [&model](const BatchItem& item) -> std::optional<QSize> {
        if (const std::optional<PixelBox> box = Stage::cropBox(model, item))
            return QSize(box->width, box->height);
        return std::nullopt;
    };
    actions.onOpen = [&model](const BatchItem& item) { Stage::open(model, item); };
    actions.onStep = [&model](int by) { Stage::step(model, by); };
    // Both states have to be cleared, since pictureInView() reads either one; closing only the
    // preview would leave a cropped picture in view.
    actions.onShowAll = [&model] {
        model.preview().closePreview();
        model.setCroppingItemID(std::nullopt);
    };
    actions.onRemove = [&model](const BatchItem& item) { model.pictures().removeItem(item.id); };
    actions.menu = [&model](const BatchItem& item, QPoint at) {
        QMenu menu;
        pictureMenu(model, item).addTo(menu);
        // An item with nothing to offer opens no empty popup. Otherwise exec() blocks until the
        // menu closes, which is why the menu can live on the stack.
        if (!menu.isEmpty())
            menu.exec(at);
    };
    actions.isTicked = [&model](const BatchItem& item) { return Stage::isTicked(model, item); };
    actions.onModifiedPick = [&model](const BatchItem& item, bool extend) {
        Stage::pickInSelectMode(model, item, extend);
    };
    auto* strip = new FilmstripView(thumbnails, store, std::move(actions), parent);
    // Reads the model when it runs, not when it is requested, so the strip gets the state of that
    // moment. It passes the same three values as the first fill at the end; change both together.
    auto* refresh = new PlanRefresh(
            strip, [strip, &model] { strip->setItems(model.queue().visibleItems(), pictureInView(model), model.queue().visibleChanges()); });
    // The strip's pictures are a pass over the whole batch: while a batch runs they follow
    // snapshots at most a few times a second; the user's own changes show at the next turn.
    auto* pace = new SnapshotPace(model, strip, [refresh] { refresh->request(); });
    const auto request = [pace] { pace->now(); };
    // The strip is the context object of these connections, so Qt drops them when it is destroyed
    // and no signal reaches a dead strip.
    for (auto changed : {&AppModel::croppingItemIDChanged, &AppModel::previewItemIDChanged})
        QObject::connect(&model, changed, strip, request);
    QObject::connect(&model, &AppModel::selectionChanged, strip, request);
    // These decide which items are visible and in what order, so a change to any of them needs a
    // new list.
    for (const auto changed : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged,
                               &AppModelQueue::sortKeyChanged, &AppModelQueue::sortReversedChanged})
        QObject::connect(&model.queue(), changed, strip, request);
    // Filled directly once, so the strip has its pictures on return without waiting for a first
    // signal.
    strip->setItems(model.queue().visibleItems(), pictureInView(model), model.queue().visibleChanges());
    return strip;
}
