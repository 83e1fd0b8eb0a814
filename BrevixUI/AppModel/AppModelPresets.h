#pragma once
// The app model's presets area: the user's presets and their store, which preset is selected and
// which was applied last, applying, updating, adding, saving and deleting presets (and the watch
// folders that use one), and preset files in and out (AppModelPresets.cpp). Reached through
// AppModel::presets().
//
// None of these files an undo step. The user's presets are written to `presetStore` whole after
// every change; watch folders hold copies of settings, so a folder "uses" a preset when its
// settings equal the preset's exactly.

#include "BrevixUI/AppModel/AppModelArea.h"

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Presets/CustomPresetStoring.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Presets/PresetFile.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <variant>

class AppModelPresets final : public AppModelArea
{
    Q_OBJECT
public:
    using AppModelArea::AppModelArea;

    // Applies a built-in preset (Preset::appliedTo: its row over the batch, the fields of the preset
    // table it leaves alone at their defaults) or a user preset (the whole settings); either way
    // the preset becomes the last applied one and the sliders' baseline is reset. The settings
    // reach the engine unless a continuous edit runs.
    void applyPreset(const Preset& preset);
    void applyCustomPreset(const CustomPreset& preset);
    // selectedPresetID becomes the preset the batch settings are (PresetInForce), or none. Run
    // after every change of the settings and of the user's presets, so the rail's name is a
    // function of the settings alone: the same for the same settings, however they came about.
    void nameThePresetInForce();
    // The user preset applied last, when the settings were edited away from it since.
    std::optional<CustomPreset> modifiedCustomPreset() const;
    // Writes the current settings into that preset, which so becomes the one in force.
    void updatePreset();
    // Adds a preset of the current settings under the trimmed name; the problem when refused.
    std::optional<CustomPresets::Problem> newPresetFromSettings(const QString& name);
    // The preset editor's Save: renames and re-sets the user preset with the id, or adds a new one
    // (no id, or an unknown one). A blank name does nothing; names are not checked for duplicates.
    // The batch keeps its settings: the editor works on the preset alone, so a preset in force
    // that was saved with other settings is no longer the batch's, and the rail says "Custom"
    // until the preset is chosen again.
    void savePreset(const std::optional<QString>& id, const QString& name, const CompressionSettings& settings);
    // The accepted watch folders whose settings equal the preset's, in stored order.
    QList<WatchFolder> watchFolders(const CustomPreset& preset) const;
    // The confirmation text for deleting a preset that `count` watch folders use.
    static QString watchFolderWarning(const QString& name, int count);
    // Deletes the user preset with the id. With a replacement preset that exists, the accepted
    // folders that used the deleted one take the replacement's settings; refused folders are kept
    // unchanged after them.
    void deletePreset(const QString& id, const std::optional<QString>& replacementID);
    // The selected user preset, else the one applied last.
    std::optional<CustomPreset> lastAppliedCustomPreset() const;
    // Imports one preset file under a new id and applies it. The file is read and checked on a
    // worker of its own, so a large or hostile file never holds up the window; files given one
    // after another are added in that order. The future gives the text to show in a warning
    // alert when the file could not be imported; it is cancelled when the model goes first.
    QFuture<std::optional<QString>> importPreset(const QString& path);
    // The import's second half, on the main thread: adds and applies what the file held, or the
    // text that says why not.
    std::optional<QString> addImportedPreset(const std::variant<CustomPreset, PresetFile::Problem>& read);
    // The menu commands "Import Preset…" and "Export Preset…" with their panels and alerts.
    void importPresetFile();
    void exportPreset();
    // The file name export suggests: the preset's name made safe for one file name.
    static QString exportFileName(const CustomPreset& preset);

    // Stored properties; the writers tell observers only of a real change.
    const std::optional<QString>& selectedPresetID() const { return use(m_selectedPresetID); }
    const QList<CustomPreset>& customPresets() const { return use(m_customPresets); }
    const std::shared_ptr<CustomPresetStoring>& presetStore() const { return use(m_presetStore); }
    const std::optional<QString>& lastAppliedPresetID() const { return use(m_lastAppliedPresetID); }
    void setSelectedPresetID(std::optional<QString> value);
    void setCustomPresets(QList<CustomPreset> value);
    void setLastAppliedPresetID(std::optional<QString> value);

signals:
    void selectedPresetIDChanged();
    void customPresetsChanged();
    void lastAppliedPresetIDChanged();

private:
    friend class AppModel; // gives the store at construction

    // Reads preset files one at a time, in the order they were given.
    QThreadPool m_presetReading;
    std::optional<QString> m_selectedPresetID;
    QList<CustomPreset> m_customPresets;
    std::shared_ptr<CustomPresetStoring> m_presetStore;
    std::optional<QString> m_lastAppliedPresetID;
};
