/*
 * Stores, per watched folder, what has been dealt with: an event mark, files finished ahead of
 * that mark, failure counts, done signatures, and outputs written or about to be named. The
 * records live as nested dictionaries, keyed by folder id, in the preferences behind `m_defaults`;
 * a change reads one dictionary whole, edits a copy and writes it back under one shared lock. For
 * a file's outputs the order matters: `settleClaims` before `written`, `recordClaim` and `sync`
 * before a file gets its name, `recordWritten` after it, and `recordDone` once the file is
 * through.
 */
#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "BrevixCore/WatchFolders/WatchFolder.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/FileEvents/EventIdClock.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <algorithm>
#include <limits>

namespace {

// One lock for every instance: several values over the same preferences exist at once (watcher,
// runner, store), and what must not interleave is the read-modify-write of the stored value.
QRecursiveMutex& lock()
{
    // Recursive because methods call each other while holding it: `advance` calls `dropFinished`,
    // `recordFinished` calls `mark`, `prune` calls `pruneFinished`. A plain mutex would deadlock
    // there.
    static QRecursiveMutex mutex;
    return mutex;
}

QString key(const QUuid& folder)
{
    return WatchFolder::idText(folder);
}

bool isNumber(const QVariant& value)
{
    // A 32-bit int variant is not accepted, so numbers must be stored as `qint64`; one value of
    // another kind makes `readDictionary` return nothing for the whole dictionary.
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}

// The preferences hold signed 64-bit integers; a mark is kept bit for bit in one, so marks above
// the signed range read back unchanged.
quint64 markValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::LongLong)
        return quint64(value.toLongLong());
    const double number = value.toDouble();
    // Written as a negation so that NaN, which compares false with everything, also reads as 0
    // along with negative numbers.
    if (!(number > 0))
        return 0;
    // The literal is 2^64, the first double too large for a quint64. Converting it or anything
    // above it would be undefined behaviour, so such values are capped first.
    if (number >= 18446744073709551616.0)
        return std::numeric_limits<quint64>::max();
    return quint64(number);
}

// The stored dictionary when every value is of the expected kind, else empty.
QVariantMap readDictionary(const DefaultsStore& defaults, const QString& name, bool (*valid)(const QVariant&))
{
    const std::optional<QVariantMap> stored = defaults.dictionaryValue(name);
    if (!stored)
        return {};
    for (const QVariant& value : *stored) {
        if (!valid(value))
            return {};
    }
    return *stored;
}

bool isTextDictionary(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    for (const QVariant& inner : value.toMap()) {
        if (inner.typeId() != QMetaType::QString)
            return false;
    }
    return true;
}

bool isIntegerDictionary(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    for (const QVariant& inner : value.toMap()) {
        // Stricter than `isNumber`: a double is refused here. `recordFailure` therefore stores its
        // counts as `qint64`.
        if (inner.typeId() != QMetaType::LongLong)
            return false;
    }
    return true;
}

QVariantMap marks(const DefaultsStore& d) { return readDictionary(d, WatchWatermarks::marksKey, isNumber); }
QVariantMap finishedRecords(const DefaultsStore& d) { return readDictionary(d, WatchWatermarks::finishedKey, isTextDictionary); }
QVariantMap failures(const DefaultsStore& d) { return readDictionary(d, WatchWatermarks::failedKey, isIntegerDictionary); }
QVariantMap doneRecords(const DefaultsStore& d) { return readDictionary(d, WatchWatermarks::doneKey, isTextDictionary); }

