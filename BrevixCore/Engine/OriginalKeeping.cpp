/*
 * Tells whether an output differs from its source in more than its encoding, which runJob() asks
 * before letting the original stand in for a result that is no smaller. asksForChange() goes from
 * the requested edits to the opened file's size and colour profile, and leaves the last word to
 * dropsMetadata(), which weighs the metadata found against the policy.
 */
#include "BrevixCore/Engine/OriginalKeeping.h"

#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"

#include <algorithm>

namespace OriginalKeeping {

namespace {

using namespace ImageProperty;

QVariantMap dictionary(const QVariantMap& properties, QLatin1StringView key)
{
    // A missing key yields an empty map, so callers can test the contents without checking for the
    // key first.
    return properties.value(key).toMap();
}

bool hasAny(const QVariantMap& map, std::initializer_list<QLatin1StringView> keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](QLatin1StringView key) { return map.contains(key); });
}

}

bool dropsMetadata(const MetadataPolicy& policy, const QVariantMap& properties, bool hasXmp)
{
    // A true flag means that kind is kept, so each block below runs only for a kind to be removed.
    // With only location removed, a city field counts as a loss but a camera make does not.
    const bool keepsAll = policy.copyright && policy.camera && policy.location;
    if (keepsAll)
        return false;
    // An XMP packet can hold any of the three kinds, location included.
    if (hasXmp)
        return true;
    const QVariantMap tiff = dictionary(properties, tiffDictionary);
    const QVariantMap iptc = dictionary(properties, iptcDictionary);
    if (!policy.location) {
        if (!dictionary(properties, gpsDictionary).isEmpty())
            return true;
        if (hasAny(iptc, {iptcCity, iptcSubLocation, iptcProvinceState, iptcCountryPrimaryLocationName,
                          iptcCountryPrimaryLocationCode, iptcContentLocationName, iptcContentLocationCode}))
            return true;
    }
    if (!policy.camera) {
        // Any Exif or maker entry counts as camera detail, whatever it holds.
        if (!dictionary(properties, exifDictionary).isEmpty() || !dictionary(properties, makerAppleDictionary).isEmpty())
            return true;
        if (hasAny(tiff, {tiffMake, tiffModel}))
            return true;
    }
    if (!policy.copyright) {
        // Any IPTC entry counts here, even a lone city name that the location test let pass.
        if (!iptc.isEmpty() || hasAny(tiff, {tiffCopyright, tiffArtist, tiffImageDescription}))
            return true;
    }
    return false;
}

bool asksForChange(const QString& sourceFile, const CompressionSettings& settings, const Orientation& orientation,
                   double straighten, QSize resultSize)
{
    // Settled from the settings alone, before the file is opened.
    if (!orientation.isIdentity() || straighten != 0.0 || settings.hasWatermark())
        return true;
    const auto source = ImageSource::open(sourceFile);
    if (!source || source->count() < 1)
        return true;
    // Orientations 5 to 8 swap the sides of the stored pixels.
    const bool swaps = source->orientation() >= 5 && source->orientation() <= 8;
    // A file stored as 4000×3000 with orientation 6 is shown as 3000×4000, so a result of that
    // size is not taken for a resize.
    const QSize shown = swaps ? QSize(source->pixelHeight(), source->pixelWidth())
                              : QSize(source->pixelWidth(), source->pixelHeight());
    if (shown != resultSize)
        return true; // resized or cropped
    // The profile is not examined: any embedded one counts as a conversion, while a source without
    // one passes.
    if (settings.colour == ColourHandling::convertToSRGB && !source->iccProfile().isEmpty())
        return true;
    const auto properties = source->properties();
    return dropsMetadata(settings.metadata, properties.value_or(QVariantMap()), !source->xmpPacket().isEmpty());
}

}
