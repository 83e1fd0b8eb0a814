#pragma once
// A switch read strictly: only a stored (or registered) Boolean counts; anything else, the texts
// "true" and "false" included, reads as the default.

#include "Platform/Defaults/DefaultsStore.h"

namespace Preferences {

inline bool strictBool(const DefaultsStore& store, const QString& key, bool defaultValue)
{
    const QVariant value = store.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : defaultValue;
}

}
