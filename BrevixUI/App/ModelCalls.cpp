#include "BrevixUI/App/ModelCalls.h"

#include "BrevixUI/AppModel/AppModel.h"

#include <algorithm>

namespace ModelCalls {

void savePreset(AppModel& model, const std::optional<QString>& id, const QString& name,
                const CompressionSettings& settings)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    QList<CustomPreset> presets = model.customPresets();
    const auto found = id ? std::find_if(presets.begin(), presets.end(),
                                         [&id](const CustomPreset& preset) { return preset.id == *id; })
                          : presets.end();
    if (found != presets.end()) {
        found->name = trimmed;
        found->settings = settings;
    } else {
        presets.append(CustomPreset{CustomPreset::freshID(), trimmed, settings, CustomPreset::currentAppVersion()});
    }
    model.setCustomPresets(presets);
    model.presetStore()->save(presets);
}

void leaveCompare(AppModel& model)
{
    model.setPreviewComparing(false);
    model.setPreviewZoom(PreviewZoom());
    model.setPreviewSegment(ViewSegment::split);
}

void loadViewPreferences(AppModel& model, const std::shared_ptr<DefaultsStore>& store)
{
    model.setViewPreferences(store);
}

}
