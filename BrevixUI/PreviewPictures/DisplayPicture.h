#pragma once
// The form every preview picture is kept in: 8 bits per channel, premultiplied, sRGB, one image
// pixel per point, ready for the painter without a conversion. Originals are turned upright by
// their file's own orientation and converted to sRGB through lcms2 once, when read, so the
// before and after pictures differ by compression only, never by colour handling.

#include "Platform/ImageIO/Picture.h"

#include <QImage>
#include <QString>

#include <optional>

namespace DisplayPicture {
// The picture in a file, upright; none when the file is not a regular, readable picture, is cut
// short, or is beyond the decoder's limits.
std::optional<QImage> read(const QString& path);
// A decoded picture in display form (converted to sRGB first when it carries another profile).
std::optional<QImage> fromPicture(const Picture& picture);
// A display picture as the core's picture type, straight alpha, for the core's drawing steps.
Picture toPicture(const QImage& image);
}
