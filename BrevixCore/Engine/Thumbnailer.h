#pragma once
// Orientation-aware thumbnails of bounded size for the thumbnail cache: decoded at the bounded size
// (JPEG scales in its DCT), turned upright, nothing kept afterwards.

#include "Platform/ImageIO/Picture.h"

class ImageSource;

#include <QString>

#include <optional>

namespace Thumbnailer {
constexpr int thumbMaxPixel = 512;    // grid tiles
constexpr int previewMaxPixel = 1600; // the large preview

// Picture 0 of the file with its long edge at most maxPixel (never enlarged), upright; none when
// the file cannot be read or decoded.
std::optional<Picture> thumbnail(const QString& path, int maxPixel);
// The same from a source already open, for a caller that looks at the picture's declared size
// before paying for the decode.
std::optional<Picture> thumbnail(const ImageSource& source, int maxPixel);
}
