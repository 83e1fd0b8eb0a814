/*
 * Turns a type identifier into a short label by trying camera RAW, then a fixed table, then the
 * type's preferred extension. A path takes the same route once the opened image has supplied its
 * identifier. An unknown type, or one without label or extension, gives none.
 */
#include "BrevixCore/Engine/SourceFormat.h"

#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Types/UniformType.h"

#include <array>

std::optional<QString> SourceFormat::name(const QString& typeIdentifier)
{
    if (!UniformType::exists(typeIdentifier))
        return std::nullopt;
    // Comes before the table so that a RAW type which also conforms to a listed type keeps its own
    // extension.
    if (UniformType::conforms(typeIdentifier, UniformType::cameraRaw)) {
        const QString extension = UniformType::preferredFilenameExtension(typeIdentifier);
        return extension.isEmpty() ? QStringLiteral("RAW") : extension.toUpper();
    }
    const std::array<std::pair<const QString*, const char*>, 10> table { {
        { &UniformType::jpeg, "JPEG" },
        { &UniformType::png, "PNG" },
        { &UniformType::heic, "HEIC" },
        { &UniformType::heif, "HEIF" },
        { &UniformType::webP, "WebP" },
        { &UniformType::avif, "AVIF" },
        { &UniformType::jxl, "JXL" },
        { &UniformType::gif, "GIF" },
        { &UniformType::tiff, "TIFF" },
        { &UniformType::bmp, "BMP" },
    } };
    // The first match wins, so a type conforming to both HEIC and HEIF is labelled HEIC.
    for (const auto& [type, label] : table)
        if (UniformType::conforms(typeIdentifier, *type))
            return QString::fromLatin1(label);
    const QString extension = UniformType::preferredFilenameExtension(typeIdentifier);
    if (extension.isEmpty())
        return std::nullopt;
    return extension.toUpper();
}

std::optional<QString> SourceFormat::nameOf(const QString& path)
{
    const auto source = ImageSource::open(path);
    if (!source || source->typeIdentifier().isEmpty())
        return std::nullopt;
    return name(source->typeIdentifier());
}
