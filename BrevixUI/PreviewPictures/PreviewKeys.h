#pragma once
// What the preview caches file their pictures under. A file is named by its path, size and
// modification time, so a file rewritten in place is read again; a framed or watermarked original
// by everything that shapes its look (but no file identity: it is remade only once it has left
// its cache). HoldKey, the look of a result, lives beside ResultHold in the app model.

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixUI/AppModel/ResultHold.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace PreviewImages {

// A file's identity when it was looked at.
struct Key
{
    QString url;
    qint64 bytes = -1;  // -1: the size could not be read
    QDateTime modified; // unknownDate() when it could not be read

    bool operator==(const Key&) const = default;
};

// The date that stands for an unknown modification time: the start of 1601 UTC, which no file
// on a Linux file system carries in practice.
QDateTime unknownDate();
// The file's size and modification time as the file system gives them now; a file that cannot
// be looked at still gets a key, with -1 and the unknown date.
Key fileKey(const QString& url);

// How an original is framed: turned, straightened and cropped for a box (0 by 0 when there is
// none), the angle already clamped.
struct FramingKey
{
    QString url;
    CropChoice crop;
    int boxWidth = 0;
    int boxHeight = 0;
    Orientation orientation;
    double straighten = 0;

    bool operator==(const FramingKey&) const = default;
};

// A framed original. The crop is always a fill crop here: a fit crop is never framed.
using CropKey = FramingKey;

// A watermarked original: the framing as it was asked for (fit kept, the box as given), the mark
// as its JSON text and the picture's place in the batch, which the counter token shows.
struct MarkKey
{
    FramingKey framing;
    QByteArray mark;
    int index = 0;
    int count = 0;

    bool operator==(const MarkKey&) const = default;
};

// A result picture kept for its source while the picture is compressed again.
struct Held
{
    Key file;        // the result file when it was recorded
    HoldKey key;     // the look it was recorded under
    QImage image;
    std::optional<qint64> bytes; // the item's result bytes then
};

// What the caches hold of an item's last result, without its picture: the look it was recorded
// under and the item's result bytes then. Small enough to travel to the main thread.
struct HeldBytes
{
    QString sourceURL;
    HoldKey key;
    std::optional<qint64> bytes;

    bool operator==(const HeldBytes&) const = default;
};

}
