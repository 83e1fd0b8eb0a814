/*
 * Keeps two things for each folder in one nested preferences dictionary: running totals, and an
 * entry for each source still in hand. The maps come out as copies, so a change is made on the
 * copies and put back level by level before anything is stored. A source's entry is written by
 * count() or expectMove() and ends with fileDone() or settleMoves(). The totals outlive it, until
 * settle() subtracts what the history has taken over.
 */
#include "BrevixCore/WatchFolders/WatchRunLedger.h"

#include "BrevixCore/Batch/SaturatedAdd.h"
#include "BrevixCore/WatchFolders/FolderWatcher.h"
#include "BrevixCore/WatchFolders/WatchFolder.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Files/FilePaths.h"

#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <limits>

// Stored per folder id: {"files", "original", "result": integers, "destination": text, "at":
// milliseconds since the epoch, "inHand": {source path: {"signature": text, "outputs": [paths],
// "moving": {"output": path, "original", "result": integers, "destination": text, "at": ms}}}}.
namespace {

const QString ledgerFilesKey = QStringLiteral("files");
const QString ledgerOriginalKey = QStringLiteral("original");
const QString ledgerResultKey = QStringLiteral("result");
const QString ledgerDestinationKey = QStringLiteral("destination");
const QString ledgerAtKey = QStringLiteral("at");
const QString ledgerInHandKey = QStringLiteral("inHand");
const QString ledgerSignatureKey = QStringLiteral("signature");
const QString ledgerOutputsKey = QStringLiteral("outputs");
const QString ledgerMovingKey = QStringLiteral("moving");
const QString ledgerOutputKey = QStringLiteral("output");

// Gives 0 for a missing name, for a negative number and for a value held as another type: the text
// "12" and a plain int both read as 0. Whatever is written for this reader must therefore be a
// qint64.
qint64 ledgerInteger(const QVariantMap& record, const QString& name)
{
    const QVariant value = record.value(name);
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Double)
        return 0;
    return std::max<qint64>(0, value.toLongLong());
}

WatchRunLedger::Totals ledgerTotals(const QVariantMap& record)
{
    WatchRunLedger::Totals totals;
    // Capped before narrowing: a stored 3000000000 becomes 2147483647 instead of wrapping to a
    // negative count.
    totals.files = int(std::min<qint64>(ledgerInteger(record, ledgerFilesKey), std::numeric_limits<int>::max()));
    totals.originalBytes = ledgerInteger(record, ledgerOriginalKey);
    totals.resultBytes = ledgerInteger(record, ledgerResultKey);
    totals.destination = record.value(ledgerDestinationKey).toString();
    // A stored 0 stands for no time and leaves lastAt invalid, the counterpart of what
    // storeLedgerTotals writes for an invalid time.
    if (const qint64 at = ledgerInteger(record, ledgerAtKey); at > 0)
        totals.lastAt = QDateTime::fromMSecsSinceEpoch(at, Qt::UTC);
    return totals;
}

void storeLedgerTotals(QVariantMap& record, const WatchRunLedger::Totals& totals)
{
    // Without files the byte sums, destination and time go too, so no remainder carries over into
    // the next count. The files in hand are left in the record.
    if (totals.files <= 0) {
        for (const QString& name : {ledgerFilesKey, ledgerOriginalKey, ledgerResultKey, ledgerDestinationKey, ledgerAtKey})
            record.remove(name);
        return;
    }
    // Widened on purpose: an int in the map would be read back as 0 by ledgerInteger, even within
    // the same pass of settleMoves.
    record.insert(ledgerFilesKey, qint64(totals.files));
    record.insert(ledgerOriginalKey, totals.originalBytes);
    record.insert(ledgerResultKey, totals.resultBytes);
    record.insert(ledgerDestinationKey, totals.destination);
    record.insert(ledgerAtKey, totals.lastAt.isValid() ? totals.lastAt.toMSecsSinceEpoch() : qint64(0));
}

QVariantMap storedLedger(const DefaultsStore& defaults)
{
    return defaults.dictionaryValue(WatchRunLedger::key).value_or(QVariantMap());
}

// Puts one folder's record back, or takes it away once it holds nothing.
void storeLedgerRecord(DefaultsStore& defaults, QVariantMap all, const QString& folder, const QVariantMap& record)
{
    // A folder with no counted files is still kept while a source is in hand, as that entry holds
    // its outputs or an expected move.
    if (record.value(ledgerFilesKey).toLongLong() <= 0 && record.value(ledgerInHandKey).toMap().isEmpty())
        all.remove(folder);
    else
        all.insert(folder, record);
    if (all.isEmpty())
        defaults.remove(WatchRunLedger::key);
    else
        defaults.setDictionary(WatchRunLedger::key, all);
}

