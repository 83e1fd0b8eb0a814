/*
 * Runs picture requests one at a time on a pool thread and reports back on the loader's own
 * thread. load numbers each request, and the finished handler emits only if that number is still
 * the newest. The static resolvers share one set of caches and hold its lock while they use it.
 */
#include "BrevixUI/SplitPreview/StagePictureLoader.h"

#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// The caches of the worker side, apart from the main thread's: one job at a time takes the lock.
struct Workers
{
    QMutex lock;
    PreviewImages::Service images;
    QThreadPool pool; // last: destroyed first, waiting for a job still running

    Workers() { pool.setMaxThreadCount(1); }
};

Workers& workers()
{
    // Built on the first call; C++ makes this initialisation safe between threads.
    static Workers shared;
    return shared;
}

}

StagePictureLoader::StagePictureLoader(QObject* parent)
    : StagePictureLoader(&StagePictureLoader::resolveShared, parent)
{
}

StagePictureLoader::StagePictureLoader(Resolve resolve, QObject* parent)
    : QObject(parent)
    , m_resolve(std::move(resolve))
{
}

StagePictures::Pictures StagePictureLoader::resolveShared(const StagePictures::Request& request)
{
    Workers& shared = workers();
    QMutexLocker locked(&shared.lock);
    return StagePictures::resolve(request, shared.images);
}

StagePictures::Pictures StagePictureLoader::resolveAvailable(const StagePictures::Request& request)
{
    Workers& shared = workers();
    QMutexLocker locked(&shared.lock);
    StagePictures::Pictures pictures;
    pictures.original = shared.images.original(request.item.sourceURL);
    pictures.result = shared.images.resultImage(request.item, request.hold);
    pictures.held = shared.images.heldBytes(request.item);
    return pictures;
}

void StagePictureLoader::load(const StagePictures::Request& request)
{
    const quint64 generation = ++m_generation;
    ++m_running;
    auto* watcher = new QFutureWatcher<StagePictures::Pictures>(this);
    connect(watcher, &QFutureWatcher<StagePictures::Pictures>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Superseded jobs are not cancelled and count down here too, so isLoading stays true until
        // the last one has ended.
        --m_running;
        if (generation == m_generation)
            emit loaded(watcher->result());
    });
    // Set after connecting, so a job that finishes at once is not missed. The job gets copies of
    // the resolver and the request and never uses `this`.
    watcher->setFuture(
        QtConcurrent::run(&workers().pool, [resolve = m_resolve, request] { return resolve(request); }));
}
