/*
 * Reads each preference afresh from the store and checks the stored type before converting,
 * because QVariant would otherwise turn the text "true" or a number into a usable bool. The store
 * pointer must be set before a getter is called.
 */
#include "BrevixCore/Clipboard/ClipboardDefaults.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <cmath>

const QString ClipboardDefaults::Key::watching = DefaultsKeys::clipboardWatching;
const QString ClipboardDefaults::Key::presetID = DefaultsKeys::clipboardPresetID;
const QString ClipboardDefaults::Key::floorBytes = DefaultsKeys::clipboardFloorBytes;

bool ClipboardDefaults::isWatching() const
{
    const QVariant value = defaults->value(Key::watching);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

QString ClipboardDefaults::presetID() const
{
    const QVariant value = defaults->value(Key::presetID);
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("web");
}

qint64 ClipboardDefaults::floorBytes() const
{
    const QVariant value = defaults->value(Key::floorBytes);
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    // The preferences file cannot tell 500000 from 500000.0.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // Below 9.0e15 a double holds every whole number exactly and the cast cannot overflow:
        // 500000.0 gives 500000, while 0.5, NaN and infinity fall through to the default.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9.0e15)
            return qint64(number);
    }
    return defaultFloorBytes;
}

QList<qint64> ClipboardDefaults::floorChoices()
{
    // The default floor comes first, so the list is not sorted by size.
    return { 1000000, 500000, 2000000, 0 };
}
