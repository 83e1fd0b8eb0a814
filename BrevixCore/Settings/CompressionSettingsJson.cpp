/*
 * Converts the settings record to JSON and back. Reading starts from the defaults, collects values
 * through one JsonReader whose failure state is checked once, then derives the linked pairs,
 * renews repeated row ids and brings the numbers into bounds. Nothing is returned from a record
 * that failed along the way.
 */
#include "BrevixCore/Settings/CompressionSettings.h"

#include "BrevixCore/Json/JsonReader.h"

#include <QSet>

namespace {

// Tells an absent key from a stored false, which the fallbacks below depend on. A value of the
// wrong type still returns false here; the failure is recorded in the reader and must be caught
// through its ok().
std::optional<bool> readOptionalBool(JsonReader& in, std::string_view key)
{
    if (!in.has(key))
        return std::nullopt;
    bool value = false;
    in.read(key, value);
    return value;
}

// Row ids become parts of file names and keys of per-row crops, so each must be unique.
void renewDuplicateIDs(QList<OutputSpec>& rows)
{
    QSet<QString> seen;
    for (OutputSpec& row : rows) {
        // The first row with an id keeps it and later ones change. It is a loop because a fresh id
        // is also checked against those seen; ids further down the list are compared when their
        // turn comes.
        while (seen.contains(row.id))
            row.id = OutputSpec::freshID();
        seen.insert(row.id);
    }
}

} // namespace

nlohmann::json CompressionSettings::toJson() const
{
    // Made an array explicitly, so that no rows are written as [] and not as null.
    nlohmann::json rows = nlohmann::json::array();
    for (const OutputSpec& row : outputs)
        rows.push_back(row.toJson());
    // Both sides of each linked pair are written, so reading the record back takes them as stored
    // and derives neither.
    nlohmann::json json = {
        {"format", ::toJson(format)},
        {"quality", quality},
        {"maxLongEdge", maxLongEdge},
        {"stripMetadata", m_stripMetadata},
        {"metadata", metadata.toJson()},
        {"colour", ::toJson(colour)},
        {"effort", ::toJson(effort)},
        {"progressiveJPEG", progressiveJPEG},
        {"sharpenAfterResize", sharpenAfterResize},
        {"reducePNGColours", reducePNGColours},
        {"chromaSubsampling", ::toJson(chromaSubsampling)},
        {"naming", naming.toJson()},
        {"keepOriginalName", m_keepOriginalName},
        {"targetBytes", targetBytes},
        {"keepAspectRatio", keepAspectRatio},
        {"resizeWidth", resizeWidth},
        {"resizeHeight", resizeHeight},
        {"appliesShapeToAll", appliesShapeToAll},
        {"outputs", std::move(rows)},
        {"saveInto", ::toJson(saveInto)},
    };
    if (shapeChoice)
        json["shapeChoice"] = ::toJson(*shapeChoice);
    if (cropAnchor)
        json["cropAnchor"] = ::toJson(*cropAnchor);
    if (watermark)
        json["watermark"] = watermark->toJson();
    return json;
}

std::optional<CompressionSettings> CompressionSettings::fromJson(const nlohmann::json& value)
{
    CompressionSettings s;
    JsonReader in(value);
    in.read("format", s.format).read("quality", s.quality).read("maxLongEdge", s.maxLongEdge);
    in.read("targetBytes", s.targetBytes).read("keepAspectRatio", s.keepAspectRatio);
    in.read("resizeWidth", s.resizeWidth).read("resizeHeight", s.resizeHeight);
    in.read("shapeChoice", s.shapeChoice).read("cropAnchor", s.cropAnchor).read("watermark", s.watermark);
    // The older key has the opposite sense, so true there means false here. It is looked at only
    // when the newer key is absent.
    if (const std::optional<bool> applies = readOptionalBool(in, "appliesShapeToAll"))
        s.appliesShapeToAll = *applies;
    else if (const std::optional<bool> eachSeparately = readOptionalBool(in, "cropsEachImageSeparately"))
        s.appliesShapeToAll = !*eachSeparately;
    in.readEntries("outputs", s.outputs, SettingsBounds::maximumOutputRows).read("saveInto", s.saveInto);
    in.read("colour", s.colour).read("effort", s.effort).read("progressiveJPEG", s.progressiveJPEG);
    in.read("sharpenAfterResize", s.sharpenAfterResize).read("reducePNGColours", s.reducePNGColours);
    in.read("chromaSubsampling", s.chromaSubsampling);

    // The linked pairs, each side derived from the other only when absent.
    const std::optional<bool> strip = readOptionalBool(in, "stripMetadata");
    const std::optional<bool> keepName = readOptionalBool(in, "keepOriginalName");
    std::optional<MetadataPolicy> metadata;
    std::optional<NamingRule> naming;
    in.read("metadata", metadata).read("naming", naming);
    // Has to come after the last read and before the derivations, which would otherwise work from
    // placeholder values left by a failed read.
    if (!in.ok())
        return std::nullopt;

    // With neither key present all three flags become true, unlike withLinkedFields(), which then
    // leaves the default policy. Only a stored true for stripMetadata turns them off.
    const bool keepAll = !strip.value_or(false);
    s.metadata = metadata.value_or(MetadataPolicy{keepAll, keepAll, keepAll});
    // Uses the metadata just settled, so the order matters: a policy that keeps nothing, with no
    // strip key, reads as stripping.
    s.m_stripMetadata = strip.value_or(s.metadata.keepsNothing());
    // A missing rule takes its style from keepOriginalName and its affix from the default rule.
    s.naming = naming.value_or(NamingRule{keepName.value_or(false) ? NamingRule::Style::original : NamingRule::Style::suffix,
                                          NamingRule().affix, {}, {}});
    // The other direction: a stored rule of original style without the flag sets the flag to true.
    s.m_keepOriginalName = keepName.value_or(s.naming.style == NamingRule::Style::original);

    renewDuplicateIDs(s.outputs);
    // Numbers out of range are adjusted, not refused, so one odd value does not cost the user the
    // whole record.
    s.quality = SettingsBounds::quality(s.quality);
    s.maxLongEdge = SettingsBounds::longEdge(s.maxLongEdge);
    s.targetBytes = SettingsBounds::targetBytes(s.targetBytes);
    s.resizeWidth = SettingsBounds::boxSide(s.resizeWidth);
    s.resizeHeight = SettingsBounds::boxSide(s.resizeHeight);
    return s;
}
