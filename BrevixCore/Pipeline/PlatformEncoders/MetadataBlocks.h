#pragma once
// The output metadata (a filtered property dictionary, ImageProperties.h) as the blocks each file
// format stores: EXIF as a TIFF structure (from the TIFF, Exif and GPS fields), IPTC as IIM
// records, and an XMP packet carrying the IPTC fields for formats without an IIM home. Pure and
// safe from any thread.

#include <QByteArray>
#include <QVariantMap>

#include <optional>

struct MetadataBlocks {
    QByteArray exif; // TIFF structure, no "Exif\0\0" prefix; empty when nothing travels
    QByteArray iptc; // IIM records; empty when the dictionary has no IPTC fields
    QByteArray xmp;  // an XMP packet of the IPTC fields; empty when there are none

    bool isEmpty() const { return exif.isEmpty() && iptc.isEmpty() && xmp.isEmpty(); }

    static MetadataBlocks from(const QVariantMap& properties);

    // The IIM records wrapped as a Photoshop image resource block (resource 0x0404), as a JPEG's
    // APP13 segment carries them after its "Photoshop 3.0" signature.
    static QByteArray photoshopResources(const QByteArray& iptc);

    // The dots per inch of the dictionary's top level, when both are there and positive.
    static std::optional<std::pair<double, double>> dpi(const QVariantMap& properties);
};
