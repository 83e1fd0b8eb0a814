// The application's preferences: a typed key-value store (bool, integer, double, string, data,
// array, dictionary) over registered defaults, with a change signal per key. Reading a key gives
// its stored value, else its registered default. FileDefaultsStore keeps the values in the user's
// configuration folder; MemoryDefaultsStore keeps them in memory, for tests and developer modes.
//
// Reads may come from any thread. Writes emit valueChanged on the writing thread, and only when
// the key's value (stored or default) actually changes.
#pragma once

#include <QMutex>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class DefaultsStore : public QObject {
    Q_OBJECT

public:
    // Starts with DefaultsKeys::registeredDefaults().
    explicit DefaultsStore(QObject* parent = nullptr);
    ~DefaultsStore() override;

    QVariant value(const QString& key) const;  // invalid when neither stored nor registered
    bool hasStoredValue(const QString& key) const;
    QStringList storedKeys() const;

    // Absent or unconvertible values read as false, 0 and 0.0. Numbers and the strings "true",
    // "yes" and "1" (any case) read as booleans; numeric strings read as numbers.
    bool boolValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    // None when absent or of another kind; a number reads as its decimal text.
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QVariantList> arrayValue(const QString& key) const;
    std::optional<QVariantMap> dictionaryValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setArray(const QString& key, const QVariantList& value);
    void setDictionary(const QString& key, const QVariantMap& value);
    // Any of the seven kinds (see DefaultsValue); false, and nothing stored, for anything else.
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    void registerDefaults(const QVariantMap& defaults);

    // Calls `onChange` in `context`'s thread whenever `key` changes.
    QMetaObject::Connection observe(const QString& key, const QObject* context, std::function<void()> onChange);

signals:
    void valueChanged(const QString& key);

protected:
    // After every change of the stored values; the file store schedules its write here.
    virtual void storedValuesChanged() {}
    QVariantMap storedValues() const;
    // Replaces everything stored, emitting no signal (used once, when loading).
    void loadStoredValues(const QVariantMap& values);

private:
    QVariant effective(const QString& key) const; // caller holds m_mutex
    void change(const QString& key, const std::function<void(QVariantMap&)>& edit);

    mutable QMutex m_mutex;
    QVariantMap m_stored;
    QVariantMap m_defaults;
};

class MemoryDefaultsStore : public DefaultsStore {
    Q_OBJECT

public:
    using DefaultsStore::DefaultsStore;
};
