/*
 * Converts preference values to JSON and back, branching on the type and recursing into the
 * entries of lists and dictionaries. Objects with a single "$" key are the delicate case:
 * encodeMap() wraps them, and decodeObject() tells a tag from a plain dictionary by its unwrapTags
 * flag, so the two must change together.
 */
#include "Platform/Defaults/DefaultsJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace DefaultsJson {

namespace {

// Integers up to 2^53 are exact as JSON numbers in every reader.
constexpr qint64 exactLimit = qint64(1) << 53;

QJsonObject tagged(const char* tag, const QJsonValue& payload)
{
    return QJsonObject{{QLatin1String(tag), payload}};
}

QJsonValue encodeDouble(double number)
{
    if (std::isfinite(number))
        return number;
    return tagged("$double", std::isnan(number) ? QStringLiteral("nan") : number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
}

QJsonValue encodeMap(const QVariantMap& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), encode(it.value()));
    // The dictionary {"$int": "5"} becomes {"$dict": {"$int": "5"}}; without the wrapper it would
    // be read back as the integer 5.
    if (object.size() == 1 && object.begin().key().startsWith(QLatin1Char('$')))
        return tagged("$dict", object);
    return object;
}

std::optional<QVariant> decodeNumber(double number)
{
    // A whole double comes back as an integer: 2.0 is written as 2 and read as qint64 2. A
    // fraction, or a number beyond 2^53, stays a double.
    if (number == std::floor(number) && std::fabs(number) <= double(exactLimit))
        return QVariant(qint64(number));
    return QVariant(number);
}

// Declared ahead because decodeTagged() and decodeObject() call each other.
std::optional<QVariant> decodeObject(const QJsonObject& object, bool unwrapTags);

std::optional<QVariant> decodeTagged(const QString& tag, const QJsonValue& payload)
{
    const QString text = payload.toString();
    if (tag == QLatin1String("$int") && payload.isString()) {
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
    }
    if (tag == QLatin1String("$data") && payload.isString()) {
        // One stray character makes the whole value unreadable, rather than giving part of the
        // bytes.
        auto bytes = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return bytes ? std::optional<QVariant>(QVariant(*bytes)) : std::nullopt;
    }
    if (tag == QLatin1String("$double") && payload.isString()) {
        if (text == QLatin1String("nan"))
            return QVariant(std::nan(""));
        if (text == QLatin1String("inf") || text == QLatin1String("-inf"))
            return QVariant((text.startsWith(QLatin1Char('-')) ? -1.0 : 1.0) * std::numeric_limits<double>::infinity());
        return std::nullopt;
    }
    // Only this level is taken literally; the entries inside go through decode() and unwrap their
    // own tags.
    if (tag == QLatin1String("$dict") && payload.isObject())
        return decodeObject(payload.toObject(), false);
    // An unknown tag, or a known one whose payload has the wrong JSON type, is a plain dictionary;
    // passing false keeps the two functions from calling each other without end.
    return decodeObject(QJsonObject{{tag, payload}}, false);
}

std::optional<QVariant> decodeObject(const QJsonObject& object, bool unwrapTags)
{
    if (unwrapTags && object.size() == 1 && object.begin().key().startsWith(QLatin1Char('$')))
        return decodeTagged(object.begin().key(), object.begin().value());
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An entry that does not read is left out; the rest of the dictionary still counts.
        if (auto value = decode(it.value()))
            map.insert(it.key(), *value);
    }
    return QVariant(map);
}

}

QJsonValue encode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong: {
        const qint64 number = value.toLongLong();
        // 9007199254740993 is 2^53 + 1 and would be rounded as a double, so it travels as text.
        if (number >= -exactLimit && number <= exactLimit)
            return double(number);
        return tagged("$int", QString::number(number));
    }
    case QMetaType::Double:
        return encodeDouble(value.toDouble());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return tagged("$data", QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& entry : value.toList())
            array.append(encode(entry));
        return array;
    }
    case QMetaType::QVariantMap:
        return encodeMap(value.toMap());
    // A type not listed above, a plain int among them, is written as null, which decode() reads as
    // none.
    default:
        return QJsonValue::Null;
    }
}

std::optional<QVariant> decode(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return QVariant(json.toBool());
    case QJsonValue::Double:
        return decodeNumber(json.toDouble());
    case QJsonValue::String:
        return QVariant(json.toString());
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& entry : json.toArray()) {
            // An unreadable entry is dropped and the later ones move up: [1, null, 2] gives [1,
            // 2].
            if (auto value = decode(entry))
                list.append(*value);
        }
        return QVariant(list);
    }
    case QJsonValue::Object:
        return decodeObject(json.toObject(), true);
    default:
        return std::nullopt;
    }
}

}
