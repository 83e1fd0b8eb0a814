#pragma once

// Exact palette reduction: a picture of at most 256 colours (alpha counted) is rewritten as an
// indexed-colour PNG. Nothing is approximated; a picture with more colours is left alone.

#include "BrevixCore/Pipeline/Png/PNGWriter.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace PNGQuantiser {

struct Indexed
{
    std::vector<PNGWriter::Colour> palette; // translucent entries first, by alpha
    std::vector<quint8> indices;            // one per pixel, rows top to bottom

    bool operator==(const Indexed&) const = default;
};

// Whether the picture may get a palette at all: 8 bits per channel, in sRGB (no profile) or a
// profile with sRGB primaries and the sRGB or linear tone curve.
bool qualifies(const Picture& picture);

// The picture's palette and indices, or none when it does not qualify or has more than 256
// colours. Every fully transparent pixel becomes the one entry (0, 0, 0, 0).
std::optional<Indexed> palette(const Picture& picture);

// An indexed-colour PNG of the picture, or none when there is no palette, the writer fails, or
// the file is not strictly smaller than `platformPNG`, the file written for the same picture. The
// palette file carries over that file's colour description and metadata chunks (profile, EXIF,
// text), so the smaller file never silently drops what the metadata policy kept.
std::optional<QByteArray> palettePNG(const Picture& picture, const QByteArray& platformPNG);

}
