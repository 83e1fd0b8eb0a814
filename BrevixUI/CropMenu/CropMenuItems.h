#pragma once
// The "Crop" menu's items while a picture's crop is open, top to bottom: the four moves, Tighter
// and Looser, the two quarter turns, and Reset Crop, with separators between the groups. Each
// item names its keys, when it is enabled and the app model's command it runs; the commands act
// on the model, never on the stage, which shows their effect when the crop comes back.
//
// Keys: Command is Ctrl and Option is Alt, except that the moves take Alt+arrows alone (the
// desktop keeps Ctrl+Alt+arrows for switching workspaces). Tighter also answers Ctrl+Alt+= and
// the keypad's plus, Looser the keypad's minus.
//
// Main thread only.

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class AppModel;
class QMenu;

struct CropMenuItem
{
    QString name; // the action's object name; empty for a separator
    QString title;
    QList<QKeySequence> keys;
    std::function<bool(const AppModel&)> enabled;
    std::function<void(AppModel&)> run;

    bool isSeparator() const { return name.isEmpty(); }
};

namespace CropMenuItems {

QList<CropMenuItem> items();

// Fills the menu with the items' actions (whatever it held is removed) and keeps their enabled
// states following the model, and each command's own effect at once, so that a key stops
// answering as soon as its command can do nothing more.
void fill(QMenu& menu, AppModel& model);

}
