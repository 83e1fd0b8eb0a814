#pragma once
// The property dictionary of one picture, in the shape the rest of the system expects of an image
// source: a QVariantMap whose top level holds the size, depth, alpha, orientation and resolution of
// the picture, and whose nested maps hold the TIFF, Exif, GPS and IPTC fields by name.
//
// Values: whole numbers are qint64, fractions double, texts QString, repeated fields QVariantList,
// nested dictionaries QVariantMap. Key spellings follow the long-standing names of the
// desktop image property dictionaries, so that code written against those names reads the same here.
//
// Orientation (top level) is the EXIF orientation 1...8 that a viewer must still apply to the stored
// pixels; PixelWidth/PixelHeight are the stored pixels' size. A format whose decoder turns the
// pixels itself (HEIF) reports the turned size and no orientation.

#include <QLatin1StringView>
#include <QVariantMap>

namespace ImageProperty {
// Top level.
inline constexpr QLatin1StringView pixelWidth { "PixelWidth" };
inline constexpr QLatin1StringView pixelHeight { "PixelHeight" };
inline constexpr QLatin1StringView depth { "Depth" };             // bits per sample
inline constexpr QLatin1StringView hasAlpha { "HasAlpha" };       // bool
inline constexpr QLatin1StringView orientation { "Orientation" }; // 1...8
inline constexpr QLatin1StringView dpiWidth { "DPIWidth" };
inline constexpr QLatin1StringView dpiHeight { "DPIHeight" };
inline constexpr QLatin1StringView colorModel { "ColorModel" };   // "RGB", "Gray", "CMYK"
inline constexpr QLatin1StringView profileName { "ProfileName" }; // description of the ICC profile

inline constexpr QLatin1StringView tiffDictionary { "{TIFF}" };
inline constexpr QLatin1StringView exifDictionary { "{Exif}" };
inline constexpr QLatin1StringView gpsDictionary { "{GPS}" };
inline constexpr QLatin1StringView iptcDictionary { "{IPTC}" };
inline constexpr QLatin1StringView makerAppleDictionary { "{MakerApple}" };

// {TIFF}
inline constexpr QLatin1StringView tiffMake { "Make" };
inline constexpr QLatin1StringView tiffModel { "Model" };
inline constexpr QLatin1StringView tiffSoftware { "Software" };
inline constexpr QLatin1StringView tiffDateTime { "DateTime" };
inline constexpr QLatin1StringView tiffArtist { "Artist" };
inline constexpr QLatin1StringView tiffCopyright { "Copyright" };
inline constexpr QLatin1StringView tiffImageDescription { "ImageDescription" };
inline constexpr QLatin1StringView tiffXResolution { "XResolution" };
inline constexpr QLatin1StringView tiffYResolution { "YResolution" };
inline constexpr QLatin1StringView tiffResolutionUnit { "ResolutionUnit" };
inline constexpr QLatin1StringView tiffOrientation { "Orientation" };

// {Exif}: every Exif field travels under its Exif tag name; these are the ones the system reads.
inline constexpr QLatin1StringView exifDateTimeOriginal { "DateTimeOriginal" };
inline constexpr QLatin1StringView exifDateTimeDigitized { "DateTimeDigitized" };
inline constexpr QLatin1StringView exifExposureTime { "ExposureTime" };
inline constexpr QLatin1StringView exifFNumber { "FNumber" };
inline constexpr QLatin1StringView exifISOSpeedRatings { "ISOSpeedRatings" }; // list of whole numbers
inline constexpr QLatin1StringView exifFocalLength { "FocalLength" };
inline constexpr QLatin1StringView exifLensModel { "LensModel" };
inline constexpr QLatin1StringView exifLensMake { "LensMake" };

// {GPS}: Latitude and Longitude in decimal degrees (not negative; the Ref keys give the hemisphere).
inline constexpr QLatin1StringView gpsLatitude { "Latitude" };
inline constexpr QLatin1StringView gpsLatitudeRef { "LatitudeRef" };
inline constexpr QLatin1StringView gpsLongitude { "Longitude" };
inline constexpr QLatin1StringView gpsLongitudeRef { "LongitudeRef" };
inline constexpr QLatin1StringView gpsAltitude { "Altitude" };
inline constexpr QLatin1StringView gpsAltitudeRef { "AltitudeRef" };

// {IPTC}
inline constexpr QLatin1StringView iptcByline { "Byline" };                 // list of texts
inline constexpr QLatin1StringView iptcCopyrightNotice { "CopyrightNotice" };
inline constexpr QLatin1StringView iptcKeywords { "Keywords" };             // list of texts
inline constexpr QLatin1StringView iptcCity { "City" };
inline constexpr QLatin1StringView iptcSubLocation { "SubLocation" };
inline constexpr QLatin1StringView iptcProvinceState { "Province/State" };
inline constexpr QLatin1StringView iptcCountryPrimaryLocationName { "Country/PrimaryLocationName" };
inline constexpr QLatin1StringView iptcCountryPrimaryLocationCode { "Country/PrimaryLocationCode" };
inline constexpr QLatin1StringView iptcContentLocationName { "ContentLocationName" };
inline constexpr QLatin1StringView iptcContentLocationCode { "ContentLocationCode" };
inline constexpr QLatin1StringView iptcCaptionAbstract { "Caption/Abstract" };
inline constexpr QLatin1StringView iptcObjectName { "ObjectName" };
}
