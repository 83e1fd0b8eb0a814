#include "BrevixUI/PreviewPictures/DisplayPicture.h"

#include "BrevixCore/Engine/CodecFileChecks.h"
#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"
#include "Platform/ImageIO/ImageSource.h"

#include <QColorSpace>

std::optional<QImage> DisplayPicture::read(const QString& path)
{
    const std::optional<ImageSource> source = ImageSource::open(path); // regular files only
    // A file cut short would show its missing rows blank: it is no picture to compare with.
    if (!source || source->count() < 1 || source->isCutShort() || Codec::isTruncated(path))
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
    QImage image = shown.toQImage();
    image.setColorSpace(QColorSpace()); // the pixels are sRGB now; no profile travels
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
