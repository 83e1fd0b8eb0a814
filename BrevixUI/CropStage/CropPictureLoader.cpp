#include "BrevixUI/CropStage/CropPictureLoader.h"

#include "BrevixUI/PreviewPictures/DisplayPicture.h"

#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"
#include "BrevixCore/Settings/PictureSize.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

CropPictureLoader::CropPictureLoader(QObject* parent)
    : CropPictureLoader(&CropPictureLoader::decodeFile, parent)
{
}

CropPictureLoader::CropPictureLoader(Decode decode, QObject* parent)
    : QObject(parent)
    , m_decode(std::move(decode))
{
}

void CropPictureLoader::load(const QString& path, const Orientation& orientation)
{
    const quint64 generation = ++m_generation;
    // The watcher is the loader's child: a loader that goes away takes its deliveries with it,
    // while the pool task, which holds only copies, runs out on its own.
    auto* watcher = new QFutureWatcher<CropPicture>(this);
    connect(watcher, &QFutureWatcher<CropPicture>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == m_generation)
            emit loaded(watcher->result());
        else
            emit superseded();
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         [decode = m_decode, path, orientation] { return decode(path, orientation); }));
}

CropPicture CropPictureLoader::decodeFile(const QString& path, const Orientation& orientation)
{
    CropPicture picture;
    std::optional<QSize> upright = PictureSize::read(path);
    std::optional<QImage> decoded = DisplayPicture::read(path);
    if (!decoded || decoded->isNull()) {
        // Without pixels there is nothing to frame; the placeholder stays.
        return picture;
    }
    if (!upright)
        upright = decoded->size();
    QImage display = *decoded;
    decoded.reset();
    if (std::max(display.width(), display.height()) > displayLongEdge)
        display = display.scaled(displayLongEdge, displayLongEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!orientation.isIdentity()) {
        // A turn that cannot be made leaves the picture as it is.
        if (const std::optional<Picture> turned =
                OrientationDrawing::apply(orientation, DisplayPicture::toPicture(display))) {
            if (const std::optional<QImage> shown = DisplayPicture::fromPicture(*turned))
                display = *shown;
        }
    }
    QSizeF full(*upright);
    if (orientation.swapsSides())
        full.transpose();
    picture.display = display;
    picture.fullSize = full;
    return picture;
}
