/*
 * Writes one output row as a JSON object and reads it back, and makes and checks the ids that rows
 * carry. Reading fills a row that starts with the defaults, gives up if the reader met a wrong
 * value, and only then repairs what is left. So a wrong type loses the row, while a bad id or an
 * out-of-range number is replaced.
 */
#include "BrevixCore/Settings/OutputSpec.h"

#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Settings/SettingsBounds.h"

#include <QUuid>

QString OutputSpec::freshID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool OutputSpec::isSafeID(const QString& id)
{
    // The limit counts UTF-8 bytes, not characters: 43 characters of three bytes each make 129 and
    // are refused.
    if (id.isEmpty() || id == QStringLiteral(".") || id == QStringLiteral("..") || id.toUtf8().size() > 128)
        return false;
    return std::none_of(id.cbegin(), id.cend(), [](QChar c) { return c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

nlohmann::json OutputSpec::toJson() const
{
    nlohmann::json json = {
        {"id", ::toJson(id)},
        {"name", ::toJson(name)},
        {"suffix", ::toJson(suffix)},
        {"isOn", isOn},
        {"format", ::toJson(format)},
        {"quality", quality},
        {"maxLongEdge", maxLongEdge},
        {"targetBytes", targetBytes},
        {"keepAspectRatio", keepAspectRatio},
        {"resizeWidth", resizeWidth},
        {"resizeHeight", resizeHeight},
    };
    if (shapeChoice)
        json["shapeChoice"] = ::toJson(*shapeChoice);
    return json;
}

std::optional<OutputSpec> OutputSpec::fromJson(const nlohmann::json& value)
{
    OutputSpec row;
    JsonReader in(value);
    in.read("id", row.id).read("name", row.name).read("suffix", row.suffix).read("isOn", row.isOn);
    in.read("format", row.format).read("quality", row.quality).read("maxLongEdge", row.maxLongEdge);
    in.read("targetBytes", row.targetBytes).read("keepAspectRatio", row.keepAspectRatio);
    in.read("resizeWidth", row.resizeWidth).read("resizeHeight", row.resizeHeight).read("shapeChoice", row.shapeChoice);
    if (!in.ok())
        return std::nullopt;
    // An absent id is still empty here, so it fails the check too. Reading the same record twice
    // then gives two different ids.
    if (!isSafeID(row.id))
        row.id = freshID();
    // For example, a quality of 1.7 becomes 1.0 and a long edge of 9000 becomes 8192.
    row.quality = SettingsBounds::quality(row.quality);
    row.maxLongEdge = SettingsBounds::longEdge(row.maxLongEdge);
    row.targetBytes = SettingsBounds::targetBytes(row.targetBytes);
    row.resizeWidth = SettingsBounds::boxSide(row.resizeWidth);
    row.resizeHeight = SettingsBounds::boxSide(row.resizeHeight);
    return row;
}
