// Presets in the model: applying a built-in or a user preset, keeping which one is selected and
// which was applied last, updating, adding, saving and deleting user presets (and the watch
// folders that use one), and preset files in and out. Nothing here files an undo step.

#include "BrevixUI/AppModel/AppModelPresets.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSettings.h"

#include "BrevixUI/AppModel/ModelDialogs.h"
#include "BrevixUI/AppModel/PresetFileRequests.h"
#include "BrevixUI/AppModel/PresetInForce.h"
#include "BrevixUI/Preferences/WatchFoldersList.h"

#include "BrevixCore/Presets/PresetFile.h"
#include "Platform/Threads/ThenOn.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// What an error with no words of its own says after "That preset couldn’t be added. ".
const QString genericFailure = QStringLiteral("The operation couldn’t be completed.");

// Gives a copy of the first preset with this id, so the result stays good when the caller replaces
// the list. No id, or an id the list doesn't hold, such as that of a deleted preset, gives none.
std::optional<CustomPreset> presetWithID(const QList<CustomPreset>& presets, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const CustomPreset& preset : presets) {
        if (preset.id == *id)
            return preset;
    }
    return std::nullopt;
}

}

// A built-in preset works out its settings from the current ones, where applyCustomPreset hands
// over a complete set.
void AppModelPresets::applyPreset(const Preset& preset)
{
    MainThread::require("AppModelPresets::applyPreset");
    model().editSettings([&preset](CompressionSettings& settings) { settings = preset.appliedTo(settings); });
    setLastAppliedPresetID(preset.id);
    // Reads the settings back after the edit. Taken earlier, the baseline would be that of the
    // settings the preset has just replaced.
    model().settingsEditing().setQualityBaselineSettings(model().settings());
}

void AppModelPresets::applyCustomPreset(const CustomPreset& preset)
{
    MainThread::require("AppModelPresets::applyCustomPreset");
    model().applySettings(preset.settings);
    setLastAppliedPresetID(preset.id);
    model().settingsEditing().setQualityBaselineSettings(model().settings());
}

// The selected preset is worked out from the batch settings and the user presets, not remembered
// from a click. It has to run again whenever either changes; setCustomPresets sees to that for the
// list.
void AppModelPresets::nameThePresetInForce()
{
    MainThread::require("AppModelPresets::nameThePresetInForce");
    setSelectedPresetID(PresetInForce::id(model().settings(), m_customPresets));
}

// The user preset the batch settings started from and have since left. There is none while some
// preset is selected, or when the last applied id isn't among the user presets, because it was
// deleted or never was one of them.
std::optional<CustomPreset> AppModelPresets::modifiedCustomPreset() const
{
    MainThread::require("AppModelPresets::modifiedCustomPreset");
    if (m_selectedPresetID)
        return std::nullopt;
    const std::optional<CustomPreset> preset = presetWithID(m_customPresets, m_lastAppliedPresetID);
    // The selected id is stored and not worked out here, so the settings are compared as well: a
    // preset that equals them has nothing to update.
    if (!preset || preset->settings == model().settings())
        return std::nullopt;
    return preset;
}

// Writes the batch settings into the user preset they departed from. That preset then matches
// them, and publishing the list works out the selection anew.
void AppModelPresets::updatePreset()
{
    MainThread::require("AppModelPresets::updatePreset");
    const std::optional<CustomPreset> modified = modifiedCustomPreset();
    if (!modified)
        return;
    QList<CustomPreset> presets = m_customPresets;
    // modifiedCustomPreset returned a copy, so the entry to change is looked up again by id in the
    // list about to be published.
    const auto entry = std::find_if(presets.begin(), presets.end(),
                                    [&modified](const CustomPreset& preset) { return preset.id == modified->id; });
    if (entry == presets.end())
        return;
    entry->settings = model().settings();
    setCustomPresets(presets);
    m_presetStore->save(m_customPresets);
    model().settingsEditing().setQualityBaselineSettings(model().settings());
}

// Returns the problem when the preset can't be added, and then the list, the store and the last
// applied id are all as before. The batch settings themselves don't change, so the new preset only
// has to be noted as the last applied one.
std::optional<CustomPresets::Problem> AppModelPresets::newPresetFromSettings(const QString& name)
{
    MainThread::require("AppModelPresets::newPresetFromSettings");
    const CustomPreset candidate{CustomPreset::freshID(), name, model().settings(), CustomPreset::currentAppVersion()};
    auto added = CustomPresets::add(candidate, m_customPresets);
    if (const auto* problem = std::get_if<CustomPresets::Problem>(&added))
        return *problem;
    setCustomPresets(std::get<QList<CustomPreset>>(std::move(added)));
    m_presetStore->save(m_customPresets);
    setLastAppliedPresetID(candidate.id);
    model().settingsEditing().setQualityBaselineSettings(model().settings());
    return std::nullopt;
}

