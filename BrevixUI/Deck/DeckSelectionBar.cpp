/*
 * Derives the bar's numbers from the model and keeps one bar widget in the deck in step with them.
 * The model's signals, the search and the stored layout all lead to the same refresh, which reads
 * everything afresh and then removes the bar, gives it new numbers or builds another. The object
 * that does this is a child of the deck, so it and its connections end with the deck.
 */
#include "BrevixUI/Deck/DeckSelectionBar.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/Deck/DeckMotion.h"
#include "BrevixUI/Deck/DeckView.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPointer>

std::optional<DeckSelectionBarValues> DeckSelectionBar::values(const AppModel& model, MainWindowLayout layout)
{
    const QList<BatchItem> selected = model.selecting().selectedItems();
    // A cropping ID counts only while the model still finds its picture.
    const bool cropping = model.croppingItemID() && model.item(*model.croppingItemID());
    if (selected.isEmpty() || cropping || model.preview().previewItem())
        return std::nullopt;
    DeckSelectionBarValues shown;
    shown.count = selected.size();
    shown.savableCount = model.selectedReadyCount();
    const QSet<int> visible = model.selecting().visibleIDs();
    QSet<int> ticked;
    for (const BatchItem& item : selected)
        ticked.insert(item.id);
    // Ticked pictures outside the visible ones do not matter: ticked {1, 2, 3} with visible {1, 2}
    // is all selected. An empty visible set is ruled out first, since every set contains the empty
    // one.
    shown.isAllSelected = !visible.isEmpty() && ticked.contains(visible);
    shown.offersRename = layout == MainWindowLayout::list;
    return shown;
}

// The callbacks hold the model by reference, so it must outlive them. Each reads the selection
// when it is clicked, not when the bar was built.
SelectionBarActions DeckSelectionBar::actions(AppModel& model, MainWindowLayout layout,
                                              std::function<void()> startRenaming)
{
    SelectionBarActions actions;
    actions.onSelectAll = [&model] { model.selecting().selectAllVisible(); };
    if (layout == MainWindowLayout::list)
        actions.onRename = std::move(startRenaming);
    actions.onSave = [&model] { model.saving().saveSelected(model.selecting().scopeIDs()); };
    actions.onRemove = [&model] { model.pictures().removeSelected(); };
    actions.onReveal = [&model] { model.saving().revealInFinder(model.selecting().selectedItems()); };
    actions.onDeselect = [&model] { model.selecting().clearSelection(); };
    return actions;
}

namespace {

// The bar as the deck holds it: made again only when Rename comes or goes, else given new numbers.
class Placement : public QObject
{
public:
    Placement(DeckView* deck, AppModel& model, DefaultsStore& store, std::function<void()> startRenaming)
        : QObject(deck), m_deck(deck), m_model(model), m_store(store), m_startRenaming(std::move(startRenaming)),
          m_hadSelection(!model.selection().isEmpty())
    {
    }

    void refresh()
    {
        const MainWindowLayout layout = MainWindowLayouts::fromStored(m_store.stringValue(DefaultsKeys::layout));
        const std::optional<DeckSelectionBarValues> shown = DeckSelectionBar::values(m_model, layout);
        // The bar comes and goes with the selection's motion, or with the chrome's when a
        // picture opened or closed.
        const bool hasSelection = !m_model.selection().isEmpty();
        // Compared before m_hadSelection is overwritten below. The constructor seeds that field
        // from the model, so the first refresh reports no selection change.
        const std::optional<MotionSpec> motion = DeckMotion::selectionBarChange(
            m_model, hasSelection != m_hadSelection, DesignEnvironment::values(m_deck).reduceMotion);
        m_hadSelection = hasSelection;
        if (!shown) {
            if (m_bar) {
                DeckMotion::fadeOut(m_bar, motion);
                m_deck->setActionsView(nullptr);
                // The fade gets the bar while it still exists and the deck lets go of it first.
                // Deleting it also nulls the QPointer, which is how a later refresh knows that a
                // bar arrives.
                delete m_bar;
            }
            m_shown.reset();
            return;
        }
        // The actions are handed over at construction, so a change in whether Rename is offered
        // needs a new bar.
        if (m_bar && m_shown && m_shown->offersRename == shown->offersRename) {
            m_bar->setValues(shown->count, shown->savableCount, shown->isAllSelected);
        } else {
            // Read before the delete, which nulls m_bar: a bar that replaces another does not fade
            // in.
            const bool arrives = !m_bar;
            delete m_bar;
            m_bar = new SelectionBar(shown->count, shown->savableCount, shown->isAllSelected,
                                     DeckSelectionBar::actions(m_model, layout, m_startRenaming), m_store, m_deck);
            SelectionBar* bar = m_bar;
            // The deck measures the unfolded width with the first callback and passes the room it
            // grants to the second.
            m_deck->setActionsView(bar, {[bar] { return bar->fullWidth(); }, [bar](double room) { bar->setRoom(room); }});
            if (arrives)
                DeckMotion::fadeIn(m_bar, motion);
        }
        m_shown = shown;
    }

private:
    DeckView* m_deck;
    AppModel& m_model;
    DefaultsStore& m_store;
    std::function<void()> m_startRenaming;
    QPointer<SelectionBar> m_bar;
    std::optional<DeckSelectionBarValues> m_shown;
    bool m_hadSelection;
};

}

void DeckSelectionBar::place(DeckView* deck, AppModel& model, DefaultsStore& store,
                             std::function<void()> startRenaming)
{
    auto* placement = new Placement(deck, model, store, std::move(startRenaming));
    auto* refresh = new PlanRefresh(placement, [placement] { placement->refresh(); });
    const auto request = [refresh] { refresh->request(); };
    for (auto changed : {&AppModel::croppingItemIDChanged, &AppModel::previewItemIDChanged})
        QObject::connect(&model, changed, placement, request);
    QObject::connect(&model, &AppModel::selectionChanged, placement, request);
    new SnapshotPace(model, placement, request); // a running batch's snapshots a few times a second
    for (const auto changed : {&AppModelQueue::searchTextChanged, &AppModelQueue::searchFilterChanged})
        QObject::connect(&model.queue(), changed, placement, request);
    store.observe(DefaultsKeys::layout, placement, request);
    // Runs directly, not as a request, so the bar is right when place() returns.
    placement->refresh();
}
