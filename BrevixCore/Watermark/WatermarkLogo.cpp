// Reading a logo file chosen for a mark.

#include "BrevixCore/Watermark/Watermark.h"

#include "BrevixCore/Pipeline/PlatformEncoders/PngEncoder.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Resampler.h"
#include "Platform/Types/UniformType.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

std::optional<Watermark::Logo> vectorLogo(const QString& path, const QString& type)
{
    QFile file(path);
    QFileInfo info(path);
    // A vector logo is kept whole inside the record: never read more than a picture source may hold.
    if (!info.isFile() || info.size() > ImageLimits::kMaxSourceBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty() || !Watermark::isVectorContent(bytes, type))
        return std::nullopt;
    const bool pdf = UniformType::conforms(type, QStringLiteral("com.adobe.pdf"));
    return Watermark::Logo{bytes, info.fileName(), pdf ? QStringLiteral("com.adobe.pdf") : UniformType::svg};
}

std::optional<Watermark::Logo> bitmapLogo(const QString& path)
{
    const std::optional<ImageSource> source = ImageSource::open(path);
    if (!source || source->count() < 1)
        return std::nullopt;
    std::optional<Picture> picture = source->decode();
    if (!picture || picture->width < 1 || picture->height < 1)
        return std::nullopt;
    if (picture->width > Watermark::logoMaxWidth) {
        const int width = Watermark::logoMaxWidth;
        const int height = std::max(1, int(std::lround(double(picture->height) * width / picture->width)));
        picture = Resampler::resize(picture->to8Bit(), width, height);
        if (!picture)
            return std::nullopt;
    }
    const QByteArray png = PngEncoder::encode(*picture, {});
    if (png.isEmpty())
        return std::nullopt;
    return Watermark::Logo{png, QFileInfo(path).fileName(), UniformType::png};
}

}

std::optional<Watermark::Logo> Watermark::loadLogo(const QString& path)
{
    const std::optional<QString> type = UniformType::fromFilenameExtension(QFileInfo(path).suffix());
    if (type) {
        for (const QString& vector : vectorContentTypes())
            if (UniformType::conforms(*type, vector))
                return vectorLogo(path, *type);
    }
    return bitmapLogo(path);
}
