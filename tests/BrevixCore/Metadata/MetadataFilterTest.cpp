/*
 * Checks which image properties survive under a given metadata policy. fullSource builds one
 * property map with entries for every switch, policyOf sets the switches, and
 * MetadataFilter::filter combines the two into the output map that the tests inspect. Resolution
 * is kept even with all switches off, while orientation is dropped even with all of them on. The
 * TIFF and IPTC dictionaries need the closest look, because single keys inside them depend on
 * different switches.
 */
#include "BrevixCore/Metadata/MetadataFilter.h"
#include "Platform/ImageIO/ImageProperties.h"

#include <gtest/gtest.h>

namespace {

using namespace ImageProperty;

// Returned by value, so a test can alter its copy freely. Some tests compare complete key lists,
// so a key added to the TIFF dictionary here may have to be added to their expectations too.
QVariantMap fullSource()
{
    return QVariantMap {
        { dpiWidth, 300.0 },
        { dpiHeight, 300.0 },
        { orientation, qint64(6) },
        { pixelWidth, qint64(4000) },
        { QStringLiteral("{PNG}"), QVariantMap { { QStringLiteral("Gamma"), 0.45 } } },
        { tiffDictionary, QVariantMap { { tiffXResolution, 300.0 }, { tiffYResolution, 300.0 }, { tiffResolutionUnit, qint64(2) },
                              { tiffMake, QStringLiteral("Acme") }, { tiffModel, QStringLiteral("X1") },
                              { tiffCopyright, QStringLiteral("© Jo") }, { tiffArtist, QStringLiteral("Jo") },
                              { tiffImageDescription, QStringLiteral("Tower") }, { tiffSoftware, QStringLiteral("Editor") },
                              { tiffOrientation, qint64(6) } } },
        { exifDictionary, QVariantMap { { exifDateTimeOriginal, QStringLiteral("2024:03:07 14:05:09") }, { exifLensModel, QStringLiteral("RF") },
                              { exifExposureTime, 0.004 } } },
        { makerAppleDictionary, QVariantMap { { QStringLiteral("1"), qint64(5) } } },
        { gpsDictionary, QVariantMap { { gpsLatitude, 48.85 }, { gpsLatitudeRef, QStringLiteral("N") } } },
        { iptcDictionary, QVariantMap { { iptcCity, QStringLiteral("Paris") }, { iptcKeywords, QVariantList { QStringLiteral("tower") } },
                              { iptcCountryPrimaryLocationName, QStringLiteral("France") } } },
    };
}

MetadataPolicy policyOf(bool copyright, bool camera, bool location)
{
    MetadataPolicy p;
    p.copyright = copyright;
    p.camera = camera;
    p.location = location;
    return p;
}

TEST(MetadataFilter, NothingKeepsOnlyResolution)
{
    const QVariantMap out = MetadataFilter::filter(policyOf(false, false, false), fullSource());
    // QVariantMap keeps its keys sorted, so the expected lists follow the order of the key strings
    // and not the order of insertion.
    EXPECT_EQ(out.keys(), (QStringList { dpiHeight, dpiWidth, tiffDictionary }));
    // The TIFF dictionary stays for its resolution keys alone; the names, the description and the
    // orientation in it are gone.
    EXPECT_EQ(out.value(tiffDictionary).toMap().keys(), (QStringList { tiffResolutionUnit, tiffXResolution, tiffYResolution }));
    // A source without any resolution gives an entirely empty map, not one with an empty TIFF
    // dictionary inside.
    EXPECT_TRUE(MetadataFilter::filter(policyOf(false, false, false), QVariantMap { { pixelWidth, qint64(3) } }).isEmpty());
}

TEST(MetadataFilter, CameraCarriesExifWholeAndMakeModelBesideResolution)
{
    const QVariantMap source = fullSource();
    const QVariantMap out = MetadataFilter::filter(policyOf(false, true, false), source);
    // Compared as a whole, since EXIF and the Apple maker notes are taken over without filtering
    // single keys.
    EXPECT_EQ(out.value(exifDictionary), source.value(exifDictionary));
    EXPECT_EQ(out.value(makerAppleDictionary), source.value(makerAppleDictionary));
    EXPECT_EQ(out.value(tiffDictionary).toMap().keys(),
        (QStringList { tiffMake, tiffModel, tiffResolutionUnit, tiffXResolution, tiffYResolution }));
    EXPECT_FALSE(out.contains(gpsDictionary));
    EXPECT_FALSE(out.contains(iptcDictionary));
}

TEST(MetadataFilter, LocationWithoutCopyrightGivesGpsButNoIptc)
{
    const QVariantMap out = MetadataFilter::filter(policyOf(false, false, true), fullSource());
    EXPECT_EQ(out.value(gpsDictionary), fullSource().value(gpsDictionary));
    EXPECT_FALSE(out.contains(iptcDictionary));
}

TEST(MetadataFilter, CopyrightWithoutLocationDropsIptcLocationKeys)
{
    const QVariantMap out = MetadataFilter::filter(policyOf(true, false, false), fullSource());
    const QVariantMap iptc = out.value(iptcDictionary).toMap();
    // City and country belong to the location switch and are removed one by one, while the
    // keywords beside them stay.
    EXPECT_FALSE(iptc.contains(iptcCity));
    EXPECT_FALSE(iptc.contains(iptcCountryPrimaryLocationName));
    EXPECT_EQ(iptc.value(iptcKeywords), QVariantList { QStringLiteral("tower") });
    // Made from the TIFF artist and copyright, since the source's IPTC had neither.
    EXPECT_EQ(iptc.value(iptcByline), QVariantList { QStringLiteral("Jo") });
    // The notice is a plain string, whereas the byline is a list even for a single name.
    EXPECT_EQ(iptc.value(iptcCopyrightNotice), QStringLiteral("© Jo"));
    EXPECT_EQ(out.value(tiffDictionary).toMap().keys(), (QStringList { tiffArtist, tiffCopyright, tiffImageDescription,
                                                            tiffResolutionUnit, tiffXResolution, tiffYResolution }));
    // With both switches on, the city is back.
    EXPECT_EQ(MetadataFilter::filter(policyOf(true, false, true), fullSource()).value(iptcDictionary).toMap().value(iptcCity),
        QStringLiteral("Paris"));
}

TEST(MetadataFilter, ExistingBylineIsNeverReplacedAndOddArtistsAreIgnored)
{
    QVariantMap source = fullSource();
    // toMap returns a copy, so the changed dictionary has to be inserted into the source again to
    // take effect.
    QVariantMap iptc = source.value(iptcDictionary).toMap();
    iptc.insert(iptcByline, QVariantList { QStringLiteral("Someone else") });
    source.insert(iptcDictionary, iptc);
    // The TIFF artist is still "Jo", so a byline wrongly made from it would show up here.
    EXPECT_EQ(MetadataFilter::filter(policyOf(true, true, true), source).value(iptcDictionary).toMap().value(iptcByline),
        QVariantList { QStringLiteral("Someone else") });

    // The artist is a number and not text, so no byline can be made from it, and with no other
    // IPTC content the whole dictionary is left out.
    QVariantMap numericArtist { { tiffDictionary, QVariantMap { { tiffArtist, qint64(7) } } } };
    const QVariantMap out = MetadataFilter::filter(policyOf(true, false, false), numericArtist);
    EXPECT_FALSE(out.contains(iptcDictionary));
    EXPECT_EQ(out.value(tiffDictionary).toMap().value(tiffArtist), qint64(7)); // copied unchanged
}

TEST(MetadataFilter, TiffThatIsNoDictionaryIsIgnoredEntirely)
{
    QVariantMap source = fullSource();
    source.insert(tiffDictionary, QStringLiteral("not a dictionary"));
    const QVariantMap out = MetadataFilter::filter(policyOf(true, true, true), source);
    EXPECT_FALSE(out.contains(tiffDictionary));
    const QVariantMap iptc = out.value(iptcDictionary).toMap();
    EXPECT_FALSE(iptc.contains(iptcByline));
    EXPECT_FALSE(iptc.contains(iptcCopyrightNotice));
    // The source's own IPTC entries do not depend on TIFF and still come through.
    EXPECT_EQ(iptc.value(iptcCity), QStringLiteral("Paris"));
}

TEST(MetadataFilter, OrientationNeverTravels)
{
    // The two extremes, everything allowed and nothing allowed, have to agree on what is left out.
    for (const MetadataPolicy& policy : { policyOf(true, true, true), policyOf(false, false, false) }) {
        const QVariantMap out = MetadataFilter::filter(policy, fullSource());
        EXPECT_FALSE(out.contains(orientation));
        // The source carries the orientation twice, at the top level and inside TIFF, and both
        // have to go.
        EXPECT_FALSE(out.value(tiffDictionary).toMap().contains(tiffOrientation));
        EXPECT_FALSE(out.contains(QStringLiteral("{PNG}")));
        EXPECT_FALSE(out.contains(pixelWidth));
    }
}

}
