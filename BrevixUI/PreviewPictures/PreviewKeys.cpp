/*
 * Builds the file identity that cached originals are looked up by, from a fresh look at the file
 * system.
 */
#include "BrevixUI/PreviewPictures/PreviewKeys.h"

#include <QFileInfo>
#include <QTimeZone>

QDateTime PreviewImages::unknownDate()
{
    return QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc());
}

PreviewImages::Key PreviewImages::fileKey(const QString& url)
{
    Key key;
    key.url = url;
    key.modified = unknownDate();
    const QFileInfo info(url);
    // A symbolic link whose target is gone counts as missing too.
    if (!info.exists())
        return key;
    key.bytes = info.size();
    const QDateTime modified = info.fileTime(QFileDevice::FileModificationTime);
    if (modified.isValid())
        key.modified = modified.toUTC();
    return key;
}
