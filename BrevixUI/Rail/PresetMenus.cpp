#include "BrevixUI/Rail/PresetMenus.h"

#include <QFontMetrics>
#include <QMenu>

namespace PresetMenus {

namespace {

// A very long preset name would stretch the menu across the screen.
constexpr int widestEntry = 320;

}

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
            menu->addAction(entry.text)->setEnabled(false);
            break;
        case PresetMenuEntry::Kind::item: {
            QAction* action = menu->addAction(QFontMetrics(menu->font()).elidedText(entry.text, Qt::ElideRight, widestEntry));
            action->setCheckable(true);
            action->setChecked(entry.id == checkedID);
            const std::optional<QString> id = entry.id;
            QObject::connect(action, &QAction::triggered, menu, [onChoose, id] { onChoose(id); });
            break;
        }
        }
    }
    return menu;
}

}
