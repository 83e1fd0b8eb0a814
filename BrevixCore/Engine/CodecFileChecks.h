#pragma once
// Questions asked of a source file before or around its compression: is it a picture the
// application takes, and has a JPEG or PNG been cut short. Both are stateless and safe on any
// thread; neither reports errors (an unreadable file answers false).
//
// Codec is a namespace: the pipeline adds its encode functions to it elsewhere.

#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

namespace Codec {
// "part", "partial", "crdownload", "download", "tmp", "temp", "opdownload": made once.
const QSet<QString>& partialDownloadExtensions();

// The extension decides when it names a known type (a folder named album.jpg answers true without
// being looked at); otherwise partial downloads and hidden names are refused and the file is probed.
bool isPicture(const QString& path);
// A regular file (not a folder) that an image source opens as an image type holding a picture.
bool probePicture(const QString& path);

// True only when a JPEG or PNG file is certainly cut short: no end marker after its image data.
// Reads 8 bytes from the start and at most 64 from the end; the whole file only when the tail
// lacks the end marker.
bool isTruncated(const QString& path);

// The last min(count, size) bytes of a regular file, or none when it cannot be read.
std::optional<QByteArray> fileTail(const QString& path, qint64 count);
// Where a JPEG's scan data begins: just after the header of its first start-of-scan segment.
std::optional<qsizetype> jpegScanDataStart(QByteArrayView data);
// The last occurrence of needle in data at or above lowerBound, as [start, end); needles shorter
// than 2 bytes and lower bounds at or past the end are never found.
std::optional<std::pair<qsizetype, qsizetype>> lastRange(QByteArrayView needle, QByteArrayView data, qsizetype lowerBound);
}
