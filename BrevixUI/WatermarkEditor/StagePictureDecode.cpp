/*
 * Decodes a picture file on the global thread pool and delivers it through loaded() on the
 * loader's own thread. Each load() has its own watcher, so several can run at once, and m_running
 * counts those not yet delivered. decodeFile() is the default decoder; another can be passed in.
 */
#include "BrevixUI/WatermarkEditor/StagePictureDecode.h"

#include "Platform/ImageIO/ImageSource.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

StagePictureDecode::StagePictureDecode(QObject* parent) : StagePictureDecode(&StagePictureDecode::decodeFile, parent)
{
}

StagePictureDecode::StagePictureDecode(Decode decode, QObject* parent) : QObject(parent), m_decode(std::move(decode))
{
}

void StagePictureDecode::load(const QString& path)
{
    ++m_running;
    auto* watcher = new QFutureWatcher<std::shared_ptr<const Picture>>(this);
    // Connected before setFuture(), so that a decode that ends quickly cannot finish unnoticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path] {
        watcher->deleteLater();
        // Counted down before the signal, so a slot that asks isLoading() no longer finds this
        // load in the count.
        --m_running;
        emit loaded(path, watcher->result());
    });
    // The decoder and the path are copied into the task, which therefore never reads this object
    // and may outlive it.
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [decode = m_decode, path] {
        // Nothing a decoder throws may end the program: the stage shows its mat instead.
        try {
            return decode(path);
        } catch (...) {
            return std::shared_ptr<const Picture>();
        }
    }));
}

std::shared_ptr<const Picture> StagePictureDecode::decodeFile(const QString& path)
{
    const std::optional<ImageSource> source = ImageSource::open(path); // regular files only, bounded
    // A file cut short would show its missing rows blank.
    if (!source || source->count() < 1 || source->isCutShort())
        return nullptr;
    ImageSource::DecodeOptions options;
    options.maxPixelSize = longEdge;
    options.applyOrientation = true;
    std::optional<Picture> decoded = source->decode(options);
    if (!decoded || decoded->isNull())
        return nullptr;
    return std::make_shared<const Picture>(std::move(*decoded));
}
