// Reading a logo file chosen for a mark.

#include "BrevixCore/Watermark/Watermark.h"

#include "BrevixCore/Pipeline/PlatformEncoders/PngEncoder.h"
#include "BrevixCore/Watermark/LogoContent.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Resampler.h"
#include "Platform/ImageIO/SourceBytes.h"
#include "Platform/Types/UniformType.h"

#include <QFileInfo>

#include <cmath>

namespace {

std::optional<Watermark::Logo> vectorLogo(const QString& path, const QString& type)
{
    // Read once, whole, from a regular file only (a FIFO or device under the name is refused
    // without blocking), within the bound of any picture source: the bytes live in the record.
    const std::shared_ptr<const SourceBytes> source = SourceBytes::openFile(path);
    if (!source)
        return std::nullopt;
    QByteArray bytes = source->view().toByteArray();
    if (bytes.isEmpty() || !Watermark::isVectorContent(bytes, type))
        return std::nullopt;
    const QString name = QFileInfo(path).fileName();
    if (UniformType::conforms(type, QStringLiteral("com.adobe.pdf")))
        return Watermark::Logo{bytes, name, QStringLiteral("com.adobe.pdf")};
    // A logo that names files on this computer would carry their paths into every preset and
    // watermark it is saved with: those references are left behind here, as drawing leaves them.
    const std::optional<LogoContent::SelfContained> content = LogoContent::selfContainedSvg(bytes);
    if (!content)
        return std::nullopt;
    if (content->removedOutsideReferences)
        bytes = content->svg;
    return Watermark::Logo{bytes, name, UniformType::svg};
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