// Changes the preset with this id, or appends a new one when there is no id or the list no longer
// holds it. A name of nothing but spaces changes nothing. Saving doesn't apply the preset: the
// batch settings and the last applied id stay.
void AppModelPresets::savePreset(const std::optional<QString>& id, const QString& name,
                                 const CompressionSettings& settings)
{
    MainThread::require("AppModelPresets::savePreset");
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    // Both ways of having no entry end at the list's size. With three presets, an unknown id gives
    // end minus begin, 3, and a missing id gives size, 3; neither is below 3, so the preset is
    // appended.
    const auto index = id ? std::find_if(m_customPresets.cbegin(), m_customPresets.cend(),
                                         [&id](const CustomPreset& preset) { return preset.id == *id; })
                                - m_customPresets.cbegin()
                          : m_customPresets.size();
    if (index < m_customPresets.size()) {
        // Two changes, as the editor makes them: the name, then the settings.
        QList<CustomPreset> presets = m_customPresets;
        presets[index].name = trimmed;
        setCustomPresets(presets);
        // The setter holds a list that shares its data with this one. Writing through the index
        // detaches this copy first, so the list already published keeps the old settings until the
        // second call.
        presets[index].settings = settings;
        setCustomPresets(presets);
    } else {
        QList<CustomPreset> presets = m_customPresets;
        presets.append(CustomPreset{CustomPreset::freshID(), trimmed, settings, CustomPreset::currentAppVersion()});
        setCustomPresets(presets);
    }
    m_presetStore->save(m_customPresets);
}

// A folder holds settings and no preset id, so use is judged by equal settings. Two presets with
// the same settings therefore report the same folders. The store is read afresh on each call, and
// folders it refused are not counted.
QList<WatchFolder> AppModelPresets::watchFolders(const CustomPreset& preset) const
{
    MainThread::require("AppModelPresets::watchFolders");
    QList<WatchFolder> using_;
    for (const WatchFolder& folder : model().watchStore()->load().folders) {
        if (folder.settings == preset.settings)
            using_.append(folder);
    }
    return using_;
}

// The count picks the wording: 0 gives only the last sentence, 1 begins “1 watch folder uses”, and
// 3 begins “3 watch folders use”.
QString AppModelPresets::watchFolderWarning(const QString& name, int count)
{
    if (count < 1)
        return QStringLiteral("This can’t be undone.");
    const QString lead = count == 1 ? QStringLiteral("1 watch folder uses")
                                    : QString::number(count) + QStringLiteral(" watch folders use");
    return lead + QStringLiteral(" these settings. They keep working as they are, but their Compress with ")
         + QStringLiteral("menu will say Custom instead of “") + name
         + QStringLiteral("”. You can switch them to another ") + QStringLiteral("preset instead. This can’t be undone.");
}

void AppModelPresets::deletePreset(const QString& id, const std::optional<QString>& replacementID)
{
    MainThread::require("AppModelPresets::deletePreset");
    QList<CustomPreset> remaining = m_customPresets;
    remaining.removeIf([&id](const CustomPreset& preset) { return preset.id == id; });

    // Looked up in the member list, which still holds the preset; its settings are needed below to
    // recognise the folders that use it.
    const std::optional<CustomPreset> deleted = presetWithID(m_customPresets, id);
    if (replacementID && deleted) {
        // The replacement is sought among the remaining presets, so the one being deleted can't be
        // found there. Without a replacement the folders are left alone and keep their own
        // settings.
        if (const std::optional<CompressionSettings> replacement = WatchFoldersList::settings(*replacementID, remaining)) {
            WatchFolderStore::Loaded loaded = model().watchStore()->load();
            bool changed = false;
            for (WatchFolder& folder : loaded.folders) {
                if (folder.settings == deleted->settings) {
                    folder.settings = *replacement;
                    changed = true;
                }
            }
            // The list is stored whole: refused folders follow unchanged, so nothing stored is lost.
            if (changed) {
                QList<WatchFolder> all = loaded.folders;
                for (const WatchFolderStore::Refusal& refusal : std::as_const(loaded.refused))
                    all.append(refusal.folder);
                model().watchStore()->save(all);
            }
        }
    }

    setCustomPresets(remaining);
    m_presetStore->save(m_customPresets);
}

// The selected id wins over the last applied one. When it isn't that of a user preset the result
// is none, with no falling back to the last applied.
std::optional<CustomPreset> AppModelPresets::lastAppliedCustomPreset() const
{
    MainThread::require("AppModelPresets::lastAppliedCustomPreset");
    return presetWithID(m_customPresets, m_selectedPresetID ? m_selectedPresetID : m_lastAppliedPresetID);
}

