/*
 * Answers reads from two maps, the stored values first and the registered defaults behind them,
 * both guarded by m_mutex. The typed getters go through value() and convert what they find. The
 * setters and remove() go through change(), which edits under the lock, compares before and after,
 * and announces once the lock is released. loadStoredValues() goes round that path and announces
 * nothing.
 */
#include "Platform/Defaults/DefaultsStore.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsValue.h"

#include <QLocale>
#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace {

// Text is parsed in the C locale whatever the desktop's: " 2.5 " gives 2.5, "2,5" gives none.
// Lists, bytes and dictionaries give none too.
std::optional<double> number(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(parsed) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

}

DefaultsStore::DefaultsStore(QObject* parent)
    : QObject(parent)
    , m_defaults(DefaultsKeys::registeredDefaults())
{
}

DefaultsStore::~DefaultsStore() = default;

// Takes no lock itself: the caller holds m_mutex, so that a read and an edit can share one.
QVariant DefaultsStore::effective(const QString& key) const
{
    const auto stored = m_stored.constFind(key);
    if (stored != m_stored.constEnd())
        return *stored;
    return m_defaults.value(key);
}

QVariant DefaultsStore::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return effective(key);
}

bool DefaultsStore::hasStoredValue(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_stored.contains(key);
}

QStringList DefaultsStore::storedKeys() const
{
    QMutexLocker lock(&m_mutex);
    return m_stored.keys();
}

bool DefaultsStore::boolValue(const QString& key) const
{
    const QVariant found = value(key);
    if (found.typeId() == QMetaType::QString) {
        // Text is matched by word, not by number: the text "2" is false while the integer 2 is
        // true.
        const QString text = found.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("1");
    }
    return number(found).value_or(0.0) != 0.0;
}

qint64 DefaultsStore::integerValue(const QString& key) const
{
    const QVariant found = value(key);
    // Returned without passing through double, which would turn 9007199254740993 into
    // 9007199254740992.
    if (found.typeId() == QMetaType::LongLong)
        return found.toLongLong();
    const double parsed = number(found).value_or(0.0);
    // Out-of-range and NaN conversions are undefined in C++; they read as 0.
    if (!std::isfinite(parsed) || std::fabs(parsed) >= 9.2e18)
        return 0;
    // Truncates towards zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(parsed);
}

double DefaultsStore::doubleValue(const QString& key) const
{
    return number(value(key)).value_or(0.0);
}

std::optional<QString> DefaultsStore::stringValue(const QString& key) const
{
    const QVariant found = value(key);
    switch (found.typeId()) {
    case QMetaType::QString:
        return found.toString();
    case QMetaType::LongLong:
        return QString::number(found.toLongLong());
    case QMetaType::Double:
        // The shortest text that reads back as the same double: 0.1 gives "0.1".
        return QString::number(found.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> DefaultsStore::dataValue(const QString& key) const
{
    const QVariant found = value(key);
    if (found.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return found.toByteArray();
}

std::optional<QVariantList> DefaultsStore::arrayValue(const QString& key) const
{
    const QVariant found = value(key);
    if (found.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return found.toList();
}

std::optional<QVariantMap> DefaultsStore::dictionaryValue(const QString& key) const
{
    const QVariant found = value(key);
    if (found.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return found.toMap();
}

// These drop setValue()'s result, so a refused value goes unnoticed by their callers.
void DefaultsStore::setBool(const QString& key, bool value) { setValue(key, value); }
void DefaultsStore::setInteger(const QString& key, qint64 value) { setValue(key, value); }
void DefaultsStore::setDouble(const QString& key, double value) { setValue(key, value); }
void DefaultsStore::setString(const QString& key, const QString& value) { setValue(key, value); }
void DefaultsStore::setData(const QString& key, const QByteArray& value) { setValue(key, value); }
void DefaultsStore::setArray(const QString& key, const QVariantList& value) { setValue(key, value); }
void DefaultsStore::setDictionary(const QString& key, const QVariantMap& value) { setValue(key, value); }

bool DefaultsStore::setValue(const QString& key, const QVariant& value)
{
    const QVariant normal = DefaultsValue::normalized(value);
    // A refused value leaves the one already stored in place.
    if (!normal.isValid())
        return false;
    change(key, [&](QVariantMap& stored) { stored.insert(key, normal); });
    return true;
}

void DefaultsStore::remove(const QString& key)
{
    // Removing uncovers the default, so valueChanged is emitted only if that differs from the
    // removed value.
    change(key, [&](QVariantMap& stored) { stored.remove(key); });
}

void DefaultsStore::change(const QString& key, const std::function<void(QVariantMap&)>& edit)
{
    // Tracked apart: storing true over a default of true changes what is stored but not what
    // value() gives, so storedValuesChanged() runs and valueChanged stays silent.
    bool differs = false;
    bool storedChanged = false;
    {
        QMutexLocker lock(&m_mutex);
        const QVariant before = effective(key);
        const bool wasStored = m_stored.contains(key);
        const QVariant storedBefore = m_stored.value(key);
        // Runs with the lock held, so an edit must touch only the map and not call back into the
        // store.
        edit(m_stored);
        differs = !DefaultsValue::equal(before, effective(key));
        // The type ids are compared as well, so a value that equal() takes as the same still
        // counts as changed when its type differs.
        storedChanged = wasStored != m_stored.contains(key) || !DefaultsValue::equal(storedBefore, m_stored.value(key))
            || storedBefore.typeId() != m_stored.value(key).typeId();
    }
    // Called after the lock is released, as the signal is, so that a handler can read the store.
    if (storedChanged)
        storedValuesChanged();
    if (differs)
        emit valueChanged(key);
}

void DefaultsStore::registerDefaults(const QVariantMap& defaults)
{
    QStringList changed;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            const QVariant normal = DefaultsValue::normalized(it.value());
            if (!normal.isValid())
                continue;
            const QVariant before = effective(it.key());
            m_defaults.insert(it.key(), normal);
            // A key with a stored value reads the same whatever its default, so it is not
            // announced.
            if (!DefaultsValue::equal(before, effective(it.key())))
                changed.append(it.key());
        }
    }
    // Announced once all the defaults are in, so a handler sees the whole new set.
    for (const QString& key : changed)
        emit valueChanged(key);
}

QMetaObject::Connection DefaultsStore::observe(const QString& key, const QObject* context, std::function<void()> onChange)
{
    // The connection ends with `context`; the callback is given no value and reads the store
    // itself.
    return connect(this, &DefaultsStore::valueChanged, context, [key, onChange = std::move(onChange)](const QString& changed) {
        if (changed == key)
            onChange();
    });
}

QVariantMap DefaultsStore::storedValues() const
{
    QMutexLocker lock(&m_mutex);
    return m_stored;
}

void DefaultsStore::loadStoredValues(const QVariantMap& values)
{
    QMutexLocker lock(&m_mutex);
    // Replaces the whole map as given, so the values must be normalized already. Observers are not
    // told, and what they read earlier may no longer hold.
    m_stored = values;
}
