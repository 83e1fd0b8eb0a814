/*
 * Turns an orientation into JSON and back, giving no value when a key is missing or cannot be
 * read.
 */
#include "BrevixCore/Pipeline/Orientation.h"

#include "BrevixCore/Json/JsonReader.h"

nlohmann::json Orientation::toJson() const
{
    return nlohmann::json{{"turns", turns}, {"mirrored", mirrored}};
}

std::optional<Orientation> Orientation::fromJson(const nlohmann::json& value)
{
    JsonReader in(value);
    if (!in.has("turns"))
        in.fail("turns", "required");
    if (!in.has("mirrored"))
        in.fail("mirrored", "required");
    // Placeholders until the read succeeds; they are not defaults for absent keys.
    int turns = 0;
    bool mirrored = false;
    in.read("turns", turns).read("mirrored", mirrored);
    if (!in.ok())
        return std::nullopt;
    return Orientation(turns, mirrored);
}
