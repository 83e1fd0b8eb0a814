// The context menu of one picture, shared by the list rows, the grid and the filmstrip: try again
// (a failed picture), open, before / after, crop, a format and a quality of its own, then save,
// rename, show in the file manager and remove, the last four on every ticked picture when the
// right-clicked one is ticked, else on it alone. The rows are made afresh from the model each time
// the menu opens; every entry acts through the app model, and nothing waits for what it starts.
// An absent rename action has no entry (the grid and the filmstrip rename elsewhere).
#pragma once

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixUI/ShortFileMenu/MenuPlan.h"

#include <array>
#include <functional>

class AppModel;
class QMenu;

struct PictureMenuItems
{
    AppModel* model = nullptr;
    BatchItem item;
    std::function<void()> onRenameOne;    // rename this picture
    std::function<void()> onRenameTicked; // rename the ticked pictures

    // The quality steps the Quality submenu offers, best first.
    static constexpr std::array<double, 4> qualitySteps{0.9, 0.75, 0.6, 0.4};

    // What save, rename, show and remove act on: every ticked picture (in visible order) when
    // this one is ticked, otherwise this one alone.
    QList<BatchItem> targets() const;
    int targetCount() const { return int(targets().size()); }

    // The menu as it stands now, top to bottom.
    QList<MenuRow> rows() const;
    // Adds the rows to `menu`.
    void addTo(QMenu& menu) const;
};

PictureMenuItems pictureMenu(AppModel& model, const BatchItem& item, std::function<void()> onRenameOne = {},
                             std::function<void()> onRenameTicked = {});
