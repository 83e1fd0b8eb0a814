// The preference bracket of the snapshot run: twenty keys that views read (layout, appearance,
// accent, text size, crop overlay ...) are captured and cleared before the first scene, so that
// every machine draws the same proofs, and put back after the last.
//
// The bracket works on a throw-away copy of the user's stored values (userValuesCopy), never on
// the user's preferences file: a run that crashes or is killed midway loses nothing. Main thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

class DefaultsStore;

namespace Snapshotter {

// Each key with the value stored under it, or none when it had none, in the order asked.
using PreferenceCapture = QList<std::pair<QString, std::optional<QVariant>>>;

// The twenty staged keys, in order.
const QStringList& stagedKeys();

PreferenceCapture captureDefaults(const DefaultsStore& store, const QStringList& keys);
// Captures the staged keys, then removes them from `store`.
PreferenceCapture stageDefaults(DefaultsStore& store);
// Stores each captured value again, and removes each key that had none.
void restoreDefaults(DefaultsStore& store, const PreferenceCapture& capture);

// An in-memory store holding what the preferences file at `path` holds (nothing when it is
// missing or unreadable). The file is read once and never written.
std::unique_ptr<DefaultsStore> userValuesCopy(const QString& path);

}
