/*
 * Captures, clears and restores a fixed set of preferences in the store it is given, and makes the
 * in-memory copy of the user's values. stageDefaults comes first, and the capture it returns is
 * what restoreDefaults needs later. Staging twice without restoring gives a second capture of the
 * cleared state, so the first one must be kept. An optional carries the difference between a
 * stored value and none through the whole round trip.
 */
#include "BrevixUI/Snapshot/PreferenceBracket.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"

namespace Snapshotter {

const QStringList& stagedKeys()
{
    static const QStringList keys{
        QStringLiteral("layout"),           QStringLiteral("settingsPane"),
        QStringLiteral("naming"),           QStringLiteral("suffix"),
        QStringLiteral("appearance"),       QStringLiteral("accent"),
        QStringLiteral("useSystemAccent"),  QStringLiteral("compressOnDrop"),
        QStringLiteral("imagesAtOnce"),     QStringLiteral("lookInsideSubfolders"),
        QStringLiteral("keepFolderStructure"), QStringLiteral("notifyWhenFinished"),
        QStringLiteral("playSound"),        QStringLiteral("saveLocationMode"),
        QStringLiteral("saveLocationPath"), QStringLiteral("textScalePercent"),
        QStringLiteral("clipboardWatching"), QStringLiteral("clipboardFloorBytes"),
        QStringLiteral("cropOverlay"),      QStringLiteral("recentSaveFolders"),
    };
    return keys;
}

PreferenceCapture captureDefaults(const DefaultsStore& store, const QStringList& keys)
{
    PreferenceCapture capture;
    capture.reserve(keys.size());
    for (const QString& key : keys) {
        // The stored object itself: a registered default is not the user's value.
        std::optional<QVariant> value;
        if (store.hasStoredValue(key))
            value = store.value(key);
        capture.append({key, value});
    }
    return capture;
}

PreferenceCapture stageDefaults(DefaultsStore& store)
{
    // Captured before the loop below, since the removed values cannot be read back from the store
    // afterwards.
    PreferenceCapture capture = captureDefaults(store, stagedKeys());
    for (const QString& key : stagedKeys())
        store.remove(key);
    return capture;
}

void restoreDefaults(DefaultsStore& store, const PreferenceCapture& capture)
{
    // Walks the capture and not the staged keys, so a key that was not captured is left alone. A
    // captured key without a value is removed, which also drops what was stored under it in the
    // meantime.
    for (const auto& [key, value] : capture) {
        if (value)
            store.setValue(key, *value);
        else
            store.remove(key);
    }
}

std::unique_ptr<DefaultsStore> userValuesCopy(const QString& path)
{
    auto copy = std::make_unique<MemoryDefaultsStore>();
    // Only read: a file store that is never changed never writes its file.
    const FileDefaultsStore user(path);
    // The file store goes away when this function returns, so later changes to the copy stay in
    // memory.
    for (const QString& key : user.storedKeys())
        copy->setValue(key, user.value(key));
    return copy;
}

}
