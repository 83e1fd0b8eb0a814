/*
 * Both switches are on unless their key holds a real Boolean false; a stored text "false" leaves
 * them on.
 */
#include "BrevixUI/Preferences/HapticPrefs.h"
#include "BrevixUI/Preferences/HoverLabelPrefs.h"
#include "BrevixUI/Preferences/StrictBool.h"

bool HapticPrefs::isEnabled(const DefaultsStore& store)
{
    return Preferences::strictBool(store, key, true);
}

bool HoverLabelPrefs::isEnabled(const DefaultsStore& store)
{
    return Preferences::strictBool(store, key, true);
}
