// The watermark stage's picture, decoded off the main thread: the file upright by its own
// orientation, at most 3000 px on its long edge, in its own colour space (the renderer draws
// there, as it does for an export). A file that is not a regular, readable, complete picture, or
// that is beyond the decoder's limits, gives none.
//
// Loads may finish out of order when the user steps through pictures faster than they decode:
// each result comes back with the path it was decoded from, and the stage keeps only the one of
// the picture it shows now. Deliveries go through a watcher owned by the loader, so a loader that
// goes away takes them with it; the pool task holds only copies and runs out on its own.
#pragma once

#include "Platform/ImageIO/Picture.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class StagePictureDecode : public QObject {
    Q_OBJECT

public:
    static constexpr int longEdge = 3000;

    // Runs on a pool thread (or on the spot for a proof); must not touch the loader. Null: unreadable.
    using Decode = std::function<std::shared_ptr<const Picture>(const QString& path)>;

    explicit StagePictureDecode(QObject* parent = nullptr);
    StagePictureDecode(Decode decode, QObject* parent = nullptr);

    // Starts decoding on a pool thread; the result arrives through loaded().
    void load(const QString& path);
    // Decodes on the calling thread.
    std::shared_ptr<const Picture> decodeNow(const QString& path) const { return m_decode(path); }
    bool isLoading() const { return m_running > 0; }

    static std::shared_ptr<const Picture> decodeFile(const QString& path);

signals:
    void loaded(const QString& path, std::shared_ptr<const Picture> picture);

private:
    Decode m_decode;
    int m_running = 0;
};
