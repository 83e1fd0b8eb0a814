/*
 * Copies the values of one JSON object into fields the caller has already filled with defaults,
 * and remembers the first thing that went wrong. Lookups go through find(), which folds a missing
 * key and a null into one answer; findString() and findInteger() add the type check shared by
 * several reads. A failure does not stop the chain: later reads still run and may still assign, so
 * the fields count only once ok() has been checked at the end.
 */
#include "BrevixCore/Json/JsonReader.h"

#include <algorithm>
#include <limits>

JsonReader::JsonReader(const nlohmann::json& value)
{
    if (value.is_object())
        m_object = &value;
    else
        fail({}, "expected an object");
}

const nlohmann::json* JsonReader::find(std::string_view key) const
{
    // After a failed construction there is no object, so lookups find nothing and later reads
    // change neither the fields nor the recorded failure.
    if (!m_object)
        return nullptr;
    const auto it = m_object->find(key);
    if (it == m_object->end() || it->is_null())
        return nullptr;
    return &*it;
}

void JsonReader::fail(std::string_view key, const char* why)
{
    // Later failures are dropped, so the message names the earliest problem in reading order.
    if (m_failed)
        return;
    m_failed = true;
    const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
    m_failure = name.isEmpty() ? QString::fromUtf8(why) : name + QStringLiteral(": ") + QString::fromUtf8(why);
}

JsonReader& JsonReader::read(std::string_view key, bool& field)
{
    if (const nlohmann::json* value = find(key)) {
        if (value->is_boolean())
            field = value->get<bool>();
        else
            fail(key, "expected true or false");
    }
    return *this;
}

std::optional<qint64> JsonReader::findInteger(std::string_view key)
{
    const nlohmann::json* value = find(key);
    if (!value)
        return std::nullopt;
    // This test must come first: is_number_integer() is also true for unsigned values, and
    // converting a large one directly would turn it negative. Here 9223372036854775808 saturates
    // to 9223372036854775807.
    if (value->is_number_unsigned()) {
        const auto n = value->get<nlohmann::json::number_unsigned_t>();
        constexpr auto most = std::numeric_limits<qint64>::max();
        return n > nlohmann::json::number_unsigned_t(most) ? most : qint64(n);
    }
    if (value->is_number_integer())
        return qint64(value->get<nlohmann::json::number_integer_t>());
    // The library holds 3.0 as a floating-point number, so it ends here just as 3.5 does.
    fail(key, "expected a whole number");
    return std::nullopt;
}

JsonReader& JsonReader::read(std::string_view key, int& field)
{
    if (const std::optional<qint64> n = findInteger(key)) {
        constexpr qint64 lowest = std::numeric_limits<int>::min();
        constexpr qint64 highest = std::numeric_limits<int>::max();
        // Clamping happens in 64 bits, before the narrowing, so 3000000000 becomes 2147483647
        // instead of wrapping.
        field = int(std::clamp(*n, lowest, highest));
    }
    return *this;
}

JsonReader& JsonReader::read(std::string_view key, qint64& field)
{
    if (const std::optional<qint64> n = findInteger(key))
        field = *n;
    return *this;
}

JsonReader& JsonReader::read(std::string_view key, double& field)
{
    if (const nlohmann::json* value = find(key)) {
        if (value->is_number())
            field = value->get<double>();
        else
            fail(key, "expected a number");
    }
    return *this;
}

const nlohmann::json* JsonReader::findString(std::string_view key)
{
    const nlohmann::json* value = find(key);
    // Callers get nullptr both for an absent key and for a wrong type; only the recorded failure
    // tells the two apart.
    if (value && !value->is_string()) {
        fail(key, "expected a string");
        return nullptr;
    }
    return value;
}

JsonReader& JsonReader::read(std::string_view key, QString& field)
{
    if (const nlohmann::json* value = findString(key))
        field = QString::fromStdString(value->get_ref<const std::string&>());
    return *this;
}

JsonReader& JsonReader::readBase64(std::string_view key, std::optional<QByteArray>& field)
{
    if (const nlohmann::json* value = findString(key)) {
        const std::string& text = value->get_ref<const std::string&>();
        // fromRawData() borrows the string's bytes without copying, which holds because the JSON
        // value outlives the call. The abort option matters: by default Qt skips invalid
        // characters and would return altered bytes.
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            field = *decoded;
        else
            fail(key, "expected Base64 text");
    }
    return *this;
}

JsonReader& JsonReader::read(std::string_view key, std::optional<QUuid>& field)
{
    if (const nlohmann::json* value = findString(key)) {
        const QString text = QString::fromStdString(value->get_ref<const std::string&>());
        const QUuid uuid = QUuid::fromString(text);
        // fromString() gives the null UUID for unreadable text too, so a null result is accepted
        // only when the text itself spells the null UUID without braces.
        if (uuid.isNull() && text != QUuid().toString(QUuid::WithoutBraces))
            fail(key, "expected a UUID");
        else
            field = uuid;
    }
    return *this;
}
