#pragma once

// JSON text in and out, without exceptions: stored data comes from preset files, preferences and
// recipe files that may hold anything.

#include <QByteArray>
#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

// What a text may cost to read. Every record this program stores is a few levels deep and a few
// hundred values long (a logo is one string); the bounds are far above that and far below what
// would make a hostile file take the memory or the time of the machine. Memory and time stay
// proportional to the text, and a text past a bound is refused as soon as the bound is reached.
struct JsonBounds
{
    int maximumDepth = 64;           // arrays and objects inside one another
    qint64 maximumValues = 1000000;  // values of every kind, containers and keys included
};

// The value of the text, or none when it is not JSON (including numbers too large for a double)
// or goes past the bounds.
std::optional<nlohmann::json> parseJsonText(QByteArrayView text, JsonBounds bounds = {});

enum class JsonLayout { compact, pretty };

// Keys come out sorted (the objects keep them in order). Text that is not valid UTF-8 is
// replaced rather than failing the write.
QByteArray jsonText(const nlohmann::json& value, JsonLayout layout = JsonLayout::compact);
