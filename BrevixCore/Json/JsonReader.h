#pragma once

// The lenient reading that every stored record shares (settings, presets, watermarks, outputs):
// every key is optional, a null counts as absent and unknown keys are ignored, but a present key
// of the wrong JSON type, an enumeration string outside its table or a nested record that fails
// makes the whole record fail: nothing is repaired. A record is read field by field into a value
// that already holds its defaults:
//
//   CompressionSettings s;
//   JsonReader in(json);
//   in.read("quality", s.quality).read("format", s.format);
//   if (!in.ok()) return std::nullopt;
//
// Arrays of records are read entry by entry: an entry that cannot be read is skipped.

#include "BrevixCore/Json/StoredNames.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <concepts>
#include <optional>
#include <string_view>

// A record type with `static std::optional<T> fromJson(const nlohmann::json&)`.
template<typename T>
concept JsonRecord = requires(const nlohmann::json& j) {
    { T::fromJson(j) } -> std::same_as<std::optional<T>>;
};

template<StoredEnum E>
nlohmann::json toJson(E value)
{
    return std::string(storedName(value));
}

inline nlohmann::json toJson(const QString& text)
{
    return text.toStdString();
}

// Reads the records of a JSON array one by one, skipping those that cannot be read, and keeps at
// most `maxCount` of them. A value that is not an array gives no records.
template<JsonRecord T>
QList<T> readJsonEntries(const nlohmann::json& array, qsizetype maxCount = -1)
{
    QList<T> records;
    if (!array.is_array())
        return records;
    for (const nlohmann::json& entry : array) {
        if (maxCount >= 0 && records.size() >= maxCount)
            break;
        if (std::optional<T> record = T::fromJson(entry))
            records.append(std::move(*record));
    }
    return records;
}

class JsonReader
{
public:
    // Anything but a JSON object fails at once.
    explicit JsonReader(const nlohmann::json& value);
    // The reader points into the value, so the value must outlive it.
    JsonReader(nlohmann::json&&) = delete;

    bool ok() const { return !m_failed; }
    // The first failure, naming its key, for logs and developer modes.
    QString failure() const { return m_failure; }

    // The value of a key that is present and not null, else nullptr.
    const nlohmann::json* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    void fail(std::string_view key, const char* why);

    // Each read leaves `field` untouched when the key is absent or null.
    JsonReader& read(std::string_view key, bool& field);
    // Integer keys take JSON integers only (a number with a fraction is the wrong type); values
    // beyond the field's range saturate, and the record bounds them further where it must.
    JsonReader& read(std::string_view key, int& field);
    JsonReader& read(std::string_view key, qint64& field);
    JsonReader& read(std::string_view key, double& field);
    JsonReader& read(std::string_view key, QString& field);
    // Bytes are Base64 text; text that is not Base64 is the wrong type.
    JsonReader& readBase64(std::string_view key, std::optional<QByteArray>& field);
    // A UUID in its hyphenated text form, either letter case.
    JsonReader& read(std::string_view key, std::optional<QUuid>& field);

    template<StoredEnum E>
    JsonReader& read(std::string_view key, E& field)
    {
        if (const nlohmann::json* value = findString(key)) {
            if (std::optional<E> parsed = fromStoredName<E>(value->get_ref<const std::string&>()))
                field = *parsed;
            else
                fail(key, "not one of the stored names");
        }
        return *this;
    }

    template<StoredEnum E>
    JsonReader& read(std::string_view key, std::optional<E>& field)
    {
        if (!has(key))
            return *this;
        E value{};
        read(key, value);
        if (ok())
            field = value;
        return *this;
    }

    template<JsonRecord T>
    JsonReader& read(std::string_view key, T& field)
    {
        if (const nlohmann::json* value = find(key)) {
            if (std::optional<T> record = T::fromJson(*value))
                field = std::move(*record);
            else
                fail(key, "the nested record cannot be read");
        }
        return *this;
    }

    template<JsonRecord T>
    JsonReader& read(std::string_view key, std::optional<T>& field)
    {
        if (!has(key))
            return *this;
        T value;
        read(key, value);
        if (ok())
            field = std::move(value);
        return *this;
    }

    // An array read entry by entry (see readJsonEntries); a present value that is not an array is
    // the wrong type.
    template<JsonRecord T>
    JsonReader& readEntries(std::string_view key, QList<T>& field, qsizetype maxCount = -1)
    {
        if (const nlohmann::json* value = find(key)) {
            if (value->is_array())
                field = readJsonEntries<T>(*value, maxCount);
            else
                fail(key, "expected an array");
        }
        return *this;
    }

private:
    const nlohmann::json* findString(std::string_view key);
    // The key's integer, saturated to 64 bits, or none when absent; fails on a non-integer.
    std::optional<qint64> findInteger(std::string_view key);

    const nlohmann::json* m_object = nullptr;
    bool m_failed = false;
    QString m_failure;
};