// The file is read on the pool's thread and added back on this object's, where the preset list may
// be touched. The future carries the words to show the user, or none on success.
QFuture<std::optional<QString>> AppModelPresets::importPreset(const QString& path)
{
    MainThread::require("AppModelPresets::importPreset");
    // One thread, so that several files dropped together are read one at a time, in the order they
    // were asked for. It must be set before the first read is started.
    m_presetReading.setMaxThreadCount(1);
    return ThenOn::then(QtConcurrent::run(&m_presetReading, [path] { return PresetFile::read(path); }), this,
                        [this](const std::variant<CustomPreset, PresetFile::Problem>& read) { return addImportedPreset(read); });
}

std::optional<QString> AppModelPresets::addImportedPreset(const std::variant<CustomPreset, PresetFile::Problem>& read)
{
    MainThread::require("AppModelPresets::addImportedPreset");
    if (const auto* problem = std::get_if<PresetFile::Problem>(&read))
        return QStringLiteral("That isn’t a preset this app can read. ") + PresetFile::text(*problem);
    const CustomPreset& file = std::get<CustomPreset>(read);
    // The file's own id and version are not kept: an imported preset is a new one of this
    // application, and a file imported twice must not give two presets one id.
    const CustomPreset candidate{CustomPreset::freshID(), file.name, file.settings, CustomPreset::currentAppVersion()};
    auto added = CustomPresets::add(candidate, m_customPresets);
    if (const auto* problem = std::get_if<CustomPresets::Problem>(&added)) {
        // Only a name already taken gets its own advice; any other problem gets the general
        // sentence.
        if (problem->kind == CustomPresets::Problem::Kind::duplicateName)
            return QStringLiteral("You already have a preset called “") + problem->name
                 + QStringLiteral("”. Rename one of them first.");
        return QStringLiteral("That preset couldn’t be added. ") + genericFailure;
    }
    setCustomPresets(std::get<QList<CustomPreset>>(std::move(added)));
    m_presetStore->save(m_customPresets);
    // Relies on the new preset being the last in the list. The reference points into the member
    // list, and applyCustomPreset reads the id after changing the settings, so nothing run in
    // between may replace that list.
    applyCustomPreset(m_customPresets.last());
    return std::nullopt;
}

// Shared by dropped preset files and the open panel. The dialogs are looked for when the result
// arrives; without them the message is dropped.
void AppModel::warnWhenImportFails(QFuture<std::optional<QString>> import)
{
    ThenOn::then(import, this, [this](const std::optional<QString>& problem) {
        if (problem && m_services.dialogs)
            m_services.dialogs->warn(*problem);
    });
}

void AppModelPresets::importPresetFile()
{
    MainThread::require("AppModelPresets::importPresetFile");
    if (!model().m_services.dialogs)
        return;
    const std::optional<QString> path = model().m_services.dialogs->chooseFileToOpen(PresetFileRequests::open());
    if (!path)
        return;
    model().warnWhenImportFails(importPreset(*path));
}

QString AppModelPresets::exportFileName(const CustomPreset& preset)
{
    return PresetFile::suggestedFileName(preset.name);
}

// Writes the preset as stored: changes made to the batch settings since it was applied are not in
// the file until updatePreset has run.
void AppModelPresets::exportPreset()
{
    MainThread::require("AppModelPresets::exportPreset");
    const std::optional<CustomPreset> preset = lastAppliedCustomPreset();
    if (!preset || !model().m_services.dialogs)
        return;
    const std::optional<ModelDialogs::SaveFileChoice> choice =
        model().m_services.dialogs->chooseFileToSave(PresetFileRequests::save(*preset));
    if (!choice)
        return;
    // Whole or not at all; a file is replaced only when the user agreed to it in the panel.
    if (const std::optional<PlatformError> error = PresetFileRequests::write(*preset, *choice))
        model().m_services.dialogs->warn(QStringLiteral("Couldn’t write that file. ") + error->text);
}

// ---- Stored properties ----

void AppModelPresets::setSelectedPresetID(std::optional<QString> value)
{
    assign(m_selectedPresetID, std::move(value), &AppModelPresets::selectedPresetIDChanged);
}

// Changes the list in memory and tells observers, but stores nothing; the callers save afterwards,
// which lets savePreset publish twice and write once.
void AppModelPresets::setCustomPresets(QList<CustomPreset> value)
{
    assign(m_customPresets, std::move(value), &AppModelPresets::customPresetsChanged);
    // A preset saved, updated, added or deleted may be, or no longer be, the batch settings.
    nameThePresetInForce();
}

void AppModelPresets::setLastAppliedPresetID(std::optional<QString> value)
{
    // Not cleared when the settings move away from the preset, since modifiedCustomPreset needs it
    // to tell which one was changed.
    assign(m_lastAppliedPresetID, std::move(value), &AppModelPresets::lastAppliedPresetIDChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelPresets.cpp"
