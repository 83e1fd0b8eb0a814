// The context menu of one picture, shared by the list rows, the grid and the filmstrip. The
// builder hands on the two rename actions exactly as given: an absent action has no entry. The
// other entries (retry, open, compare, crop, own settings, save, reveal, remove) join these
// items where the full picture menu is built.
#pragma once

#include "BrevixCore/Batch/BatchItem.h"

#include <functional>

class AppModel;
class QMenu;

struct PictureMenuItems
{
    AppModel* model = nullptr;
    BatchItem item;
    std::function<void()> onRenameOne;    // rename this picture
    std::function<void()> onRenameTicked; // rename the ticked pictures

    // How many pictures the entries act on: every ticked picture when this one is ticked,
    // otherwise this one alone.
    int targetCount() const;
    // Adds the entries to `menu`: "Rename…" for one picture with onRenameOne, "Rename 3 Pictures…"
    // for the ticked ones with onRenameTicked; nothing for an absent action.
    void addTo(QMenu& menu) const;
};

PictureMenuItems pictureMenu(AppModel& model, const BatchItem& item, std::function<void()> onRenameOne = {},
                             std::function<void()> onRenameTicked = {});
