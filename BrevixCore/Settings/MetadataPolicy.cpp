/*
 * Stores the metadata flags as JSON and translates between them and the named choices. policy
 * holds the mapping, and metadataKeep inverts it by searching, so the two directions cannot drift
 * apart.
 */
#include "BrevixCore/Settings/MetadataPolicy.h"

#include "BrevixCore/Json/JsonReader.h"

nlohmann::json MetadataPolicy::toJson() const
{
    return {{"copyright", copyright}, {"camera", camera}, {"location", location}};
}

std::optional<MetadataPolicy> MetadataPolicy::fromJson(const nlohmann::json& value)
{
    MetadataPolicy policy;
    JsonReader in(value);
    in.read("copyright", policy.copyright).read("camera", policy.camera).read("location", policy.location);
    if (!in.ok())
        return std::nullopt;
    return policy;
}

QString label(MetadataKeep keep)
{
    switch (keep) {
    case MetadataKeep::nothing: return QStringLiteral("Nothing");
    case MetadataKeep::copyrightOnly: return QStringLiteral("Copyright only");
    case MetadataKeep::allButLocation: return QStringLiteral("All but location");
    case MetadataKeep::everything: return QStringLiteral("Everything");
    }
    return {};
}

MetadataPolicy policy(MetadataKeep keep)
{
    switch (keep) {
    case MetadataKeep::nothing: return {false, false, false};
    case MetadataKeep::copyrightOnly: return {true, false, false};
    case MetadataKeep::allButLocation: return {true, true, false};
    case MetadataKeep::everything: return {true, true, true};
    }
    return {};
}

std::optional<MetadataKeep> metadataKeep(const MetadataPolicy& wanted)
{
    // Each choice has a different set of flags, so at most one matches and the search order does
    // not affect the result.
    for (MetadataKeep keep : allCases<MetadataKeep>()) {
        if (policy(keep) == wanted)
            return keep;
    }
    return std::nullopt;
}
