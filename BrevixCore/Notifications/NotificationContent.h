// What a desktop notification says: the end of a long batch, or a watch folder's run once the
// folder has gone quiet. Composing is pure; whether and when to post belongs to the notifiers.
#pragma once

#include "BrevixCore/WatchFolders/WatchDigestEntry.h"

#include <QString>

#include <optional>

struct NotificationContent {
    QString title;
    QString body;
    QString actionTitle;
    std::optional<QString> reveal; // the file or folder the action shows

    // The end of a batch of `count` outputs; none when there were none. `savedPercent` is the
    // whole-number saving, left out of the text when unknown.
    static std::optional<NotificationContent> finished(int count, qint64 savedBytes, std::optional<int> savedPercent);

    // One watch folder's digest; none when nothing was tallied.
    static std::optional<NotificationContent> watchDigest(const WatchDigestEntry& entry);
    static std::optional<NotificationContent> watchDigest(const QString& folder, const std::optional<QString>& destination,
                                                          int compressed, int failed, int keptSmallest, int keptAnimated,
                                                          qint64 savedBytes);

    // How a notification names a watched folder: its parent's name and its own, " / " between
    // ("Photos / Inbox"), or the one name there is for a folder directly under the root.
    static QString folderLabel(const QString& folder);

    bool operator==(const NotificationContent&) const = default;
};
