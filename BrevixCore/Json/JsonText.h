#pragma once

// JSON text in and out, without exceptions: stored data comes from preset files, preferences and
// recipe files that may hold anything.

#include <QByteArray>
#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

// The value of the text, or none when it is not JSON (including numbers too large for a double).
std::optional<nlohmann::json> parseJsonText(QByteArrayView text);

enum class JsonLayout { compact, pretty };

// Keys come out sorted (the objects keep them in order). Text that is not valid UTF-8 is
// replaced rather than failing the write.
QByteArray jsonText(const nlohmann::json& value, JsonLayout layout = JsonLayout::compact);
