/*
 * Settles the question by name where it can, and opens the file only when the extension names no
 * known type and the name is neither a partial download nor hidden.
 */
#include "BrevixCore/Engine/CodecFileChecks.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Types/UniformType.h"

#include <QFileInfo>

const QSet<QString>& Codec::partialDownloadExtensions()
{
    static const QSet<QString> kExtensions { QStringLiteral("part"), QStringLiteral("partial"), QStringLiteral("crdownload"),
        QStringLiteral("download"), QStringLiteral("tmp"), QStringLiteral("temp"), QStringLiteral("opdownload") };
    return kExtensions;
}

bool Codec::isPicture(const QString& path)
{
    const QFileInfo info(path);
    // Lower case to match the set of partial extensions, so film.PART is refused just as film.part
    // is.
    const QString extension = info.suffix().toLower();
    if (!extension.isEmpty()) {
        // A known type ends the matter either way: other kinds of file and SVG are refused here
        // without a probe.
        if (const auto type = UniformType::fromFilenameExtension(extension))
            return UniformType::conforms(*type, UniformType::image) && !UniformType::conforms(*type, UniformType::svg);
    }
    if (partialDownloadExtensions().contains(extension))
        return false;
    // Names with a known extension never get this far, so .photo.jpg has already answered true.
    if (info.fileName().startsWith(QLatin1Char('.')))
        return false;
    return probePicture(path);
}

bool Codec::probePicture(const QString& path)
{
    if (!FilePaths::exists(path) || FilePaths::isDirectory(path))
        return false;
    const auto source = ImageSource::open(path);
    if (!source)
        return false;
    const QString type = source->typeIdentifier();
    if (type.isEmpty() || !UniformType::exists(type) || !UniformType::conforms(type, UniformType::image))
        return false;
    return source->count() >= 1;
}

bool Codec::isTruncated(const QString& path)
{
    const auto source = ImageSource::open(path);
    return source && source->isCutShort();
}
