/*
 * Reads and writes the drop animation preference by way of the case's stored name.
 */
#include "BrevixUI/Preferences/DropMotion.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

namespace DropMotions {

DropMotion stored(const DefaultsStore& store)
{
    const QVariant value = store.value(DefaultsKeys::dropMotion);
    // Tested first because toString() would turn a number into text as well.
    if (value.typeId() != QMetaType::QString)
        return DropMotion::tiles;
    return fromStoredName(value.toString()).value_or(DropMotion::tiles);
}

void store(DefaultsStore& store, DropMotion motion)
{
    store.setString(DefaultsKeys::dropMotion, storedName(motion));
}

}
