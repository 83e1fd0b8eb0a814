/*
 * Makes, stores and reads back user presets, and checks a new one against the existing list. The
 * JSON reader fills a default preset, so absent optional keys keep their defaults.
 */
#include "BrevixCore/Presets/CustomPreset.h"

#include "BrevixCore/Json/JsonReader.h"

#include "Platform/Bundle/AppIdentity.h"

#include <QUuid>

QString CustomPreset::freshID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString CustomPreset::currentAppVersion()
{
    const QString version = AppIdentity::version();
    return version.isEmpty() ? QStringLiteral("0.0.0") : version;
}

nlohmann::json CustomPreset::toJson() const
{
    return {
        {"id", ::toJson(id)},
        {"name", ::toJson(name)},
        {"settings", settings.toJson()},
        {"createdAtAppVersion", ::toJson(createdAtAppVersion)},
    };
}

std::optional<CustomPreset> CustomPreset::fromJson(const nlohmann::json& value)
{
    CustomPreset preset;
    JsonReader in(value);
    if (in.ok() && !in.has("name"))
        return std::nullopt;
    in.read("name", preset.name).read("settings", preset.settings);
    in.read("id", preset.id).read("createdAtAppVersion", preset.createdAtAppVersion);
    if (!in.ok())
        return std::nullopt;
    // Made only after the read succeeded. The new id is random, so reading the same id-less record
    // twice gives two different ids.
    if (!in.has("id"))
        preset.id = freshID();
    return preset;
}

namespace CustomPresets {

std::variant<QList<CustomPreset>, Problem> add(const CustomPreset& candidate, const QList<CustomPreset>& presets)
{
    const QString name = candidate.name.trimmed();
    if (name.isEmpty())
        return Problem::emptyName();
    for (const CustomPreset& preset : presets) {
        // Only the candidate's name is trimmed: " web " is compared as "web" and clashes with a
        // stored "Web".
        if (preset.name.compare(name, Qt::CaseInsensitive) == 0)
            return Problem::duplicateName(name);
    }
    QList<CustomPreset> result = presets;
    // The candidate keeps its id and settings, but its own version is replaced by the running one.
    result.append(CustomPreset{candidate.id, name, candidate.settings, CustomPreset::currentAppVersion()});
    return result;
}

}
