#pragma once
// One row of the saved-watermark library: a watermark kept under a name. The row's mark is always
// linked to the row (its libraryID is the row's id), whatever was stored inside it.

#include "BrevixCore/Watermark/Watermark.h"

#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <optional>

struct SavedWatermark
{
    QUuid id;
    QString name; // unique in the library without regard to letter case
    Watermark mark;
    QString createdAtAppVersion;

    SavedWatermark() = default;
    // Links the mark to the row by setting its libraryID to `id`.
    SavedWatermark(const QUuid& id, const QString& name, const Watermark& mark, const QString& createdAtAppVersion);

    bool operator==(const SavedWatermark&) const = default;

    // All four keys, always.
    nlohmann::json toJson() const;
    // "name" and a readable "mark" are required; a missing id is made anew at every read, a
    // missing version is "0.0.0".
    static std::optional<SavedWatermark> fromJson(const nlohmann::json& value);
};
