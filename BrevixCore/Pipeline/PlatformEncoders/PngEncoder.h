#pragma once
// The platform PNG encoder: libpng, 8 or 16 bits per channel as the picture has them, RGB when
// every pixel is opaque and RGBA otherwise, with the colour profile (iCCP) when the picture is not
// sRGB, the resolution (pHYs), EXIF (eXIf) and the IPTC fields as XMP (iTXt). The palette
// reduction and recompression that follow live in BrevixCore/Pipeline/Png. Safe from any thread.

#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QVariantMap>

namespace PngEncoder {
// The PNG file, or empty bytes when the picture is null or libpng fails.
QByteArray encode(const Picture& picture, const QVariantMap& metadata);
// Whether libpng writes this profile into a grey (or a colour) PNG: it leaves out, without a
// word, one whose header or tag table it refuses. True for no profile.
bool carriesProfile(const QByteArray& icc, bool grey);
}
