#pragma once
// The stage's pictures, resolved off the main thread: reading and framing a 48-megapixel
// original takes seconds, so the main thread only asks and later takes the pictures in. The
// workers share one set of preview caches (one job at a time, so stepping back and forth between
// neighbouring pictures reads nothing again).
//
// Only the newest request delivers: a result that finishes after a newer request started is
// dropped. Deliveries go through a watcher owned by the loader, so a loader that goes away (with
// its stage) takes them with it; the job, holding only copies, runs out on its own.

#include "BrevixUI/SplitPreview/StagePictures.h"

#include <QObject>

#include <functional>

class StagePictureLoader : public QObject
{
    Q_OBJECT
public:
    // Runs on a worker thread; must not touch the loader.
    using Resolve = std::function<StagePictures::Pictures(const StagePictures::Request&)>;

    explicit StagePictureLoader(QObject* parent = nullptr);
    StagePictureLoader(Resolve resolve, QObject* parent = nullptr);

    // Starts resolving; any earlier request still running is superseded.
    void load(const StagePictures::Request& request);
    bool isLoading() const { return m_running > 0; }

    // The shared worker caches, used one job at a time.
    static StagePictures::Pictures resolveShared(const StagePictures::Request& request);
    // Only the original and the result, from the same caches: whether the pair can be shown.
    static StagePictures::Pictures resolveAvailable(const StagePictures::Request& request);

signals:
    void loaded(const StagePictures::Pictures& pictures);

private:
    Resolve m_resolve;
    quint64 m_generation = 0;
    int m_running = 0;
};