// The outputs counted for `file` when it is still the version `signature`.
QStringList countedOutputs(const QVariantMap& file, const QString& signature)
{
    // The outputs counted for another version of the file were counted for that one.
    if (file.value(ledgerSignatureKey).toString() != signature)
        return {};
    return file.value(ledgerOutputsKey).toStringList();
}

// Adds one output to the folder's totals.
void addToTotals(QVariantMap& record, qint64 originalBytes, qint64 outputBytes, const QString& destination,
    const QDateTime& at)
{
    WatchRunLedger::Totals totals = ledgerTotals(record);
    totals.files += 1;
    // A negative size adds 0, so counting never lowers a sum. With 5000 and 2000 stored, a run
    // from 1000 to 400 bytes gives 6000 and 2400.
    totals.originalBytes = saturatedAdd(totals.originalBytes, std::max<qint64>(0, originalBytes));
    totals.resultBytes = saturatedAdd(totals.resultBytes, std::max<qint64>(0, outputBytes));
    totals.destination = destination;
    totals.lastAt = at;
    storeLedgerTotals(record, totals);
}

void storeInHand(QVariantMap& record, const QVariantMap& inHand)
{
    if (inHand.isEmpty())
        record.remove(ledgerInHandKey);
    else
        record.insert(ledgerInHandKey, inHand);
}

// One source's entry among the files in hand, as stored, to be changed and put back with its
// folder's record.
struct InHandEntry {
    // The fields are initialised in the order declared here, each looked up in an earlier one, so
    // the order must stay. A level not stored yet comes out as an empty map.
    QVariantMap all;
    QString folder;
    QString path;
    QVariantMap record;
    QVariantMap inHand;
    QVariantMap file;

    InHandEntry(const DefaultsStore& defaults, const QUuid& folderID, const QString& source)
        : all(storedLedger(defaults))
        , folder(WatchFolder::idText(folderID))
        , path(source)
        , record(all.value(folder).toMap())
        , inHand(record.value(ledgerInHandKey).toMap())
        , file(inHand.value(path).toMap())
    {
    }

    // Works from the innermost map outwards, since each level is a copy. Only the in-hand part of
    // `record` is replaced, so totals changed in it beforehand are stored along with it.
    void store(DefaultsStore& defaults)
    {
        inHand.insert(path, file);
        record.insert(ledgerInHandKey, inHand);
        storeLedgerRecord(defaults, all, folder, record);
    }
};

}

bool WatchRunLedger::count(const WatchRecords::Run& run, const QString& signature, const QString& destination,
    const QDateTime& at)
{
    // Held from the read to the write back: `entry` is a snapshot, and a change stored in between
    // would be overwritten by it.
    QMutexLocker guard(&WatchWatermarks::storeLock());
    InHandEntry entry(*m_defaults, run.folderID, run.source);
    // Empty for a new version of the source, so its outputs count afresh and the list stored below
    // replaces the old version's.
    QStringList outputs = countedOutputs(entry.file, signature);
    if (outputs.contains(run.output))
        return false;
    outputs.append(run.output);
    entry.file.insert(ledgerSignatureKey, signature);
    entry.file.insert(ledgerOutputsKey, outputs);
    // The expected move goes in the same write that adds the totals, so settleMoves cannot count
    // this output again.
    entry.file.remove(ledgerMovingKey);
    addToTotals(entry.record, run.originalBytes, run.outputBytes, destination, at);
    entry.store(*m_defaults);
    return true;
}

void WatchRunLedger::expectMove(const WatchRecords::Run& run, const QString& signature, const QString& destination,
    const QDateTime& at)
{
    QMutexLocker guard(&WatchWatermarks::storeLock());
    InHandEntry entry(*m_defaults, run.folderID, run.source);
    // The list is stored again under the new signature. Taking it through countedOutputs keeps
    // outputs of an older version from passing as counted for this one.
    const QStringList outputs = countedOutputs(entry.file, signature);
    if (outputs.contains(run.output))
        return;
    entry.file.insert(ledgerSignatureKey, signature);
    entry.file.insert(ledgerOutputsKey, outputs);
    // Only noted here, with the totals untouched. A source holds one expected move, and a later
    // one replaces it. An invalid time becomes 0, for which settleMoves uses the current time.
    entry.file.insert(ledgerMovingKey, QVariantMap{{ledgerOutputKey, run.output},
        {ledgerOriginalKey, std::max<qint64>(0, run.originalBytes)},
        {ledgerResultKey, std::max<qint64>(0, run.outputBytes)}, {ledgerDestinationKey, destination},
        {ledgerAtKey, at.isValid() ? at.toMSecsSinceEpoch() : qint64(0)}});
    entry.store(*m_defaults);
}

