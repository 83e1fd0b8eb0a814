#pragma once
// The main window's answers to its own keys, straight from the app model: Escape ends the
// selection, Return opens the picture under the keyboard cursor, Space toggles Quick Look while
// no picture is open, the arrows move the cursor, and Escape in a text field goes to that field
// alone while a picture is open. Each closure reads the model when the key comes.

#include "BrevixUI/WindowInput/SelectionEscape.h"

class AppModel;

SelectionEscape::Closures mainWindowKeys(AppModel& model);
