/*
 * Builds library rows and converts them to and from JSON. Reading ends in the same constructor as
 * any other row, so a library link stored inside the mark is replaced by the row's own id.
 */
#include "BrevixCore/Watermark/SavedWatermark.h"

#include "BrevixCore/Json/JsonReader.h"

SavedWatermark::SavedWatermark(const QUuid& id, const QString& name, const Watermark& mark,
                               const QString& createdAtAppVersion)
    : id(id)
    , name(name)
    , mark(mark)
    , createdAtAppVersion(createdAtAppVersion)
{
    // The parameter hides the member of the same name, so this-> is needed to change the stored
    // copy.
    this->mark.libraryID = id;
}

nlohmann::json SavedWatermark::toJson() const
{
    // The leading :: reaches the free toJson for strings, which the member function would
    // otherwise hide.
    return {
        {"id", id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
        {"name", ::toJson(name)},
        {"mark", mark.toJson()},
        {"createdAtAppVersion", ::toJson(createdAtAppVersion)},
    };
}

std::optional<SavedWatermark> SavedWatermark::fromJson(const nlohmann::json& value)
{
    JsonReader in(value);
    if (!in.ok() || !in.has("name") || !in.has("mark"))
        return std::nullopt;
    std::optional<QUuid> id;
    QString name;
    Watermark mark;
    QString version = QStringLiteral("0.0.0");
    in.read("id", id).read("name", name).read("mark", mark).read("createdAtAppVersion", version);
    if (!in.ok())
        return std::nullopt;
    // A row without an id cannot be linked to: it gets a fresh one, and marks find it by design.
    return SavedWatermark(id ? *id : QUuid::createUuid(), name, mark, version);
}