void WatchRunLedger::dropMove(const QUuid& folder, const QString& path)
{
    QMutexLocker guard(&WatchWatermarks::storeLock());
    InHandEntry entry(*m_defaults, folder, path);
    // Stored only when an expected move was there; otherwise an unknown source would gain an empty
    // entry in hand.
    if (entry.file.remove(ledgerMovingKey))
        entry.store(*m_defaults);
}

int WatchRunLedger::settleMoves()
{
    QMutexLocker guard(&WatchWatermarks::storeLock());
    const QVariantMap all = storedLedger(*m_defaults);
    int counted = 0;
    // Walks a snapshot, while each changed folder is written into a freshly read dictionary.
    // Written from `all`, the second changed folder would bring back the first one's old record,
    // and its outputs would be counted again at the next start.
    for (auto folder = all.constBegin(); folder != all.constEnd(); ++folder) {
        QVariantMap record = folder.value().toMap();
        QVariantMap inHand = record.value(ledgerInHandKey).toMap();
        bool changed = false;
        for (auto it = inHand.begin(); it != inHand.end();) {
            const QVariantMap file = it.value().toMap();
            // Empty when no move was expected; such an entry stays, with its counted outputs, for
            // the next attempt.
            const QVariantMap moving = file.value(ledgerMovingKey).toMap();
            // Still standing in its place: the next hand-over moves and counts it.
            if (moving.isEmpty() || FolderWatcher::signature(it.key()) == file.value(ledgerSignatureKey).toString()) {
                ++it;
                continue;
            }
            // The output adds to the totals only if it exists and is not yet listed as counted.
            // The entry is dropped either way, so a missing output is not looked for again.
            const QString output = moving.value(ledgerOutputKey).toString();
            if (!output.isEmpty() && FilePaths::exists(output)
                && !file.value(ledgerOutputsKey).toStringList().contains(output)) {
                const qint64 at = ledgerInteger(moving, ledgerAtKey);
                addToTotals(record, ledgerInteger(moving, ledgerOriginalKey), ledgerInteger(moving, ledgerResultKey),
                    moving.value(ledgerDestinationKey).toString(),
                    at > 0 ? QDateTime::fromMSecsSinceEpoch(at, Qt::UTC) : QDateTime::currentDateTimeUtc());
                ++counted;
            }
            // The original has left the watched folder: nothing more will be done for it.
            it = inHand.erase(it);
            changed = true;
        }
        if (!changed)
            continue;
        storeInHand(record, inHand);
        storeLedgerRecord(*m_defaults, storedLedger(*m_defaults), folder.key(), record);
    }
    return counted;
}

void WatchRunLedger::fileDone(const QUuid& folder, const QString& path)
{
    QMutexLocker guard(&WatchWatermarks::storeLock());
    const QVariantMap all = storedLedger(*m_defaults);
    const QString id = WatchFolder::idText(folder);
    if (!all.contains(id))
        return;
    QVariantMap record = all.value(id).toMap();
    QVariantMap inHand = record.value(ledgerInHandKey).toMap();
    // A source that was not in hand causes no write. Otherwise the folder's record goes with its
    // last source, unless it still has totals.
    if (!inHand.remove(path))
        return;
    storeInHand(record, inHand);
    storeLedgerRecord(*m_defaults, all, id, record);
}

QHash<QUuid, WatchRunLedger::Totals> WatchRunLedger::uncounted() const
{
    QMutexLocker guard(&WatchWatermarks::storeLock());
    QHash<QUuid, Totals> result;
    const QVariantMap all = storedLedger(*m_defaults);
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        const QUuid id = QUuid::fromString(it.key());
        const Totals totals = ledgerTotals(it.value().toMap());
        // Passes over keys that are no valid id, and folders that only have sources in hand.
        if (!id.isNull() && totals.files > 0)
            result.insert(id, totals);
    }
    return result;
}

void WatchRunLedger::settle(const QUuid& folder, const Totals& recorded, const std::function<void()>& record)
{
    QMutexLocker guard(&WatchWatermarks::storeLock());
    if (record)
        record();
    // Read only after the callback has run, so that anything it changed in the ledger is not
    // overwritten.
    const QVariantMap all = storedLedger(*m_defaults);
    const QString id = WatchFolder::idText(folder);
    if (!all.contains(id))
        return;
    QVariantMap entry = all.value(id).toMap();
    Totals totals = ledgerTotals(entry);
    // Subtracted rather than cleared, because files may have been counted since `recorded` was
    // taken: with 5 counted and 3 recorded, 2 stay for the next entry. At 0 or below,
    // storeLedgerTotals removes the totals.
    totals.files -= recorded.files;
    totals.originalBytes = std::max<qint64>(0, totals.originalBytes - recorded.originalBytes);
    totals.resultBytes = std::max<qint64>(0, totals.resultBytes - recorded.resultBytes);
    storeLedgerTotals(entry, totals);
    storeLedgerRecord(*m_defaults, all, id, entry);
}
