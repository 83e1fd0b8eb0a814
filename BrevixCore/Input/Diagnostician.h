#pragma once
// The advice on one picture (Diagnosis.h) computed from its file and the settings that apply to
// it, without decoding the whole picture: the rules read the file's properties and, for a few of
// them, a thumbnail of at most 128 pixels or the header of a JPEG. The rules are tried in a fixed
// order and the first that applies gives the advice. Stateless: safe on any thread, for several
// pictures at once. Never fails: an unreadable file gets the `fail` verdict.

#include "BrevixCore/Input/Diagnosis.h"
#include "Platform/ImageIO/Picture.h"

#include <QString>

#include <optional>

class CompressionSettings;
class ImageSource;

namespace Diagnostician {

Diagnosis diagnose(const QString& path, const CompressionSettings& settings, qint64 originalBytes);

// The rules for every picture; a camera RAW file runs them without the bit-depth rule.
Diagnosis generalDiagnosis(const QString& path, const CompressionSettings& settings, qint64 originalBytes,
                           bool checksDepth);

// Measurements the rules use.
bool isCameraRaw(const QString& path);
bool isPNGType(const QString& typeIdentifier);
// The bitmap the colour and transparency measures look at: picture 0 at most maxPixelSize on
// its long edge, as stored (not turned upright), in 8-bit premultiplied sRGB. Decoded once, when
// first asked for, however many measures look at it.
class Thumbnail
{
public:
    Thumbnail(const ImageSource& source, int maxPixelSize) : m_source(source), m_maxPixelSize(maxPixelSize) {}
    const ImageSource& source() const { return m_source; }
    // None when the picture cannot be decoded.
    const std::optional<Picture>& picture() const;

private:
    const ImageSource& m_source;
    int m_maxPixelSize;
    mutable std::optional<std::optional<Picture>> m_picture;
};
bool hasTransparentPixels(const Thumbnail& thumbnail);
// Distinct colours of the thumbnail, counting stops after 4097; none when no thumbnail is made.
std::optional<int> distinctColours(const Thumbnail& thumbnail);
// The bytes of a JPEG's application segments (EXIF, XMP, ICC, maker data...) among its first
// 4 MiB, at most fileSize; 0 for anything that is no readable JPEG.
qint64 jpegMetadataBytes(const QString& path, qint64 fileSize);

}
