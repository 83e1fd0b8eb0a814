/*
 * Turns the app model and the stored preferences into the deck's inputs, and the deck's actions
 * back into writes on either. Control runs in a circle: an action writes to the model or the
 * store, their signals and observers request a refresh, and the refresh gathers the inputs afresh
 * and hands them to the deck. The actions do not update the deck themselves, so a new input needs
 * both its reading in the gathering step and a signal or key wired to the refresh.
 */
#include "BrevixUI/Deck/DeckBinding.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Deck/DeckMotion.h"
#include "BrevixUI/Deck/DeckReceiptTimer.h"
#include "BrevixUI/Deck/DeckSelectionBar.h"
#include "BrevixUI/Deck/DeckView.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"

namespace {

// A cropping ID counts only while the model finds an item for it, so an ID without an item does
// not take Select away.
bool pictureOpen(const AppModel& model)
{
    const bool cropping = model.croppingItemID() && model.item(*model.croppingItemID());
    return cropping || model.preview().previewItem().has_value();
}

}

DeckReadout DeckBinding::readout(const AppModel& model)
{
    const BatchSnapshot& snapshot = model.snapshot();
    const int count = int(snapshot.items.size());
    if (count == 0)
        return DeckReadout::nothing();
    // The zoom is the split preview's: the crop stage zooms its crop instead and never reads the
    // preview's zoom, so a read-out there would name a zoom nothing shows.
    const bool cropping = model.croppingItemID() && model.item(*model.croppingItemID());
    if (!cropping && model.preview().previewItem())
        return DeckReadout::zoom(model.preview().previewZoom().percentLabel(QStringLiteral("Fit")));
    // Reached while cropping too. A filter other than all is enough without a search: 12 images of
    // which 3 are visible read 3 of 12, and a search that keeps them all still reads 12 of 12.
    if (model.queue().isSearching() || model.queue().searchFilter() != AppModelTypes::SearchFilter::all)
        return DeckReadout::matches(int(model.queue().visibleItems().size()), count);
    return DeckReadout::count(count, snapshot.originalBytesInPlay());
}

DeckInputs DeckBinding::inputs(const AppModel& model, const DefaultsStore& store)
{
    DeckInputs in;
    const int count = int(model.snapshot().items.size());
    in.layout = MainWindowLayouts::fromStored(store.stringValue(DefaultsKeys::layout));
    in.density = ContactSheet::densityFromRaw(store.stringValue(DefaultsKeys::sheetDensity).value_or(QString()));
    in.rowDensity = RowDensities::stored(store);
    in.isSelecting = model.isSelecting();
    // Select is missing in the list, for an empty batch and over an open picture, though
    // isSelecting is passed on as it stands.
    in.hasSelect = in.layout == MainWindowLayout::grid && count > 0 && !pictureOpen(model);
    in.trailing = readout(model);
    in.showsTagsBound = count > 0;
    // For an empty batch the stored overlay flags are not read, and planDeck then plans no overlay
    // button.
    if (in.showsTagsBound) {
        in.showsTags = store.boolValue(DefaultsKeys::showsOverlays);
        in.showsNumber = store.boolValue(DefaultsKeys::showsHeroNumber);
    }
    in.isEmpty = count == 0;
    in.receipt = model.notice();
    in.hasDismiss = true;
    return in;
}

void DeckBinding::zoom(AppModel& model, DeckZoom command)
{
    switch (command) {
    // Starts from the current zoom and replaces only its mode and offset, while actual pixels
    // starts from a fresh PreviewZoom and so puts the other fields back to their defaults.
    case DeckZoom::fit: {
        PreviewZoom zoom = model.preview().previewZoom();
        zoom.mode = PreviewZoom::Mode::fit();
        zoom.offset = QSizeF(0, 0);
        model.preview().setPreviewZoom(zoom);
        return;
    }
    case DeckZoom::actualPixels: {
        PreviewZoom zoom;
        zoom.mode = PreviewZoom::Mode::scale(1);
        model.preview().setPreviewZoom(zoom);
        return;
    }
    case DeckZoom::zoomIn: model.preview().zoomPreviewIn(); return;
    case DeckZoom::zoomOut: model.preview().zoomPreviewOut(); return;
    }
}

void DeckBinding::toggleSelect(AppModel& model)
{
    // Read before the flip, since only the way out of select mode drops the selection.
    const bool wasOn = model.isSelecting();
    model.setIsSelecting(!wasOn);
    if (wasOn)
        model.selecting().clearSelection();
}

// The actions and the refresh hold the model and the store by reference, so both must outlive the
// deck. The signal connections name the deck as their context and end with it.
QWidget* makeDeckView(AppModel& model, DefaultsStore& store, QWidget* parent, std::function<void()> startRenaming)
{
    DeckView::Actions actions;
    actions.setLayout = [&store](MainWindowLayout layout) {
        store.setString(DefaultsKeys::layout, MainWindowLayouts::rawValue(layout));
    };
    actions.setDensity = [&store](ContactSheet::Density density) {
        store.setString(DefaultsKeys::sheetDensity, ContactSheet::rawValue(density));
    };
    actions.setRowDensity = [&store](RowDensity density) {
        store.setString(DefaultsKeys::rowDensity, RowDensities::rawValue(density));
    };
    actions.onSelect = [&model] { DeckBinding::toggleSelect(model); };
    actions.onZoom = [&model](DeckZoom command) { DeckBinding::zoom(model, command); };
    actions.setShowsTags = [&store](bool shows) { store.setBool(DefaultsKeys::showsOverlays, shows); };
    actions.setShowsNumber = [&store](bool shows) { store.setBool(DefaultsKeys::showsHeroNumber, shows); };
    actions.onDismissReceipt = [&model] { model.setNotice(std::nullopt); };
    auto* deck = new DeckView(store, std::move(actions), parent);

    auto* refresh = new PlanRefresh(deck, [deck, &model, &store] { deck->setInputs(DeckBinding::inputs(model, store)); });
    const auto request = [refresh] { refresh->request(); };
    for (auto changed : {&AppModel::noticeChanged, &AppModel::croppingItemIDChanged, &AppModel::previewItemIDChanged})
        QObject::connect(&model, changed, deck, request);
    QObject::connect(&model, &AppModel::isSelectingChanged, deck, request);
    // Its counts follow a running batch's snapshots at the pace of the other batch views.
    new SnapshotPace(model, deck, request);
    for (const auto changed : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged})
        QObject::connect(&model.queue(), changed, deck, request);
    QObject::connect(&model.preview(), &AppModelPreview::previewZoomChanged, deck, request);
    // The same five keys the actions above write. A key left out here would be stored on a click,
    // but the deck would show the old value until something else requested a refresh.
    for (const QLatin1String key : {DefaultsKeys::layout, DefaultsKeys::sheetDensity, DefaultsKeys::rowDensity,
                                    DefaultsKeys::showsOverlays, DefaultsKeys::showsHeroNumber})
        store.observe(key, deck, request);
    // Filled directly, so the deck has its inputs before the selection bar is placed and does not
    // wait for a first change.
    deck->setInputs(DeckBinding::inputs(model, store));

    // The middle: the selection bar; the receipt: announced, then cleared after its wait.
    DeckSelectionBar::place(deck, model, store, std::move(startRenaming));
    new DeckReceiptTimer(model, deck, deck);
    DeckMotion::followReceipt(deck);
    return deck;
}
