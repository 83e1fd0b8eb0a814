/*
 * Builds the title, body and action text of a notification from counts and a byte total, keeping
 * no state between calls. A finished batch gets its text straight from its count, while a watch
 * folder's entry is first turned into a tally whose numbers choose one of three wordings. Each
 * wording helper fills in the title and body of a content object that already has its action and
 * reveal path. Input with nothing to report gives no notification at all.
 */
#include "BrevixCore/Notifications/NotificationContent.h"

#include "Platform/Text/ByteCountFormatter.h"

#include <QDir>

#include <algorithm>

namespace {

const QString separator = QStringLiteral(" · ");

QString savedText(qint64 savedBytes)
{
    // A batch whose outputs grew has a negative saving; it is shown as zero bytes, so -500 reads
    // the same as 0.
    return ByteCountFormatter::fileString(std::max<qint64>(savedBytes, 0));
}

QString imagesCompressed(qint64 count)
{
    if (count == 1)
        return QStringLiteral("1 image compressed");
    return QString::number(count) + QStringLiteral(" images compressed");
}

struct Tally {
    // Wider than the entry's counts, so that adding up several large int values cannot overflow.
    qint64 compressed, failed, keptSmallest, keptAnimated, kept, total;
};

// Counts are tallies and cannot be negative; a stray negative one must not cancel out others.
Tally tallyOf(const WatchDigestEntry& entry)
{
    Tally t{};
    t.compressed = std::max(entry.compressed, 0);
    t.failed = std::max(entry.failed, 0);
    t.keptSmallest = std::max(entry.keptSmallest, 0);
    t.keptAnimated = std::max(entry.keptAnimated, 0);
    t.kept = t.keptSmallest + t.keptAnimated;
    t.total = t.compressed + t.failed + t.kept;
    return t;
}

void describeFailures(const Tally& t, const QString& label, NotificationContent& content)
{
    content.title = QString::number(t.failed) + QStringLiteral(" of ") + QString::number(t.total)
        + QStringLiteral(" could not be compressed");
    // Saved files outrank kept ones here: 2 failed, 3 compressed and 1 kept give "2 of 6 could not
    // be compressed" and "the rest were saved". The initial wording stands only when every file
    // failed.
    QString rest = QStringLiteral("nothing was saved");
    if (t.compressed > 0)
        rest = QStringLiteral("the rest were saved");
    else if (t.kept > 0)
        rest = QStringLiteral("the rest were already fine");
    content.body = label + separator + rest;
}

void describeCompressed(const Tally& t, const QString& label, qint64 savedBytes, NotificationContent& content)
{
    content.title = imagesCompressed(t.compressed);
    content.body = label + separator + savedText(savedBytes) + QStringLiteral(" saved");
    // With 5 compressed and 1 kept, the body ends in "1 left as it was"; with none kept the clause
    // is dropped.
    if (t.kept >= 1) {
        content.body += separator + QString::number(t.kept) + QStringLiteral(" left as ")
            + (t.kept == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    }
}

void describeKept(const Tally& t, const QString& label, NotificationContent& content)
{
    const QString count = QString::number(t.kept);
    // Relies on at least one kept file, which the caller's earlier checks ensure; with none, this
    // branch would announce 0 animations.
    if (t.keptSmallest == 0) {
        content.title = t.kept == 1 ? QStringLiteral("1 animation kept whole") : count + QStringLiteral(" animations kept whole");
        content.body = label + separator + QStringLiteral("compressing them would drop their frames");
        return;
    }
    if (t.keptAnimated == 0) {
        content.title = t.kept == 1 ? QStringLiteral("1 image was already as small as it gets")
                                    : count + QStringLiteral(" images were already as small as they get");
    } else {
        content.title = count + QStringLiteral(" images kept as they were");
    }
    content.body = label + separator + QStringLiteral("nothing needed changing");
}

}

std::optional<NotificationContent> NotificationContent::finished(int count, qint64 savedBytes,
                                                                 std::optional<int> savedPercent)
{
    if (count < 1)
        return std::nullopt;
    NotificationContent content;
    content.title = imagesCompressed(count);
    content.body = savedText(savedBytes) + QStringLiteral(" saved");
    // The minus sign is part of the text, so a saving of 42 is passed as 42 and reads "−42%".
    if (savedPercent)
        content.body += separator + QStringLiteral("−") + QString::number(*savedPercent) + QStringLiteral("%");
    content.actionTitle = QStringLiteral("Show");
    return content;
}

std::optional<NotificationContent> NotificationContent::watchDigest(const WatchDigestEntry& entry)
{
    const Tally t = tallyOf(entry);
    // Counts were raised to zero before summing, so an entry with only negative or zero counts
    // stops here.
    if (t.total < 1)
        return std::nullopt;
    const QString label = folderLabel(entry.folder);
    NotificationContent content;
    content.actionTitle = QStringLiteral("Show");
    // Without a separate destination, the action shows the watched folder itself.
    content.reveal = entry.destination.value_or(entry.folder);
    // The order is the priority: a single failure takes the title even beside many compressed
    // files, and the kept wording is reached only when nothing failed or was compressed.
    if (t.failed >= 1)
        describeFailures(t, label, content);
    else if (t.compressed >= 1)
        describeCompressed(t, label, entry.savedBytes, content);
    else
        describeKept(t, label, content);
    return content;
}

std::optional<NotificationContent> NotificationContent::watchDigest(const QString& folder,
                                                                    const std::optional<QString>& destination,
                                                                    int compressed, int failed, int keptSmallest,
                                                                    int keptAnimated, qint64 savedBytes)
{
    WatchDigestEntry entry;
    entry.folder = folder;
    entry.destination = destination;
    entry.compressed = compressed;
    entry.failed = failed;
    entry.keptSmallest = keptSmallest;
    entry.keptAnimated = keptAnimated;
    entry.savedBytes = savedBytes;
    return watchDigest(entry);
}

QString NotificationContent::folderLabel(const QString& folder)
{
    // Cleaning first resolves "." and ".." parts, which would otherwise show up as names:
    // "/home/Photos/Old/../Inbox/" gives "Photos / Inbox".
    const QString cleaned = QDir::cleanPath(folder);
    const QStringList parts = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return cleaned; // the root reads "/"
    if (parts.size() == 1)
        return parts.front();
    // At least two parts remain here, so the second-to-last index is valid.
    return parts[parts.size() - 2] + QStringLiteral(" / ") + parts.back();
}
