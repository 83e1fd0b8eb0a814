// A preset menu's entries as a QMenu: headings disabled, the entry with the checked id ticked,
// each item reporting its id (none for "Custom") when chosen.
#pragma once

#include "BrevixUI/Rail/PresetSectionPlan.h"

#include <functional>

class QMenu;

namespace PresetMenus {

QMenu* make(const QList<PresetMenuEntry>& entries, const std::optional<QString>& checkedID,
            std::function<void(const std::optional<QString>&)> onChoose);

}
