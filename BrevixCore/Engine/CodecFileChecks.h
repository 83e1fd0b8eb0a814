#pragma once
// Questions asked of a source file before or around its compression: is it a picture the
// application takes, and has it been cut short. Both are stateless and safe on any thread;
// neither reports errors (an unreadable file answers false).
//
// Codec is a namespace: the pipeline adds its encode functions to it elsewhere.

#include <QSet>
#include <QString>

namespace Codec {
// "part", "partial", "crdownload", "download", "tmp", "temp", "opdownload": made once.
const QSet<QString>& partialDownloadExtensions();

// The extension decides when it names a known type (a folder named album.jpg answers true without
// being looked at); otherwise partial downloads and hidden names are refused and the file is probed.
bool isPicture(const QString& path);
// A regular file (not a folder) that an image source opens as an image type holding a picture.
bool probePicture(const QString& path);

// True only when the file is certainly cut short: its end marker is missing (JPEG, PNG, GIF), or
// the lengths and places its container declares run past its last byte (every other format;
// ImageSource::isCutShort). The file is read once, at the size it has when it is opened: a file
// that grows meanwhile is judged by the bytes read, the same bytes an encode would decode.
bool isTruncated(const QString& path);
}
