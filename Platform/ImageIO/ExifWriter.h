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

// What a written file's EXIF block must say of the picture it travels with.
struct WrittenPicture {
    int width = 0;
    int height = 0;
    bool isSRGB = true;  // no other colour profile travels with the pixels
    bool isJpeg = false; // the pixels are stored as JPEG's Y, Cb and Cr
};

// The given TIFF structure completed for the file it is written into: the fields every EXIF block
// must carry, kept when present (ExifVersion, FlashpixVersion, the resolution at EXIF's default
// 72 dpi; for JPEG also ComponentsConfiguration and YCbCrPositioning), and the fields that
// describe the written picture, always its own: the pixel dimensions and the colour space (1 for
// sRGB, 0xFFFF "uncalibrated" for a picture that carries another profile). Empty stays empty; a
// block Exiv2 cannot read comes back unchanged.
QByteArray completed(const QByteArray& tiffStructure, const WrittenPicture& written);
}
