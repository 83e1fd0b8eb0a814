#include "BrevixCore/Engine/EngineFiles.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageSource.h"

namespace EngineFiles {

QString fileSignature(const QString& path)
{
    const std::optional<FilePaths::FileStamp> stamp = FilePaths::stamp(path);
    const qint64 size = stamp ? stamp->size : 0;
    const double seconds = stamp ? double(stamp->modifiedMsecs) / 1000.0 : 0.0;
    return path + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') + QString::number(seconds, 'g', 17);
}

qint64 fileSize(const QString& path)
{
    const std::optional<FilePaths::FileStamp> stamp = FilePaths::stamp(path);
    return stamp ? stamp->size : 0;
}

std::optional<qint64> pixelCount(const QString& path)
{
    // Asked of every file before it starts: most files are read only as far as their headers.
    const std::optional<QSize> size = ImageSource::storedSize(path);
    if (!size)
        return std::nullopt;
    return qint64(size->width()) * size->height(); // both at most int range: the product fits
}

}
