#pragma once
// The writing half of the property dictionary (ImageProperties.h): turns its {TIFF}, {Exif} and
// {GPS} fields back into an EXIF block, through Exiv2. The writer decides what travels: fields
// Exiv2 knows by name and whose value fits their EXIF type are written, anything else is left
// out without complaint. Two fields never travel because the output's pixels would contradict
// them: the orientation (outputs are always upright) and the pixel dimensions of the source.

#include <QByteArray>
#include <QVariantMap>

namespace ExifWriter {
// The EXIF block as a TIFF structure (little-endian byte-order mark, then the directories), or
// empty when no field of the dictionary can be written. Resolution comes from {TIFF}, or from
// the top-level DPI when {TIFF} has none. Pure and safe from any thread.
QByteArray tiffStructure(const QVariantMap& properties);

// A block for a JPEG file of width x height pixels: the given TIFF structure with the fields every
// EXIF JPEG must carry (ExifVersion, ComponentsConfiguration, FlashpixVersion, YCbCrPositioning,
// kept when present) and the pixel dimensions of the written picture. Empty stays empty; a block
// Exiv2 cannot read comes back unchanged.
QByteArray completedForJpeg(const QByteArray& tiffStructure, int width, int height);
}
