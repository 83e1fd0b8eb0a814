#include "BrevixCore/Engine/EngineFiles.h"

#include "Platform/ImageIO/ImageSource.h"

#include <QFileInfo>

namespace EngineFiles {

QString fileSignature(const QString& path)
{
    const QFileInfo info(path);
    const bool readable = info.exists();
    const qint64 size = readable ? info.size() : 0;
    const double seconds = readable ? double(info.lastModified().toMSecsSinceEpoch()) / 1000.0 : 0.0;
    return path + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') + QString::number(seconds, 'g', 17);
}

qint64 fileSize(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

std::optional<qint64> pixelCount(const QString& path)
{
    const auto source = ImageSource::open(path);
    if (!source || source->count() < 1)
        return std::nullopt;
    const qint64 width = source->pixelWidth();
    const qint64 height = source->pixelHeight();
    if (width < 1 || height < 1)
        return std::nullopt;
    return width * height; // both at most int range: the product fits
}

}
