#pragma once
// The last five folders saved into, newest first, each with a bookmark, under
// "recentSaveFolders" of the given store: data holding a compact JSON array of objects with
// "path", "bookmark" (Base64, left out when none) and "lastUsed" (seconds since 1 January 2001).
// Reading drops only the entries it cannot read.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class DefaultsStore;

namespace RecentDestinations {

struct Entry
{
    QString path;
    std::optional<QByteArray> bookmark;
    QDateTime lastUsed;

    bool operator==(const Entry&) const = default;
};

inline const QString key = QStringLiteral("recentSaveFolders");
constexpr int limit = 5;

QList<Entry> decode(const QByteArray& data);
QByteArray encode(const QList<Entry>& entries);
// The folder in front (any entry with its path goes), cut to five.
QList<Entry> inserting(const QString& folder, const std::optional<QByteArray>& bookmark, const QDateTime& at,
                       const QList<Entry>& entries);
void save(const QList<Entry>& entries, DefaultsStore& store);
// Puts the folder, with a fresh bookmark when one can be made, at the front of the stored list.
void record(const QString& folder, DefaultsStore& store, const QDateTime& at);
// The stored list without the folders that are gone or are no longer folders one can save into.
QList<Entry> existing(const DefaultsStore& store);

} // namespace RecentDestinations
