/*
 * Takes built-in titles from the preset itself and flattens the names of custom ones.
 */
#include "BrevixUI/SettingsRail/PresetTitles.h"

#include "BrevixUI/SettingsRail/MenuEntryText.h"

namespace PresetTitles {

QString of(const Preset& preset)
{
    return preset.menuTitle();
}

QString of(const CustomPreset& preset)
{
    return MenuEntryText::oneLine(preset.name);
}

}
