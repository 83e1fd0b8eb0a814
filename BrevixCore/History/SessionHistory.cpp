/*
 * Builds, stores and reads back the history of finished sessions and works out what they saved.
 * Recording makes an entry with a fresh id, puts it ahead of the loaded list, cuts the list and
 * saves it whole; reading turns each stored record back into an entry through fromJson, which
 * refuses damaged values. A Store sends the same calls to the preferences, to a box shared by its
 * copies, or nowhere. The free functions do the arithmetic, which the Entry methods pass their own
 * counts to.
 */
#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/Batch/SaturatedAdd.h"

#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Json/StoredRecords.h"
#include "BrevixCore/Settings/Rounding.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <cmath>
#include <limits>

namespace SessionHistory {

namespace {

// Times are stored as seconds since the start of 2001 (UTC), the form older histories use.
constexpr qint64 referenceMSecsSinceEpoch = 978307200000;
// About 30,000 years either way: beyond any real finishing time, and well inside what QDateTime
// and a 64-bit millisecond count can hold.
constexpr double furthestSeconds = 1e12;

double secondsSinceReference(const QDateTime& time)
{
    // The subtraction is done on whole milliseconds, so the fraction survives the division:
    // 978307200500 gives 0.5.
    return double(time.toMSecsSinceEpoch() - referenceMSecsSinceEpoch) / 1000.0;
}

std::optional<QDateTime> timeFromSeconds(double seconds)
{
    // Must come before llround, whose result is unspecified for NaN or values out of range. At the
    // limit, 1e12 seconds make 1e15 milliseconds, which still leaves ample room for adding the
    // reference.
    if (!std::isfinite(seconds) || std::fabs(seconds) > furthestSeconds)
        return std::nullopt;
    const qint64 msecs = qint64(std::llround(seconds * 1000.0)) + referenceMSecsSinceEpoch;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

// The house reader saturates counts beyond 64 bits; a history entry holding one is damaged.
bool fitsInt64(const JsonReader& in, std::string_view key)
{
    // A missing key passes, since its count keeps the default. Negative numbers are not held as
    // unsigned and pass too; 9223372036854775808, one past the largest qint64, fails.
    const nlohmann::json* value = in.find(key);
    return !value || !value->is_number_unsigned()
        || value->get<nlohmann::json::number_unsigned_t>() <= nlohmann::json::number_unsigned_t(std::numeric_limits<qint64>::max());
}

}

qint64 Entry::savedBytes() const
{
    return SessionHistory::savedBytes(originalBytes, resultBytes);
}

int Entry::savedPercent() const
{
    return SessionHistory::savedPercent(originalBytes, resultBytes);
}

nlohmann::json Entry::toJson() const
{
    return {
        {"id", id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
        {"finishedAt", secondsSinceReference(finishedAt)},
        {"files", files},
        {"originalBytes", originalBytes},
        {"resultBytes", resultBytes},
        {"destination", destination.toStdString()},
    };
}

std::optional<Entry> Entry::fromJson(const nlohmann::json& value)
{
    Entry entry;
    std::optional<QUuid> id;
    // NaN stands for "not given": if the key is missing it stays, and timeFromSeconds turns it
    // down, which is what makes the time required.
    double seconds = std::numeric_limits<double>::quiet_NaN();
    JsonReader in(value);
    in.read("id", id).read("finishedAt", seconds);
    in.read("files", entry.files).read("originalBytes", entry.originalBytes).read("resultBytes", entry.resultBytes);
    in.read("destination", entry.destination);
    // The counts need their own check because a saturated one leaves the reader ok.
    if (!in.ok() || !fitsInt64(in, "files") || !fitsInt64(in, "originalBytes") || !fitsInt64(in, "resultBytes"))
        return std::nullopt;
    const std::optional<QDateTime> finishedAt = timeFromSeconds(seconds);
    if (!finishedAt)
        return std::nullopt;
    // Reading the same record without an id twice gives two entries that compare unequal.
    entry.id = id ? *id : QUuid::createUuid();
    entry.finishedAt = *finishedAt;
    return entry;
}

Total total(const QList<Entry>& entries)
{
    Total sum;
    for (const Entry& entry : entries) {
        sum.files = saturatedAdd(sum.files, entry.files);
        sum.originalBytes = saturatedAdd(sum.originalBytes, entry.originalBytes);
        sum.resultBytes = saturatedAdd(sum.resultBytes, entry.resultBytes);
    }
    return sum;
}

qint64 savedBytes(qint64 original, qint64 result)
{
    if (result >= original)
        return 0;
    qint64 saved = 0;
    // Only a negative result can overflow here, for example the largest original with a result of
    // -1; the answer then stops at the maximum.
    if (__builtin_sub_overflow(original, result, &saved))
        return std::numeric_limits<qint64>::max();
    return saved;
}

int savedPercent(qint64 original, qint64 result)
{
    // Also keeps the division below from dividing by zero. For 1000 bytes brought down to 250, 750
    // / 1000 * 100 gives 75.
    if (original <= 0)
        return 0;
    return roundedInt(double(savedBytes(original, result)) / double(original) * 100.0);
}

Store Store::inMemory()
{
    Store store;
    store.m_box = std::make_shared<Box>();
    return store;
}

QList<Entry> Store::load(const DefaultsStore& defaults)
{
    return readStoredRecords<Entry>(defaults, key);
}

void Store::save(const QList<Entry>& entries, DefaultsStore& defaults)
{
    defaults.setData(key, storedRecordsText(entries));
}

void Store::clear(DefaultsStore& defaults)
{
    defaults.remove(key);
}

QList<Entry> Store::prepend(const Entry& entry, const QList<Entry>& entries)
{
    QList<Entry> result;
    result.reserve(std::min(entries.size() + 1, limit));
    result.append(entry);
    // Leaves one place for the new entry: from 200 old ones the first 199 are kept, so the oldest
    // drops out.
    result.append(entries.first(std::min(entries.size(), limit - 1)));
    return result;
}

QList<Entry> Store::load() const
{
    if (m_defaults)
        return load(*m_defaults);
    return m_box ? m_box->entries : QList<Entry>();
}

bool Store::record(qint64 files, qint64 originalBytes, qint64 resultBytes, const QString& destination,
                   const QDateTime& at) const
{
    if (m_defaults)
        return record(files, originalBytes, resultBytes, destination, at, *m_defaults);
    if (files < 1)
        return false;
    // The method is const, yet the change reaches every copy of this store through the shared box.
    // Without a box nothing is kept, and the answer is still true.
    if (m_box)
        m_box->entries = prepend(Entry{QUuid::createUuid(), at, files, originalBytes, resultBytes, destination}, m_box->entries);
    return true;
}

bool Store::record(qint64 files, qint64 originalBytes, qint64 resultBytes, const QString& destination,
                   const QDateTime& at, DefaultsStore& in)
{
    if (files < 1)
        return false;
    const Entry entry{QUuid::createUuid(), at, files, originalBytes, resultBytes, destination};
    save(prepend(entry, load(in)), in);
    return true;
}

}
