// The selection bar in the deck's middle: shown while pictures are ticked and none is open, with
// the model's counts, and actions that go to the model. Rename is offered only in the list
// layout, where it opens the list's rename bar through the window's `startRenaming`. Main thread.
#pragma once

#include "BrevixUI/AppModel/MainWindowLayout.h"
#include "BrevixUI/SelectionBars/SelectionBar.h"

#include <functional>
#include <optional>

class AppModel;
class DefaultsStore;
class DeckView;

struct DeckSelectionBarValues
{
    qint64 count = 0;
    qint64 savableCount = 0;
    bool isAllSelected = false;
    bool offersRename = false;

    bool operator==(const DeckSelectionBarValues&) const = default;
};

namespace DeckSelectionBar {

// What the bar shows now, or none when it is not shown.
std::optional<DeckSelectionBarValues> values(const AppModel& model, MainWindowLayout layout);
// The bar's actions on the model; onRename only in the list and only with `startRenaming`.
SelectionBarActions actions(AppModel& model, MainWindowLayout layout, std::function<void()> startRenaming);
// Keeps the bar in the deck's middle up to date with the model and the stored layout.
void place(DeckView* deck, AppModel& model, DefaultsStore& store, std::function<void()> startRenaming);

}
