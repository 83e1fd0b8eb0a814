#include "BrevixUI/CropStage/CropPictureLoader.h"

#include "BrevixUI/PreviewPictures/DisplayPicture.h"

#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"
#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"
#include "BrevixCore/Settings/PictureSize.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/OrientationTransform.h"
#include "Platform/ImageIO/SourceBytes.h"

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

namespace {

// The display copy, upright by the file's own orientation and then turned by the item's. A JPEG
// is made small in its inverse DCT and turned band by band as it is decoded, in the screen's
// pixels from the start; every other format is decoded to the exact size, upright, and turned
// after. A turn that cannot be made leaves the picture as it is.
std::optional<QImage> displayCopy(const ImageSource& source, const Orientation& orientation, int longEdge)
{
    const int itemTurn = OrientationDrawing::asExifOrientation(orientation);
    if (source.format() == PictureFormat::jpeg) {
        std::optional<QImage> shrunk =
            source.decodeJpegForScreen(longEdge, OrientationTransform::combined(source.orientation(), itemTurn));
        if (!shrunk || shrunk->isNull())
            return std::nullopt;
        // Even 1/8 of a very long panorama can be wider than the copy may be.
        if (qMax(shrunk->width(), shrunk->height()) > longEdge)
            *shrunk = shrunk->scaled(longEdge, longEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Pixels as decoded and a profile beside them: shown in sRGB, as every other picture is.
        ColourConversion::toSRGBInPlace(*shrunk, source.iccProfile());
        return shrunk;
    }
    ImageSource::DecodeOptions options;
    options.maxPixelSize = longEdge;
    std::optional<Picture> decoded = source.decode(options);
    if (!decoded || decoded->isNull())
        return std::nullopt;
    std::optional<QImage> shown = DisplayPicture::fromPicture(*decoded);
    if (!shown || shown->isNull())
        return std::nullopt;
    return OrientationTransform::apply(*shown, itemTurn);
}

}

CropPicture CropPictureLoader::decodeFile(const QString& path, const Orientation& orientation)
{
    CropPicture picture;
    // The source and the size below read the same file: it is read once.
    const SourceBytes::ReuseScope readOnce;
    const std::optional<ImageSource> source = ImageSource::open(path); // regular files only
    // A file cut short would show its missing rows blank; without pixels the placeholder stays.
    if (!source || source->count() < 1 || source->isCutShort())
        return picture;
    // Made at the display copy's size from the start, so a 48-megapixel photo never exists here at
    // full size, and turned on the small copy.
    std::optional<QImage> display = displayCopy(*source, orientation, displayLongEdge);
    if (!display)
        return picture;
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
    picture.display = std::move(*display);
    picture.fullSize = full;
    return picture;
}