// Per path: {"signature": text, "outputs": {delivery id: output path}}, and while an output's
// naming is not yet known to have happened, "claims": {delivery id: the temporary file being
// renamed, or "" for a file without a name} and "claimed": {delivery id: "<device>:<inode>" of
// the file being named} (absent in claims recorded before identities were).
bool isWrittenDictionary(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    for (const QVariant& inner : value.toMap()) {
        if (inner.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap record = inner.toMap();
        if (record.value(QStringLiteral("signature")).typeId() != QMetaType::QString
            || !isTextDictionary(record.value(QStringLiteral("outputs"))))
            return false;
        // Both entries may be missing, which is the normal state once no naming is pending; when
        // present they must be dictionaries of texts. "signature" and "outputs" are required, so
        // writers must store "outputs" even when it is empty.
        for (const QString& name : {QStringLiteral("claims"), QStringLiteral("claimed")})
            if (record.contains(name) && !isTextDictionary(record.value(name)))
                return false;
    }
    return true;
}

QVariantMap writtenRecords(const DefaultsStore& d) { return readDictionary(d, WatchWatermarks::writtenKey, isWrittenDictionary); }

// Replaces one folder's inner dictionary, removing the folder when it is empty.
void storeInner(DefaultsStore& defaults, const QString& name, QVariantMap stored, const QString& folder,
    const QVariantMap& inner)
{
    // `stored` is the caller's dictionary taken by value, so the edit here leaves the caller's own
    // copy as it was read.
    if (inner.isEmpty())
        stored.remove(folder);
    else
        stored.insert(folder, inner);
    defaults.setDictionary(name, stored);
}

// Parses an unsigned 64-bit decimal with an optional sign: "+7" gives 7, "-0" gives 0, while "-5",
// "" and "12a" give nothing. Nothing is trimmed, so a space also makes the text invalid.
std::optional<quint64> parseEventID(QStringView text)
{
    if (text.startsWith(QLatin1Char('-'))) {
        // Only a negative zero is a number that fits; it reads as 0.
        const QStringView digits = text.mid(1);
        if (digits.isEmpty())
            return std::nullopt;
        for (QChar c : digits) {
            if (c != QLatin1Char('0'))
                return std::nullopt;
        }
        return 0;
    }
    if (text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = quint64(c.unicode() - '0');
        // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next
        // digit of 5 gives exactly the largest quint64 and passes; for a 6 the limit drops to
        // 1844674407370955160 and the text is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}

std::optional<WatchWatermarks::Finished> WatchWatermarks::parseFinished(const QString& text)
{
    // Splits at the first bar only, so a signature may itself hold bars: "42|a|b" gives event 42
    // and signature "a|b". Text without a bar, or with no valid number before it, is no record.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return std::nullopt;
    const std::optional<quint64> eventID = parseEventID(QStringView(text).left(bar));
    if (!eventID)
        return std::nullopt;
    return Finished{*eventID, text.mid(bar + 1)};
}

std::optional<quint64> WatchWatermarks::mark(const QUuid& folder) const
{
    QMutexLocker guard(&lock());
    const QVariantMap stored = marks(*m_defaults);
    const auto found = stored.constFind(key(folder));
    // No mark is told apart from a mark of 0, which is a value like any other.
    if (found == stored.constEnd())
        return std::nullopt;
    return markValue(*found);
}

void WatchWatermarks::advance(quint64 eventID, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    QVariantMap stored = marks(*m_defaults);
    const auto found = stored.constFind(key(folder));
    // A mark only moves forward. The comparison is made on the unsigned values, since a mark of
    // 2^63 or more is stored as a negative integer and would otherwise look smaller than the rest.
    if (found != stored.constEnd() && markValue(*found) >= eventID)
        return;
    stored.insert(key(folder), QVariant(qint64(eventID)));
    m_defaults->setDictionary(marksKey, stored);
    // Files finished at or below the new mark are now covered by the mark itself, so their
    // separate records can go.
    dropFinished(eventID, folder);
}

void WatchWatermarks::dropFinished(quint64 eventID, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    QVariantMap stored = finishedRecords(*m_defaults);
    const auto found = stored.constFind(key(folder));
    if (found == stored.constEnd())
        return;
    const QVariantMap records = found->toMap();
    QVariantMap kept;
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        const std::optional<Finished> record = parseFinished(it.value().toString());
        // Strictly above: with a mark of 10, a record "10|…" goes and "11|…" stays. A record that
        // cannot be parsed is dropped too.
        if (record && record->eventID > eventID)
            kept.insert(it.key(), it.value());
    }
    // `kept` holds a subset of the same entries, so equal sizes mean nothing was dropped and no
    // write is needed.
    if (kept.size() == records.size())
        return;
    if (kept.isEmpty())
        stored.remove(key(folder));
    else
        stored.insert(key(folder), kept);
    m_defaults->setDictionary(finishedKey, stored);
}

QHash<QString, WatchWatermarks::Finished> WatchWatermarks::finished(const QUuid& folder) const
{
    QMutexLocker guard(&lock());
    QHash<QString, Finished> result;
    const QVariantMap records = finishedRecords(*m_defaults).value(key(folder)).toMap();
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        if (std::optional<Finished> record = parseFinished(it.value().toString()))
            result.insert(it.key(), *record);
    }
    return result;
}

void WatchWatermarks::recordFinished(const QString& path, quint64 eventID, const QString& signature, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    // An event the mark already covers needs no record; writing one would leave an entry that
    // `advance` had its chance to drop. `mark` takes the lock again, on the same thread.
    if (const std::optional<quint64> current = mark(folder); current && *current >= eventID)
        return;
    QVariantMap stored = finishedRecords(*m_defaults);
    QVariantMap records = stored.value(key(folder)).toMap();
    // This is the form `parseFinished` reads back. A path has one record, so a later event for it
    // replaces the earlier one.
    records.insert(path, QString::number(eventID) + QLatin1Char('|') + signature);
    stored.insert(key(folder), records);
    m_defaults->setDictionary(finishedKey, stored);
}

int WatchWatermarks::recordFailure(const QString& path, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    QVariantMap stored = failures(*m_defaults);
    QVariantMap counts = stored.value(key(folder)).toMap();
    const qint64 before = counts.value(path, qint64(0)).toLongLong();
    // Clamping before adding keeps the sum within int and lets a negative stored count start over:
    // -3 becomes 1, and a count at the int maximum stays there. The runner gives a file up when
    // the returned count is above 1.
    const int count = int(std::clamp<qint64>(before, 0, std::numeric_limits<int>::max() - 1)) + 1;
    counts.insert(path, qint64(count));
    stored.insert(key(folder), counts);
    m_defaults->setDictionary(failedKey, stored);
    return count;
}

void WatchWatermarks::clearFailure(const QString& path, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    QVariantMap stored = failures(*m_defaults);
    QVariantMap counts = stored.value(key(folder)).toMap();
    // Without a count for the path nothing changes, so the common case of a file that never failed
    // costs no write.
    if (!counts.remove(path))
        return;
    stored.insert(key(folder), counts);
    m_defaults->setDictionary(failedKey, stored);
}

std::optional<int> WatchWatermarks::failureCount(const QString& path, const QUuid& folder) const
{
    QMutexLocker guard(&lock());
    const QVariantMap counts = failures(*m_defaults).value(key(folder)).toMap();
    const auto found = counts.constFind(path);
    // Nothing means no failure is on record, as after `clearFailure`.
    if (found == counts.constEnd())
        return std::nullopt;
    return int(std::clamp<qint64>(found->toLongLong(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QSet<QString> WatchWatermarks::pathsToRetry(const QUuid& folder) const
{
    QMutexLocker guard(&lock());
    QSet<QString> paths;
    const QVariantMap counts = failures(*m_defaults).value(key(folder)).toMap();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        // The other side of the runner's rule: a file with one failure is offered again, one with
        // two has been given up and is left out.
        if (it.value().toLongLong() < 2)
            paths.insert(it.key());
    }
    return paths;
}

void WatchWatermarks::recordDone(const QString& path, const QString& signature, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    const QVariantMap stored = doneRecords(*m_defaults);
    QVariantMap records = stored.value(key(folder)).toMap();
    // The `contains` test matters for an empty signature: a missing path also reads as empty text,
    // so comparing alone would take it for already recorded.
    if (records.value(path).toString() != signature || !records.contains(path)) {
        records.insert(path, signature);
        storeInner(*m_defaults, doneKey, stored, key(folder), records);
    }
    const QVariantMap writtenStored = writtenRecords(*m_defaults);
    QVariantMap writtenFiles = writtenStored.value(key(folder)).toMap();
    // Once the file is done, `doneSignature` answers for it and its list of outputs has no further
    // use. Both changes happen under one lock, so other users of these methods do not see one
    // without the other.
    if (writtenFiles.remove(path))
        storeInner(*m_defaults, writtenKey, writtenStored, key(folder), writtenFiles);
}

QHash<QString, QString> WatchWatermarks::done(const QUuid& folder) const
{
    QMutexLocker guard(&lock());
    QHash<QString, QString> result;
    const QVariantMap records = doneRecords(*m_defaults).value(key(folder)).toMap();
    for (auto it = records.constBegin(); it != records.constEnd(); ++it)
        result.insert(it.key(), it.value().toString());
    return result;
}

std::optional<QString> WatchWatermarks::doneSignature(const QString& path, const QUuid& folder) const
{
    QMutexLocker guard(&lock());
    const QVariantMap records = doneRecords(*m_defaults).value(key(folder)).toMap();
    const auto found = records.constFind(path);
    if (found == records.constEnd())
        return std::nullopt;
    return found->toString();
}

// Matches records to files by signature, not by path: `present` maps a signature to the path that
// now has it. A record {"a.png": S} with `present` holding {S: "b.png"} becomes {"b.png": S}, so a
// renamed file stays done. A signature that is not in `present` loses its record.
void WatchWatermarks::pruneDone(const QUuid& folder, const QHash<QString, QString>& present)
{
    QMutexLocker guard(&lock());
    const QVariantMap stored = doneRecords(*m_defaults);
    const QVariantMap records = stored.value(key(folder)).toMap();
    if (records.isEmpty())
        return;
    QVariantMap kept;
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        const QString signature = it.value().toString();
        const auto at = present.constFind(signature);
        if (at != present.constEnd())
            kept.insert(*at, signature);
    }
    // Compares the contents, because a rename changes a key while the number of entries stays the
    // same.
    if (kept != records)
        storeInner(*m_defaults, doneKey, stored, key(folder), kept);
}

void WatchWatermarks::recordWritten(const QString& path, const QString& signature, const QString& deliveryID,
    const QString& output, const QUuid& folder)
{
    // Passing no claim also removes the delivery's pending one: the output has its name, and
    // `settleClaims` need not question it later.
    storeOutput(path, signature, deliveryID, output, nullptr, folder);
}

void WatchWatermarks::recordClaim(const QString& path, const QString& signature, const QString& deliveryID,
    const SafeFileOps::Claim& claim, const QUuid& folder)
{
    // The name is listed among the outputs before the file has it. Until `recordWritten` or
    // `settleClaims` resolves the claim, that entry is a promise, not a fact.
    storeOutput(path, signature, deliveryID, claim.name, &claim, folder);
}

namespace {

QString identityText(const FileIdentity& identity)
{
    return QString::number(identity.device) + QLatin1Char(':') + QString::number(identity.inode);
}

std::optional<FileIdentity> identityFrom(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool deviceOk = false, inodeOk = false;
    const FileIdentity identity{text.left(colon).toULongLong(&deviceOk), text.mid(colon + 1).toULongLong(&inodeOk)};
    // Without a colon, `left(-1)` yields the whole text, so the position has to be checked as well
    // as the two numbers. Inode 0 stands for an unknown identity and is never written by
    // `storeOutput`. "2049:131" gives device 2049 and inode 131.
    if (colon < 0 || !deviceOk || !inodeOk || identity.inode == 0)
        return std::nullopt;
    return identity;
}

void storeTexts(QVariantMap& record, const QString& name, const QVariantMap& texts)
{
    if (texts.isEmpty())
        record.remove(name);
    else
        record.insert(name, texts);
}

}

void WatchWatermarks::storeOutput(const QString& path, const QString& signature, const QString& deliveryID,
    const QString& output, const SafeFileOps::Claim* claim, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    const QVariantMap stored = writtenRecords(*m_defaults);
    QVariantMap files = stored.value(key(folder)).toMap();
    QVariantMap record = files.value(path).toMap();
    QVariantMap outputs;
    QVariantMap claims;
    QVariantMap claimed;
    // Outputs of an earlier version of the file are of no use for this one.
    if (record.value(QStringLiteral("signature")).toString() == signature) {
        outputs = record.value(QStringLiteral("outputs")).toMap();
        claims = record.value(QStringLiteral("claims")).toMap();
        claimed = record.value(QStringLiteral("claimed")).toMap();
    }
    outputs.insert(deliveryID, output);
    // The old claim goes first, so a new claim without an identity cannot be paired with the
    // identity of an earlier attempt.
    claims.remove(deliveryID);
    claimed.remove(deliveryID);
    if (claim) {
        // Stored even when the temporary name is empty, since the entry's presence is what tells
        // `settleClaims` that the naming is unresolved.
        claims.insert(deliveryID, claim->temporary);
        if (claim->identity.inode != 0)
            claimed.insert(deliveryID, identityText(claim->identity));
    }
    record.insert(QStringLiteral("signature"), signature);
    record.insert(QStringLiteral("outputs"), outputs);
    storeTexts(record, QStringLiteral("claims"), claims);
    storeTexts(record, QStringLiteral("claimed"), claimed);
    files.insert(path, record);
    storeInner(*m_defaults, writtenKey, stored, key(folder), files);
}

// Decides, for each claim left by an attempt that stopped around the naming, whether the output
// really exists. The runner calls it before `written`, which returns outputs without looking at
// claims and would otherwise report names that were never taken.
void WatchWatermarks::settleClaims(const QString& path, const QUuid& folder)
{
    QMutexLocker guard(&lock());
    const QVariantMap stored = writtenRecords(*m_defaults);
    QVariantMap files = stored.value(key(folder)).toMap();
    QVariantMap record = files.value(path).toMap();
    const QVariantMap claims = record.value(QStringLiteral("claims")).toMap();
    // With no claim pending, the outputs listed were confirmed by `recordWritten` or an earlier
    // settling, and the record stays untouched.
    if (claims.isEmpty())
        return;
    const QVariantMap claimed = record.value(QStringLiteral("claimed")).toMap();
    QVariantMap outputs = record.value(QStringLiteral("outputs")).toMap();
    for (auto it = claims.constBegin(); it != claims.constEnd(); ++it) {
        const QString temporary = it.value().toString();
        const QString output = outputs.value(it.key()).toString();
        const std::optional<FileIdentity> identity = identityFrom(claimed.value(it.key()).toString());
        // The temporary file is looked at first: while it is still there, whatever holds the
        // output's name did not come from this rename.
        if (!temporary.isEmpty() && FilePaths::exists(temporary)) {
            // The rename never happened: the half-way copy goes, and the output is made again.
            if (SafeFileOps::isTemporaryName(temporary))
                QFile::remove(temporary);
            // The entry goes even when the temporary file was not removed, so the delivery is
            // processed again.
            outputs.remove(it.key());
        } else if (output.isEmpty() || !FilePaths::exists(output)) {
            outputs.remove(it.key());
        } else if (identity && FilePaths::identity(output) != identity) {
            // The name holds another file: one that had it when the claim was tried, or made
            // since. The output was never written.
            outputs.remove(it.key());
        }
        // Else the claimed file has the name: it stays recorded as written.
    }
    record.remove(QStringLiteral("claims"));
    record.remove(QStringLiteral("claimed"));
    // Written back even if no output is left, because `isWrittenDictionary` rejects a record
    // without "outputs", and with it the whole dictionary.
    record.insert(QStringLiteral("outputs"), outputs);
    files.insert(path, record);
    storeInner(*m_defaults, writtenKey, stored, key(folder), files);
}

QHash<QString, QString> WatchWatermarks::written(const QString& path, const QString& signature,
    const QUuid& folder) const
{
    QMutexLocker guard(&lock());
    QHash<QString, QString> result;
    const QVariantMap record = writtenRecords(*m_defaults).value(key(folder)).toMap().value(path).toMap();
    // Outputs belong to one version of a file. A changed signature yields an empty result, so
    // every delivery is made again for the new contents.
    if (record.value(QStringLiteral("signature")).toString() != signature)
        return result;
    const QVariantMap outputs = record.value(QStringLiteral("outputs")).toMap();
    for (auto it = outputs.constBegin(); it != outputs.constEnd(); ++it)
        result.insert(it.key(), it.value().toString());
    return result;
}

QRecursiveMutex& WatchWatermarks::storeLock()
{
    // The same mutex the methods take. Being recursive, it lets a caller hold it across several
    // calls on one thread and make them a single step to others.
    return lock();
}

void WatchWatermarks::sync()
{
    QMutexLocker guard(&lock());
    // Only a file-backed store is flushed; for another kind the cast gives null and the call does
    // nothing.
    if (auto* file = qobject_cast<FileDefaultsStore*>(m_defaults))
        file->flush();
}

namespace {

// Keeps the entries whose key is the text of a UUID in `keep`; writes only when one went.
void pruneKey(DefaultsStore& defaults, const QString& name, const QVariantMap& stored, const QSet<QUuid>& keep)
{
    // A dictionary that fails its check arrives here as empty, so it is left as stored instead of
    // being overwritten.
    if (!defaults.hasStoredValue(name) || stored.isEmpty())
        return;
    QVariantMap kept;
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        // `QUuid::fromString` also accepts other spellings, such as the 38-character one in
        // braces. The length check limits the match to the plain 36-character form.
        if (it.key().size() == 36 && !id.isNull() && keep.contains(id))
            kept.insert(it.key(), it.value());
    }
    if (kept.size() != stored.size())
        defaults.setDictionary(name, kept);
}

}

void WatchWatermarks::pruneFinished(const QSet<QUuid>& keep)
{
    QMutexLocker guard(&lock());
    pruneKey(*m_defaults, finishedKey, finishedRecords(*m_defaults), keep);
}

void WatchWatermarks::prune(const QSet<QUuid>& keep)
{
    // Held across all the steps, so no other instance can write a record between them;
    // `pruneFinished` locks again inside.
    QMutexLocker guard(&lock());
    pruneFinished(keep);
    pruneKey(*m_defaults, marksKey, marks(*m_defaults), keep);
    pruneKey(*m_defaults, doneKey, doneRecords(*m_defaults), keep);
    pruneKey(*m_defaults, writtenKey, writtenRecords(*m_defaults), keep);
}

void WatchWatermarks::forget(const QUuid& folder)
{
    QMutexLocker guard(&lock());
    const std::optional<QVariantMap> raw = m_defaults->dictionaryValue(marksKey);
    QVariantMap stored = marks(*m_defaults);
    // Tells an empty set of marks from one that failed its check: entries in `raw` but none in
    // `stored` mean the latter. Writing then would replace the stored marks of all folders with an
    // empty dictionary, so they are left alone.
    const bool readable = raw && (raw->isEmpty() || !stored.isEmpty());
    if (readable) {
        stored.remove(key(folder));
        m_defaults->setDictionary(marksKey, stored);
    }
    QVariantMap finishedStored = finishedRecords(*m_defaults);
    // `remove` returns how many entries went, so a folder without records here causes no write.
    if (finishedStored.remove(key(folder)))
        m_defaults->setDictionary(finishedKey, finishedStored);
    QVariantMap doneStored = doneRecords(*m_defaults);
    if (doneStored.remove(key(folder)))
        m_defaults->setDictionary(doneKey, doneStored);
    QVariantMap writtenStored = writtenRecords(*m_defaults);
    if (writtenStored.remove(key(folder)))
        m_defaults->setDictionary(writtenKey, writtenStored);
}

quint64 WatchWatermarks::currentEventID() const
{
    QMutexLocker guard(&lock());
    quint64 highest = 0;
    // Takes the highest mark over all folders: marks of 5 and 9 give 9, and no marks give 0. The
    // clock is seeded with it before being read, so the order of the two calls below must stay.
    for (const QVariant& value : marks(*m_defaults))
        highest = std::max(highest, markValue(value));
    EventIdClock::seed(highest);
    return EventIdClock::now();
}
