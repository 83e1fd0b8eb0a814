#pragma once
// An executor that runs the cache's decodes only when the test says, in the order it chooses, on
// the test's own thread; and a decoder that makes plain pictures of a chosen size per file.

#include "BrevixUI/Thumbnails/ThumbnailDecoder.h"
#include "BrevixUI/Thumbnails/ThumbnailExecutor.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMutex>

class ManualExecutor final : public ThumbnailExecutor {
public:
    void submit(ThumbnailWork work) override { works.append(std::move(work)); }
    void promote(const ThumbnailJobKey& key) override { promoted.append(key); }

    // Runs the index-th work submitted so far and delivers its result to the cache.
    void run(qsizetype index)
    {
        works[index].run([](qint64) {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }

    QList<ThumbnailWork> works;
    QList<ThumbnailJobKey> promoted;
};

class FakeDecoder final : public ThumbnailDecoder {
public:
    // Files not listed decode to nothing.
    QHash<QString, QSize> sizes;

    QImage decode(const ThumbnailRequest& request, const DecodeAdmission&) const override
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        const QSize size = sizes.value(request.path);
        if (size.isEmpty())
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        return image;
    }

    QList<ThumbnailRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

private:
    mutable QMutex m_mutex;
    mutable QList<ThumbnailRequest> m_requests;
};
