#include "BrevixCore/Metadata/MetadataFilter.h"

#include "Platform/ImageIO/ImageProperties.h"

namespace {

using namespace ImageProperty;

// A nested dictionary counts only when it is one.
std::optional<QVariantMap> dictionary(const QVariantMap& properties, QLatin1StringView key)
{
    const QVariant value = properties.value(key);
    // A missing key gives an invalid QVariant, which fails this same type test, so callers need no
    // separate check for absence.
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

void copyKeys(const QVariantMap& from, QVariantMap& to, std::initializer_list<QLatin1StringView> keys)
{
    // Keys absent from the source are not created in the target; those present keep their value
    // whatever its type.
    for (const QLatin1StringView key : keys)
        if (from.contains(key))
            to.insert(key, from.value(key));
}

void storeTiff(QVariantMap& output, const QVariantMap& tiff)
{
    // An empty dictionary is not stored, so a source without the wanted fields leaves no TIFF
    // entry.
    if (!tiff.isEmpty())
        output.insert(tiffDictionary, tiff);
}

const QLatin1StringView kIptcLocationKeys[] = { iptcCity, iptcSubLocation, iptcProvinceState, iptcCountryPrimaryLocationName,
    iptcCountryPrimaryLocationCode, iptcContentLocationName, iptcContentLocationCode };

}

QVariantMap MetadataFilter::filter(const MetadataPolicy& policy, const QVariantMap& properties)
{
    QVariantMap output;
    const auto sourceTiff = dictionary(properties, tiffDictionary);
    copyKeys(properties, output, { dpiWidth, dpiHeight });
    if (sourceTiff) {
        QVariantMap tiff;
        copyKeys(*sourceTiff, tiff, { tiffXResolution, tiffYResolution, tiffResolutionUnit });
        storeTiff(output, tiff);
    }
    if (policy.camera) {
        copyKeys(properties, output, { exifDictionary, makerAppleDictionary });
        if (sourceTiff) {
            // Inserting replaces the entire TIFF entry, so starting from an empty map here would
            // lose the resolution stored above.
            QVariantMap tiff = output.value(tiffDictionary).toMap();
            copyKeys(*sourceTiff, tiff, { tiffMake, tiffModel });
            storeTiff(output, tiff);
        }
    }
    if (policy.location)
        copyKeys(properties, output, { gpsDictionary });
    if (policy.copyright) {
        QVariantMap tiff = output.value(tiffDictionary).toMap();
        if (sourceTiff)
            copyKeys(*sourceTiff, tiff, { tiffCopyright, tiffArtist, tiffImageDescription });
        storeTiff(output, tiff);
        // IPTC starts as a full copy of the source's, or empty when there is none, and TIFF values
        // then fill only the gaps.
        QVariantMap iptc = dictionary(properties, iptcDictionary).value_or(QVariantMap());
        if (sourceTiff) {
            const QVariant artist = sourceTiff->value(tiffArtist);
            // The byline is stored as a list, so a single artist string becomes a list of one. An
            // artist of another type is not carried over.
            if (!iptc.contains(iptcByline) && artist.typeId() == QMetaType::QString)
                iptc.insert(iptcByline, QVariantList { artist });
            if (!iptc.contains(iptcCopyrightNotice) && sourceTiff->contains(tiffCopyright))
                iptc.insert(iptcCopyrightNotice, sourceTiff->value(tiffCopyright));
        }
        if (!policy.location)
            for (const QLatin1StringView key : kIptcLocationKeys)
                iptc.remove(key);
        // Removing the location fields may leave nothing, in which case no IPTC entry is written.
        if (!iptc.isEmpty())
            output.insert(iptcDictionary, iptc);
    }
    output.remove(orientation);
    return output;
}
