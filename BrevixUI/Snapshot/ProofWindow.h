// The main window as the proofs and the design-contract walk build it: the application's regions
// over a model made on sample data, with no file chooser behind the invitation's button. The
// notices keep their stand-ins. Main thread.
#pragma once

#include "BrevixUI/MainWindow/ImageFileChooser.h"
#include "BrevixUI/MainWindow/MainWindowSlots.h"

#include <QSizeF>

#include <memory>

class AppModel;
class DefaultsStore;
class MainWindow;

namespace Snapshotter {

// The size the proofs show the main window at: the size it opens at when no screen is known.
inline constexpr QSizeF proofWindowSize{1281, 960};

// A proof has no file chooser: the button is there and opens nothing.
class NoChooser : public ImageFileChooser
{
public:
    QList<QUrl> chooseImages(QWidget*) override { return {}; }
};

// The regions as the application fills them: the deck (the shared bottom slot with the selection
// bar and the receipt, and the crop bar while a crop is open), the grid and an open picture's
// crop stage in the photo stage under the summary block, the list, the filmstrip on the window's
// thumbnail cache, the work line, the rail and the top strip.
MainWindowSlots windowRegions(AppModel& model, DefaultsStore& store, bool interactive);

// A main window with those regions over `model`, which becomes the window's last child (it goes
// after every view that reads it).
std::unique_ptr<MainWindow> proofWindow(std::unique_ptr<AppModel> model, DefaultsStore& store, bool interactive);

}
