#include "BrevixUI/PreviewPictures/DisplayPicture.h"

#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"
#include "Platform/ImageIO/ImageSource.h"

std::optional<QImage> DisplayPicture::read(const QString& path)
{
    const std::optional<ImageSource> source = ImageSource::open(path); // regular files only
    // A file cut short would show its missing rows blank: it is no picture to compare with.
    if (!source || source->count() < 1 || source->isCutShort())
        return std::nullopt;
    const std::optional<Picture> decoded = source->decode();
    if (!decoded || decoded->isNull())
        return std::nullopt;
    return fromPicture(*decoded);
}

std::optional<QImage> DisplayPicture::fromPicture(const Picture& picture)
{
    if (picture.isNull())
        return std::nullopt;
    // None from the conversion means already sRGB or a profile lcms2 cannot read: shown as sRGB.
    std::optional<Picture> inSRGB = ColourConversion::toSRGB(picture);
    const Picture shown = inSRGB ? std::move(*inSRGB) : picture.to8Bit();
    // Read in place and converted in one pass: a 48-megapixel picture is 192 MB a copy.
    const QImage pixels(reinterpret_cast<const uchar*>(shown.pixels.constData()), shown.width, shown.height,
        shown.bytesPerLine(), shown.premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    const QImage image = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    return image;
}

Picture DisplayPicture::toPicture(const QImage& image)
{
    Picture picture = Picture::fromQImage(image);
    // Opaque pixels read the same either way: no pass over them is needed.
    if (picture.premultiplied && !picture.hasTransparency())
        picture.premultiplied = false;
    return picture.unpremultipliedCopy();
}
