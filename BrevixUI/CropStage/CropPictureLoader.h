#pragma once
// The crop stage's picture, loaded off the main thread: the file decoded upright by its own
// orientation, shrunk to a display copy of at most 4096 px on its long edge, then turned and
// flipped by the item's orientation. Beside it the picture's full upright size, which every
// geometry size comes from: a box or crop derived from the display copy would be wrong.
//
// Loads may finish out of order (two quick turns): only the newest load stores its result, so an
// older orientation never comes back with its sides swapped.

#include "BrevixCore/Pipeline/Orientation.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

struct CropPicture
{
    QImage display;   // null when the file could not be read as a picture
    std::optional<QSizeF> fullSize; // upright and turned; none when unknown
};

class CropPictureLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr int displayLongEdge = 4096;

    // Runs on a pool thread; must not touch the loader.
    using Decode = std::function<CropPicture(const QString& path, const Orientation& orientation)>;

    explicit CropPictureLoader(QObject* parent = nullptr);
    CropPictureLoader(Decode decode, QObject* parent = nullptr);

    // Starts a load; any earlier one still running is superseded.
    void load(const QString& path, const Orientation& orientation);
    // Drops whatever is running: nothing is delivered until the next load.
    void forget() { ++m_generation; }

    // The file's picture as the stage draws it.
    static CropPicture decodeFile(const QString& path, const Orientation& orientation);

signals:
    void loaded(const CropPicture& picture);
    // A load that finished after a newer one started; its picture was dropped.
    void superseded();

private:
    Decode m_decode;
    quint64 m_generation = 0;
};
