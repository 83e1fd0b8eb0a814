/*
 * Makes the stage's frames and limits how many are being made. render() works from the Job alone,
 * so it can run on a pool thread, while the queue's own state changes only in request(), start()
 * and the finished handler. At most one job runs and one waits; finishing one starts the other.
 */
#include "BrevixUI/WatermarkEditor/StageRender.h"

#include "BrevixCore/Watermark/Watermarker.h"
#include "BrevixUI/PreviewPictures/DisplayPicture.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

namespace StageRender {

StageFrame render(const Job& job)
{
    StageFrame frame;
    frame.path = job.path;
    // Without a picture the frame still names its path, with a null image, no placements and a
    // pixel width of 0.
    if (!job.picture || job.picture->isNull())
        return frame;
    std::optional<Picture> framed;
    if (job.framing) {
        const QSize size(job.picture->width, job.picture->height);
        const QRect region = Codec::framedRegion(size, *job.framing);
        // Framing that keeps the whole picture needs no cut, which spares a copy.
        if (region != QRect(QPoint(0, 0), size))
            framed = Codec::cut(*job.picture, region);
    }
    const Picture& picture = framed ? *framed : *job.picture;
    std::optional<Picture> marked;
    // A mark the renderer fails on leaves the plain picture, as a blank one does.
    try {
        marked = Watermarker::draw(job.mark, picture, job.tokens);
        frame.placements = Watermarker::placements(job.mark, picture, job.tokens);
    } catch (...) {
        // draw() may have succeeded before placements() threw, so both results are dropped
        // together.
        marked.reset();
        frame.placements.clear();
    }
    std::optional<QImage> shown = DisplayPicture::fromPicture(marked ? *marked : picture);
    if (shown)
        frame.image = std::move(*shown);
    frame.pixelWidth = picture.width;
    return frame;
}

}

void StageRenderQueue::request(StageRender::Job job)
{
    if (m_running) {
        // An older waiting job is overwritten and never rendered.
        m_waiting = std::move(job);
        return;
    }
    start(std::move(job));
}

void StageRenderQueue::start(StageRender::Job job)
{
    m_running = true;
    auto* watcher = new QFutureWatcher<StageFrame>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_running = false;
        const StageFrame frame = watcher->result();
        if (m_waiting) {
            StageRender::Job next = std::move(*m_waiting);
            m_waiting.reset();
            start(std::move(next));
        }
        // Emitted after the waiting job has started, so isBusy() is already true again for
        // listeners in that case.
        emit rendered(frame);
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [job = std::move(job)] { return StageRender::render(job); }));
}
