#pragma once

// A preset the user saved: a name, an id and a whole settings record. Saved presets live in the
// preferences ("customPresets") and travel as preset files.

#include "BrevixCore/Settings/CompressionSettings.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <variant>

struct CustomPreset
{
    QString id; // upper-case UUID text for the ones the application makes
    QString name;
    CompressionSettings settings;
    QString createdAtAppVersion = QStringLiteral("0.0.0");

    bool operator==(const CustomPreset&) const = default;

    // A fresh random UUID in its upper-case text form.
    static QString freshID();
    // The running application's short version, or "0.0.0" when it has none.
    static QString currentAppVersion();

    // All four keys, always.
    nlohmann::json toJson() const;
    // Lenient: "name" is required and must be text; a missing id is made anew, a missing version
    // is "0.0.0" and missing settings are the defaults. A wrong type, or settings that cannot be
    // read, fails the preset.
    static std::optional<CustomPreset> fromJson(const nlohmann::json& value);
};

namespace CustomPresets {

// Why a preset could not be added. The interface words these for the user.
struct Problem
{
    enum class Kind { duplicateName, emptyName };

    Kind kind = Kind::emptyName;
    QString name; // for duplicateName: the trimmed name that is already taken

    bool operator==(const Problem&) const = default;

    static Problem duplicateName(const QString& name) { return {Kind::duplicateName, name}; }
    static Problem emptyName() { return {Kind::emptyName, {}}; }
};

// The list with the candidate appended under its trimmed name and the running application's
// version, or the problem that prevents it. A name already present, in any letter case, is taken.
// The store is not touched: the caller saves the list it gets back.
std::variant<QList<CustomPreset>, Problem> add(const CustomPreset& candidate, const QList<CustomPreset>& presets);

}
