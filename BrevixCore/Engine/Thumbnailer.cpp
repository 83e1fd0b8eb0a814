/*
 * Opens an image if given a path, then decodes it within a pixel bound, giving none when it holds
 * no picture.
 */
#include "BrevixCore/Engine/Thumbnailer.h"

#include "Platform/ImageIO/ImageSource.h"

std::optional<Picture> Thumbnailer::thumbnail(const QString& path, int maxPixel)
{
    const auto source = ImageSource::open(path);
    if (!source)
        return std::nullopt;
    return thumbnail(*source, maxPixel);
}

std::optional<Picture> Thumbnailer::thumbnail(const ImageSource& source, int maxPixel)
{
    if (source.count() < 1)
        return std::nullopt;
    // A bound of 0 or less becomes 1.
    return source.decode({ qMax(1, maxPixel), true });
}
