/*
 * Builds an unparented QMenu from the entries, in their order, and leaves ownership with the
 * caller.
 */
#include "BrevixUI/Rail/PresetMenus.h"

#include "BrevixUI/Look/MenuHeading.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"

#include <QMenu>

namespace PresetMenus {

QMenu* make(const QList<PresetMenuEntry>& entries, const std::optional<QString>& checkedID,
            std::function<void(const std::optional<QString>&)> onChoose)
{
    auto* menu = new QMenu;
    for (const PresetMenuEntry& entry : entries) {
        switch (entry.kind) {
        case PresetMenuEntry::Kind::separator:
            menu->addSeparator();
            break;
        case PresetMenuEntry::Kind::heading:
            MenuHeading::add(*menu, MenuEntryText::forMenu(entry.text, *menu));
            break;
        case PresetMenuEntry::Kind::item: {
            QAction* action = menu->addAction(MenuEntryText::forMenu(entry.text, *menu));
            action->setCheckable(true);
            // Both sides are optional, so an item without an id is ticked when checkedID is empty
            // too.
            action->setChecked(entry.id == checkedID);
            // The id and onChoose are copied into the handler because the menu can outlive this
            // call's arguments.
            const std::optional<QString> id = entry.id;
            QObject::connect(action, &QAction::triggered, menu, [onChoose, id] { onChoose(id); });
            break;
        }
        }
    }
    return menu;
}

}
