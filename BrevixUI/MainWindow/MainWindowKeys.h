#pragma once
// The main window's answers to its own keys, straight from the app model: Escape closes an open
// crop as its bar's Apply does, else ends the selection (and closes the rename bar when it did;
// over the split preview it is the preview's own), Return starts renaming the one ticked
// picture in the list or else opens the picture under the keyboard cursor, Space toggles Quick
// Look while no picture is open, the arrows move the cursor, and Escape in a text field goes to
// that field alone while a picture is open. While a watermark is edited Escape leaves the editor
// for the batch and no other key is the window's. Each closure reads the model and the window's
// state when the key comes.

#include "BrevixUI/WindowInput/SelectionEscape.h"

#include <functional>

class AppModel;

// The window's own state the keys read and write.
struct MainWindowKeyState
{
    std::function<bool()> inList;
    std::function<bool()> renaming;
    std::function<void(bool)> setRenaming;
    std::function<void()> closeCrop; // the crop bar's Apply
};

SelectionEscape::Closures mainWindowKeys(AppModel& model, MainWindowKeyState state);
