// The JSON form of preference values in the store's file. JSON has no integers of 64 bits, no
// bytes and no infinities, so those travel as one-key objects: {"$int": "9007199254740993"},
// {"$data": "<base64>"}, {"$double": "inf"}. A dictionary that could be mistaken for one of those
// (a single key beginning with "$") is wrapped as {"$dict": {...}}.
#pragma once

#include <QJsonValue>
#include <QVariant>

#include <optional>

namespace DefaultsJson {

// `value` must be normalized (DefaultsValue::normalized).
QJsonValue encode(const QVariant& value);

// None for null, and for a tagged object whose payload does not read.
std::optional<QVariant> decode(const QJsonValue& json);

}
