#include "BrevixUI/CropStage/CropPictureLoader.h"

#include "BrevixUI/PreviewPictures/DisplayPicture.h"

#include "BrevixCore/Engine/CodecFileChecks.h"
#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"
#include "BrevixCore/Settings/PictureSize.h"
#include "Platform/ImageIO/ImageSource.h"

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
    const std::optional<ImageSource> source = ImageSource::open(path); // regular files only
    // A file cut short would show its missing rows blank; without pixels the placeholder stays.
    if (!source || source->count() < 1 || source->isCutShort() || Codec::isTruncated(path))
        return picture;
    // Decoded straight to the display copy's size: a JPEG scales in its DCT, so a 48-megapixel
    // photo never exists here at full size.
    ImageSource::DecodeOptions options;
    options.maxPixelSize = displayLongEdge;
    std::optional<Picture> decoded = source->decode(options);
    if (!decoded || decoded->isNull())
        return picture;
    std::optional<QImage> shown = DisplayPicture::fromPicture(*decoded);
    decoded.reset();
    if (!shown || shown->isNull())
        return picture;
    QImage display = std::move(*shown);
    if (!orientation.isIdentity()) {
        // A turn that cannot be made leaves the picture as it is.
        if (const std::optional<Picture> turned =
                OrientationDrawing::apply(orientation, DisplayPicture::toPicture(display))) {
            if (const std::optional<QImage> turnedShown = DisplayPicture::fromPicture(*turned))
                display = *turnedShown;
        }
    }
    // Every geometry size comes from the full upright size, never from the copy.
    QSizeF full;
    if (const std::optional<QSize> upright = PictureSize::read(path)) {
        full = QSizeF(*upright);
    } else {
        full = QSizeF(source->pixelWidth(), source->pixelHeight());
        if (source->orientation() >= 5) // EXIF orientations 5 to 8 stand the picture on its side
            full.transpose();
    }
    if (orientation.swapsSides())
        full.transpose();
    picture.display = display;
    picture.fullSize = full;
    return picture;
}
