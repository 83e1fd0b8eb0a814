// The main window's deck, fed from the app model and the window's preferences: the layout and
// the two size preferences, select mode, the read-out (nothing, the zoom of an open picture,
// the matches of a search or filter, or the images and their bytes), the zoom commands, the two
// overlay preferences, and the model's one-line notice as the receipt. Main thread.
#pragma once

#include "BrevixUI/Deck/DeckPlan.h"

#include <functional>

class AppModel;
class DefaultsStore;
class QWidget;

namespace DeckBinding {

// The read-out the window gives the deck, first that holds: an empty batch shows nothing; an open
// picture its zoom ("Fit" or a whole per cent); a search or filter its matches; else the count and
// the original bytes in play.
DeckReadout readout(const AppModel& model);
// Every input the window gives the deck now.
DeckInputs inputs(const AppModel& model, const DefaultsStore& store);
// The zoom commands on the model's preview zoom.
void zoom(AppModel& model, DeckZoom command);
// Select/Done: flips select mode; leaving it clears the selection.
void toggleSelect(AppModel& model);

}

// `startRenaming` opens the list's rename bar (the selection bar's Rename, list layout only).
QWidget* makeDeckView(AppModel& model, DefaultsStore& store, QWidget* parent,
                      std::function<void()> startRenaming = {});
