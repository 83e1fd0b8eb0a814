#include "BrevixUI/AppModel/StatusWord.h"

QString statusWord(const BatchItem& item)
{
    // A picture that gave way to its original was skipped, whatever happened to it since.
    if (item.alreadyOptimal)
        return QStringLiteral("Skipped");
    switch (item.status.kind) {
    case ItemStatus::Kind::queued:
        return item.hasEarlierSave ? QStringLiteral("Changed") : QStringLiteral("Queued");
    case ItemStatus::Kind::processing:
        return QStringLiteral("Compressing");
    case ItemStatus::Kind::ready:
        return item.hasEarlierSave ? QStringLiteral("Changed") : QStringLiteral("Ready");
    case ItemStatus::Kind::saved:
        return QStringLiteral("Saved");
    case ItemStatus::Kind::cancelled:
        return QStringLiteral("Cancelled");
    case ItemStatus::Kind::failed:
        // A failure with no result at all means the file could not be read, unless it was read and
        // only its encoder failed.
        return item.compressedBytes || item.status.inEncoding ? QStringLiteral("Failed") : QStringLiteral("Unreadable");
    }
    return QStringLiteral("Queued");
}
