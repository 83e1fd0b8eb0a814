/*
 * Keeps the list of recent save folders as JSON in the preferences store. record() runs the full
 * round: stored() decodes the saved list, inserting() puts the folder in front, and save() encodes
 * the result and writes it back. existing() takes the same decoded list but filters it for use,
 * without writing.
 */
#include "BrevixUI/Preferences/RecentDestinations.h"

#include "BrevixUI/Preferences/SaveLocation.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/SecurityScope/SecurityScope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace RecentDestinations {

namespace {

// The reference date of "lastUsed".
const QDateTime epoch2001(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

QList<Entry> stored(const DefaultsStore& store)
{
    const std::optional<QByteArray> data = store.dataValue(key);
    return data ? decode(*data) : QList<Entry>{};
}

} // namespace

QList<Entry> decode(const QByteArray& data)
{
    QList<Entry> entries;
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return entries;
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        const QJsonValue path = object.value(QStringLiteral("path"));
        const QJsonValue bookmark = object.value(QStringLiteral("bookmark"));
        const QJsonValue lastUsed = object.value(QStringLiteral("lastUsed"));
        if (!path.isString())
            continue;
        // The year 1 date stands for an entry with no lastUsed, which is kept and merely looks
        // very old.
        Entry entry{path.toString(), std::nullopt, QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)};
        if (bookmark.isString()) {
            const auto decoded = QByteArray::fromBase64Encoding(bookmark.toString().toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            // A bookmark that is present but not valid Base64 drops its whole entry, while a
            // missing or null one leaves the entry without a bookmark.
            if (!decoded)
                continue;
            entry.bookmark = *decoded;
        } else if (!bookmark.isUndefined() && !bookmark.isNull()) {
            continue;
        }
        // Seconds may have a fraction: 1.5 becomes 1500 ms after the reference date. encode()
        // divides by 1000 to get 1.5 back.
        if (lastUsed.isDouble())
            entry.lastUsed = epoch2001.addMSecs(qint64(lastUsed.toDouble() * 1000));
        else if (!lastUsed.isUndefined() && !lastUsed.isNull())
            continue;
        entries.append(entry);
    }
    return entries;
}

QByteArray encode(const QList<Entry>& entries)
{
    QJsonArray array;
    for (const Entry& entry : entries) {
        QJsonObject object{{QStringLiteral("path"), entry.path},
                           {QStringLiteral("lastUsed"), double(epoch2001.msecsTo(entry.lastUsed)) / 1000.0}};
        if (entry.bookmark)
            object.insert(QStringLiteral("bookmark"), QString::fromLatin1(entry.bookmark->toBase64()));
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<Entry> inserting(const QString& folder, const std::optional<QByteArray>& bookmark, const QDateTime& at,
                       const QList<Entry>& entries)
{
    // With A B C D E stored, recording C gives C A B D E, and recording F gives F A B C D. Paths
    // are compared as exact text, so "/a" and "/a/" count as two folders.
    QList<Entry> list{Entry{folder, bookmark, at}};
    for (const Entry& entry : entries) {
        if (entry.path != folder)
            list.append(entry);
    }
    return list.mid(0, limit);
}

void save(const QList<Entry>& entries, DefaultsStore& store)
{
    store.setData(key, encode(entries));
}

void record(const QString& folder, DefaultsStore& store, const QDateTime& at)
{
    // Starts from stored(), not existing(), so folders that are unusable just now keep their
    // places in the saved list.
    save(inserting(folder, SecurityScope::bookmark(folder), at, stored(store)), store);
}

QList<Entry> existing(const DefaultsStore& store)
{
    QList<Entry> entries = stored(store);
    // Only the returned copy is filtered, so a folder left out here is listed again once
    // isUsableFolder() accepts it, provided newer ones have not pushed it off the list.
    entries.removeIf([](const Entry& entry) { return !SaveLocation::isUsableFolder(entry.path); });
    return entries;
}

} // namespace RecentDestinations
