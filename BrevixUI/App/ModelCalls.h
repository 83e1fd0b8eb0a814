#pragma once
// The app-model operations the shell calls whose home is another area of the model (presets, the
// open picture). Each is written here once, in the form the shell needs, so that the shell has a
// single place to switch to the area's own operation when that area is joined.

#include "BrevixCore/Settings/CompressionSettings.h"

#include <QString>

#include <memory>

#include <optional>

class AppModel;
class DefaultsStore;

namespace ModelCalls {

// The preset editor's Save: the name trimmed (nothing happens when nothing is left); the user
// preset with `id` renamed and given the settings, else a new preset with a fresh id and the
// running version; the list stored. The batch settings and the preset choice stay as they are.
void savePreset(AppModel& model, const std::optional<QString>& id, const QString& name,
                const CompressionSettings& settings);

// Leaves the before/after comparison: comparing off, the preview's zoom and segment reset.
void leaveCompare(AppModel& model);

// Attaches the store the model writes its view preferences to.
void loadViewPreferences(AppModel& model, const std::shared_ptr<DefaultsStore>& store);

}
