/*
 * Turns stored preferences into the values a new batch starts from. The text() helper lets only
 * real strings through, and storedCase() builds on it to map a name to an enumeration case or a
 * fallback. startingRecipe() picks a recipe by id and goes through lastRecipe() for "last", which
 * reads back the JSON that setLastRecipe() wrote.
 */
#include "BrevixUI/Preferences/DropPrefs.h"

#include "BrevixCore/Json/JsonText.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixUI/Preferences/StrictBool.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

namespace {

// Only a stored text counts: a number is not read as its digits here.
std::optional<QString> text(const DefaultsStore& store, QLatin1String key)
{
    const QVariant value = store.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

template<StoredEnum E>
E storedCase(const DefaultsStore& store, QLatin1String key, E fallback)
{
    const std::optional<QString> stored = text(store, key);
    // The fallback covers two cases: a key without a text, and a text that names no case. A number
    // stored under "naming" takes the first way and ends as suffix.
    return stored ? fromStoredName<E>(*stored).value_or(fallback) : fallback;
}

bool flag(const DefaultsStore& store, QLatin1String key)
{
    return Preferences::strictBool(store, key, true);
}

} // namespace

namespace DropPrefs {

CompressionSettings startingRecipe(const DefaultsStore& store, const QList<CustomPreset>& customPresets)
{
    const QString id = text(store, DefaultsKeys::startingPreset).value_or(QStringLiteral("web"));
    // Tested before the preset lists, so "last" means the stored recipe even if a user preset had
    // that id.
    if (id == QLatin1String("last"))
        return lastRecipe(store).value_or(CompressionSettings());
    // The first match returns, so a user preset with the id "web" would hide the built-in one.
    for (const CustomPreset& preset : customPresets) {
        if (preset.id == id)
            return preset.settings;
    }
    const std::optional<Preset> builtIn = Preset::withID(id);
    return builtIn ? builtIn->settings() : CompressionSettings();
}

std::optional<CompressionSettings> lastRecipe(const DefaultsStore& store)
{
    const std::optional<QByteArray> data = store.dataValue(DefaultsKeys::lastRecipe);
    if (!data)
        return std::nullopt;
    const std::optional<nlohmann::json> json = parseJsonText(*data);
    // Text such as [1] or 5 parses as JSON but is no object, so it gives none before fromJson() is
    // reached.
    if (!json || !json->is_object())
        return std::nullopt;
    return CompressionSettings::fromJson(*json);
}

void setLastRecipe(DefaultsStore& store, const CompressionSettings& settings)
{
    QByteArray data;
    // The whole text is built before the store is touched, so an exception from either step cannot
    // leave half a recipe behind.
    try {
        data = jsonText(settings.toJson());
    } catch (const std::exception&) {
        return; // the last good recipe stays
    }
    store.setData(DefaultsKeys::lastRecipe, data);
}

bool lookInsideSubfolders(const DefaultsStore& store) { return flag(store, DefaultsKeys::lookInsideSubfolders); }
bool keepFolderStructure(const DefaultsStore& store) { return flag(store, DefaultsKeys::keepFolderStructure); }
bool progressiveJPEG(const DefaultsStore& store) { return flag(store, DefaultsKeys::progressiveJPEG); }
bool reducePNGColours(const DefaultsStore& store) { return flag(store, DefaultsKeys::reducePNGColours); }
bool sharpenAfterResize(const DefaultsStore& store) { return flag(store, DefaultsKeys::sharpenAfterResize); }

NamingRule naming(const DefaultsStore& store)
{
    NamingRule rule;
    rule.style = storedCase(store, DefaultsKeys::naming, NamingRule::Style::suffix);
    // An empty stored suffix is still a text and stays empty; only a missing or non-text value
    // becomes "-web".
    rule.affix = text(store, DefaultsKeys::suffix).value_or(QStringLiteral("-web"));
    // Cleared explicitly, so the result does not depend on what a fresh NamingRule holds in the
    // two fields that are not stored.
    rule.find.clear();
    rule.replacement.clear();
    return rule;
}

void setNaming(DefaultsStore& store, const NamingRule& rule)
{
    store.setString(DefaultsKeys::suffix, rule.affix);
    store.setString(DefaultsKeys::naming, storedNameText(rule.style));
}

ColourHandling colourHandling(const DefaultsStore& store)
{
    return storedCase(store, DefaultsKeys::colourHandling, ColourHandling::keepOriginalProfile);
}

MetadataKeep metadataKeep(const DefaultsStore& store)
{
    return storedCase(store, DefaultsKeys::metadataKeep, MetadataKeep::allButLocation);
}

ChromaSubsampling chromaSubsampling(const DefaultsStore& store)
{
    return storedCase(store, DefaultsKeys::chromaSubsampling, ChromaSubsampling::automatic);
}

} // namespace DropPrefs
