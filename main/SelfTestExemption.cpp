/*
 * Names the one change that explains why an output grew, or none. changeAskedFor tries the reasons
 * in a fixed order and the first that fits wins: a watermark or a turn is taken from the request
 * alone, while the later ones compare the two opened files. detailsOf reduces each file to three
 * flags, so metadata is compared by kind and not entry by entry.
 */
#include "main/SelfTestExemption.h"

#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"

#include <algorithm>

namespace SelfTest {

namespace {

using namespace ImageProperty;

// The kinds of details a picture file carries, read from its decoded properties and from the
// property names written in its XMP packet.
struct Details
{
    bool location = false;
    bool camera = false;
    bool copyright = false;
};

bool mentions(const QByteArray& xmp, std::initializer_list<const char*> names)
{
    // A plain byte search without parsing the XML, so "exif:GPS" also finds "exif:GPSLatitude".
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return xmp.contains(name); });
}

Details detailsOf(const ImageSource& source)
{
    // Missing properties or dictionaries become empty maps, which leave the flags false.
    const QVariantMap properties = source.properties().value_or(QVariantMap());
    const QVariantMap tiff = properties.value(tiffDictionary).toMap();
    const QVariantMap iptc = properties.value(iptcDictionary).toMap();
    const QVariantMap exif = properties.value(exifDictionary).toMap();
    const QByteArray xmp = source.xmpPacket();
    Details details;
    details.location = !properties.value(gpsDictionary).toMap().isEmpty() || iptc.contains(iptcCity)
        || iptc.contains(iptcCountryPrimaryLocationName) || iptc.contains(iptcSubLocation)
        || mentions(xmp, {"exif:GPS", "photoshop:City", "photoshop:Country", "Iptc4xmpCore:Location"});
    details.camera = tiff.contains(tiffMake) || tiff.contains(tiffModel) || exif.contains(exifLensModel)
        || mentions(xmp, {"tiff:Make", "tiff:Model", "exifEX:LensModel", "aux:SerialNumber"});
    details.copyright = tiff.contains(tiffCopyright) || tiff.contains(tiffArtist) || !iptc.isEmpty()
        || mentions(xmp, {"dc:rights", "dc:creator", "xmpRights:"});
    return details;
}

QSize shownSize(const ImageSource& source)
{
    // Orientations 5 to 8 swap the sides of the stored pixels.
    const bool swaps = source.orientation() >= 5 && source.orientation() <= 8;
    return swaps ? QSize(source.pixelHeight(), source.pixelWidth()) : QSize(source.pixelWidth(), source.pixelHeight());
}

}

std::optional<QString> changeAskedFor(const BatchItem& item, const CompressionSettings& batchSettings,
                                      const QString& outputPath)
{
    const CompressionSettings settings = item.effectiveSettings(batchSettings);
    if (settings.hasWatermark())
        return QStringLiteral("a watermark");
    if (!item.orientation.isIdentity() || item.straighten != 0.0)
        return QStringLiteral("turned or straightened");
    const std::optional<ImageSource> source = ImageSource::open(item.sourceURL);
    const std::optional<ImageSource> output = ImageSource::open(outputPath);
    // A file that cannot be opened or holds no picture excuses nothing.
    if (!source || !output || source->count() < 1 || output->count() < 1)
        return std::nullopt;
    // The source's size as shown is set against the output's stored size. A 4000 by 3000 source
    // with orientation 6 matches an output of 3000 by 4000, so merely applying the orientation is
    // not a resize.
    if (shownSize(*source) != QSize(output->pixelWidth(), output->pixelHeight()))
        return QStringLiteral("new pixel dimensions");
    // A source without a profile gives no excuse, even when conversion was asked for.
    if (settings.colour == ColourHandling::convertToSRGB && !source->iccProfile().isEmpty()
        && source->iccProfile() != output->iccProfile())
        return QStringLiteral("colours converted");
    const Details before = detailsOf(*source);
    const Details after = detailsOf(*output);
    const MetadataPolicy& keep = settings.metadata;
    if (!keep.location && before.location && !after.location)
        return QStringLiteral("location details dropped");
    if (!keep.camera && before.camera && !after.camera)
        return QStringLiteral("camera details dropped");
    if (!keep.copyright && before.copyright && !after.copyright)
        return QStringLiteral("copyright details dropped");
    return std::nullopt;
}

}
