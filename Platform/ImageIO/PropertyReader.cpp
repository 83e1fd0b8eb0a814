/*
 * Turns a picture's embedded metadata into nested property maps, starting from the facts the
 * decoder already found. The read path parses EXIF, IPTC and XMP through Exiv2 into one bundle,
 * sorts the fields into TIFF, Exif, GPS and IPTC maps, and hangs the non-empty ones on the result.
 * The order of the steps matters: XMP is consulted after EXIF and IPTC because it adds only keys
 * still absent, and the decoder's orientation is written last so that it replaces the stored one.
 * Exceptions from Exiv2 are caught along the way, so damaged metadata costs fields and not the
 * whole result.
 */
#include "Platform/ImageIO/PropertyReader.h"

#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Exiv2Setup.h"
#include "Platform/ImageIO/ImageProperties.h"

#include <exiv2/exiv2.hpp>

namespace {

// The three kinds of metadata as Exiv2 holds them. A default-constructed one means "no metadata",
// which is also what a failed parse returns.
struct Metadata {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
};

// Either Exiv2 opens the whole file and finds the blocks itself, or the blocks the decoder
// extracted are parsed one by one; the two sources are never mixed. An exception anywhere discards
// the whole bundle, including blocks that had already been parsed.
Metadata readMetadata(QByteArrayView bytes, const SourceInfo& info)
{
    Exiv2Setup::ensure();
    Metadata m;
    try {
        // Held until the function returns or throws, so it covers the whole-file read, which may
        // parse XMP internally, as well as the explicit XMP decode below.
        const std::lock_guard xmpLock(Exiv2Setup::xmpLock());
        if (info.metadataFromFile) {
            auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.data()), long(bytes.size()));
            if (image.get()) {
                // The data containers stay empty until this call. They are then copied into the
                // bundle because the image object goes away at the end of this block.
                image->readMetadata();
                m.exif = image->exifData();
                m.iptc = image->iptcData();
                m.xmp = image->xmpData();
            }
            return m;
        }
        // The EXIF parser expects its data to begin at the TIFF byte-order mark, so any prefix has
        // to come off first. An empty result means no header was found, and EXIF is skipped.
        const QByteArray tiff = PropertyReader::tiffStructure(info.metadata.exif);
        if (!tiff.isEmpty())
            Exiv2::ExifParser::decode(m.exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()), uint32_t(tiff.size()));
        if (!info.metadata.iptc.isEmpty())
            Exiv2::IptcParser::decode(m.iptc, reinterpret_cast<const Exiv2::byte*>(info.metadata.iptc.constData()),
                uint32_t(info.metadata.iptc.size()));
        if (!info.metadata.xmp.isEmpty())
            Exiv2::XmpParser::decode(m.xmp, info.metadata.xmp.toStdString());
    } catch (...) {
        // Hostile or broken metadata reads as none; the picture itself may still decode.
        return Metadata {};
    }
    return m;
}

// Component i as a double or a qint64. A rational with a zero denominator gives an invalid
// QVariant, which callers test for or read as 0. For example 1/200 becomes 0.005.
QVariant numberAt(const Exiv2::Value& value, long i)
{
    switch (value.typeId()) {
    case Exiv2::unsignedRational:
    case Exiv2::signedRational: {
        const Exiv2::Rational r = value.toRational(i);
        if (r.second == 0)
            return {};
        return double(r.first) / double(r.second);
    }
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: return double(value.toFloat(i));
    default: return qint64(value.toLong(i));
    }
}

// A value as the dictionary holds it: text, number, or a list of numbers.
QVariant convert(const Exiv2::Value& value, bool alwaysList = false)
{
    // An invalid QVariant means "leave this field out". Text is handled before the numeric types
    // because the count of an ASCII value is its characters, not separate values.
    switch (value.typeId()) {
    case Exiv2::asciiString:
    case Exiv2::string: {
        QString text = QString::fromStdString(value.toString());
        // EXIF text is usually NUL-terminated or NUL-padded, and trimmed() does not treat NUL as
        // white space. The NULs go first so that spaces in front of them are trimmed too: "Canon",
        // a space and two NULs become "Canon".
        while (text.endsWith(QChar(0)))
            text.chop(1);
        return text.trimmed();
    }
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
    case Exiv2::tiffFloat:
    case Exiv2::tiffDouble: {
        const long count = value.count();
        // Empty values and arrays of more than 256 numbers are left out, which keeps large tables
        // out of the dictionary.
        if (count < 1 || count > 256)
            return {};
        // One number stands alone unless the caller wants a list whatever the count.
        if (count == 1 && !alwaysList)
            return numberAt(value, 0);
        QVariantList list;
        for (long i = 0; i < count; ++i) {
            const QVariant v = numberAt(value, i);
            // Components with a zero denominator are skipped, so the list can be shorter than the
            // count.
            if (v.isValid())
                list.append(v);
        }
        return list;
    }
    default: return {}; // binary fields (maker notes, versions, undefined blobs) are not carried
    }
}

// Sums degrees, minutes and seconds, with the divisor going 1, 60, 3600: 48/1, 51/1, 30/1 gives 48
// + 0.85 + 0.00833 = 48.85833. A component with a zero denominator adds nothing, and fewer than
// three components are accepted. The hemisphere is not applied here; its reference letter is a
// separate field.
double degrees(const Exiv2::Value& value)
{
    double result = 0, unit = 1;
    for (long i = 0; i < qMin(3L, value.count()); ++i, unit *= 60) {
        const Exiv2::Rational r = value.toRational(i);
        if (r.second != 0)
            result += double(r.first) / double(r.second) / unit;
    }
    return result;
}

// The Image group fields that are carried over; any other tag of that group is dropped. Each entry
// must equal Exiv2's tag name, since the same string serves as the match and as the dictionary
// key.
const QLatin1StringView kTiffKeys[] = { ImageProperty::tiffMake, ImageProperty::tiffModel, ImageProperty::tiffSoftware,
    ImageProperty::tiffDateTime, ImageProperty::tiffArtist, ImageProperty::tiffCopyright, ImageProperty::tiffImageDescription,
    ImageProperty::tiffXResolution, ImageProperty::tiffYResolution, ImageProperty::tiffResolutionUnit,
    ImageProperty::tiffOrientation, QLatin1StringView("HostComputer"), QLatin1StringView("DocumentName") };

// Routes each field by its Exiv2 group: Image to tiff, Photo to exif, GPSInfo to gps. Fields of
// other groups are ignored. If a tag occurs twice in a group, the later usable value replaces the
// earlier one.
void addExif(const Exiv2::ExifData& exifData, QVariantMap& tiff, QVariantMap& exif, QVariantMap& gps)
{
    for (const Exiv2::Exifdatum& d : exifData) {
        const std::string group = d.groupName();
        const QString name = QString::fromStdString(d.tagName());
        if (group == "Image") {
            for (const auto& key : kTiffKeys)
                if (name == key) {
                    const QVariant v = convert(d.value());
                    if (v.isValid())
                        tiff.insert(name, v);
                }
        } else if (group == "Photo") {
            if (name == QLatin1String("MakerNote"))
                continue;
            // The ISO speed stays a list even with a single value, so 400 is stored as a list
            // holding 400.
            const QVariant v = convert(d.value(), name == ImageProperty::exifISOSpeedRatings);
            if (v.isValid())
                exif.insert(name, v);
        } else if (group == "GPSInfo") {
            // GPS keys are stored without their prefix: "GPSLatitudeRef" becomes "LatitudeRef".
            const QString key = name.startsWith(QLatin1String("GPS")) ? name.mid(3) : name;
            if (key == QLatin1String("Latitude") || key == QLatin1String("Longitude") || key == QLatin1String("DestLatitude")
                || key == QLatin1String("DestLongitude")) {
                gps.insert(key, degrees(d.value()));
            } else if (key == QLatin1String("TimeStamp") && d.count() == 3) {
                // Hours, minutes and seconds are three rationals, and the text is zero-padded:
                // 9/1, 5/1, 7/2 gives "09:05:03.50". A component with a zero denominator reads as
                // 0. A time stamp without exactly three components takes the general branch below.
                const double s = numberAt(d.value(), 2).toDouble();
                gps.insert(key, QStringLiteral("%1:%2:%3").arg(numberAt(d.value(), 0).toInt(), 2, 10, QLatin1Char('0'))
                        .arg(numberAt(d.value(), 1).toInt(), 2, 10, QLatin1Char('0')).arg(s, 5, 'f', 2, QLatin1Char('0')));
            } else {
                const QVariant v = convert(d.value());
                if (v.isValid())
                    gps.insert(key, v);
            }
        }
    }
}

// Maps an Exiv2 IPTC tag name to its dictionary key. Where repeated is set, the key holds a list,
// even for one occurrence; otherwise it holds a single text.
struct IptcName {
    const char* exiv2;
    QLatin1StringView key;
    bool repeated;
};
const IptcName kIptcNames[] = {
    { "Byline", ImageProperty::iptcByline, true },
    { "BylineTitle", QLatin1StringView("BylineTitle"), true },
    { "Copyright", ImageProperty::iptcCopyrightNotice, false },
    { "Keywords", ImageProperty::iptcKeywords, true },
    { "City", ImageProperty::iptcCity, false },
    { "SubLocation", ImageProperty::iptcSubLocation, false },
    { "ProvinceState", ImageProperty::iptcProvinceState, false },
    { "CountryName", ImageProperty::iptcCountryPrimaryLocationName, false },
    { "CountryCode", ImageProperty::iptcCountryPrimaryLocationCode, false },
    { "LocationName", ImageProperty::iptcContentLocationName, false },
    { "LocationCode", ImageProperty::iptcContentLocationCode, false },
    { "Caption", ImageProperty::iptcCaptionAbstract, false },
    { "ObjectName", ImageProperty::iptcObjectName, false },
    { "Headline", QLatin1StringView("Headline"), false },
    { "Credit", QLatin1StringView("Credit"), false },
    { "Source", QLatin1StringView("Source"), false },
    { "DateCreated", QLatin1StringView("DateCreated"), false },
    { "TimeCreated", QLatin1StringView("TimeCreated"), false },
    { "Writer", QLatin1StringView("Writer/Editor"), false },
    { "SpecialInstructions", QLatin1StringView("SpecialInstructions"), false },
};

// Only record "Application2" is read, and tags missing from the table are dropped. Repeatable
// fields collect in file order, so two Keywords entries "sea" and "sky" become one list of both.
// For the others the first occurrence wins, unlike in addExif.
void addIptc(const Exiv2::IptcData& iptcData, QVariantMap& iptc)
{
    for (const Exiv2::Iptcdatum& d : iptcData) {
        if (d.recordName() != "Application2")
            continue;
        const std::string tag = d.tagName();
        for (const IptcName& n : kIptcNames) {
            if (tag != n.exiv2)
                continue;
            const QString text = QString::fromStdString(d.toString()).trimmed();
            if (n.repeated) {
                // A missing key reads as an empty list, so the first occurrence needs no case of
                // its own. The list is a copy and has to be inserted again after the append.
                QVariantList list = iptc.value(n.key).toList();
                list.append(text);
                iptc.insert(n.key, list);
            } else if (!iptc.contains(n.key)) {
                iptc.insert(n.key, text);
            }
        }
    }
}

// The property's first value as trimmed text, or an empty string when it is absent. Building an
// XmpKey can throw for an unregistered prefix; fillFromXmp catches that.
QString xmpText(const Exiv2::XmpData& xmp, const char* key)
{
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it == xmp.end())
        return {};
    // Language alternatives print as 'lang="x-default" text'.
    QString text = QString::fromStdString(it->toString(0));
    // The type check is what makes the cast below valid. The "x-default" text is preferred, then
    // the first language present, then an empty string.
    if (it->typeId() == Exiv2::langAlt) {
        const auto& alt = static_cast<const Exiv2::LangAltValue&>(it->value());
        const auto def = alt.value_.find("x-default");
        text = QString::fromStdString(def != alt.value_.end() ? def->second : alt.value_.empty() ? std::string() : alt.value_.begin()->second);
    }
    return text.trimmed();
}

// Blank items are skipped, so a property holding nothing but blanks gives an empty list, which the
// caller treats as absent.
QVariantList xmpList(const Exiv2::XmpData& xmp, const char* key)
{
    QVariantList list;
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it == xmp.end())
        return list;
    for (long i = 0; i < it->count(); ++i) {
        const QString text = QString::fromStdString(it->toString(i)).trimmed();
        if (!text.isEmpty())
            list.append(text);
    }
    return list;
}

void fillFromXmp(const Exiv2::XmpData& xmp, QVariantMap& tiff, QVariantMap& iptc)
{
    if (xmp.empty())
        return;
    try {
        const QVariantList creators = xmpList(xmp, "Xmp.dc.creator");
        const QString rights = xmpText(xmp, "Xmp.dc.rights");
        const QString description = xmpText(xmp, "Xmp.dc.description");
        const QVariantList subjects = xmpList(xmp, "Xmp.dc.subject");
        // The TIFF artist is a single text and takes the first creator; the IPTC byline below is a
        // list and takes them all.
        if (!creators.isEmpty() && !tiff.contains(ImageProperty::tiffArtist))
            tiff.insert(ImageProperty::tiffArtist, creators.first());
        if (!rights.isEmpty() && !tiff.contains(ImageProperty::tiffCopyright))
            tiff.insert(ImageProperty::tiffCopyright, rights);
        if (!description.isEmpty() && !tiff.contains(ImageProperty::tiffImageDescription))
            tiff.insert(ImageProperty::tiffImageDescription, description);
        if (!creators.isEmpty() && !iptc.contains(ImageProperty::iptcByline))
            iptc.insert(ImageProperty::iptcByline, creators);
        if (!rights.isEmpty() && !iptc.contains(ImageProperty::iptcCopyrightNotice))
            iptc.insert(ImageProperty::iptcCopyrightNotice, rights);
        if (!subjects.isEmpty() && !iptc.contains(ImageProperty::iptcKeywords))
            iptc.insert(ImageProperty::iptcKeywords, subjects);
        for (const auto& [xmpKey, key] : { std::pair { "Xmp.photoshop.City", ImageProperty::iptcCity },
                 std::pair { "Xmp.photoshop.State", ImageProperty::iptcProvinceState },
                 std::pair { "Xmp.photoshop.Country", ImageProperty::iptcCountryPrimaryLocationName },
                 std::pair { "Xmp.iptc.Location", ImageProperty::iptcSubLocation },
                 std::pair { "Xmp.iptc.CountryCode", ImageProperty::iptcCountryPrimaryLocationCode } }) {
            const QString text = xmpText(xmp, xmpKey);
            if (!text.isEmpty() && !iptc.contains(key))
                iptc.insert(key, text);
        }
    } catch (...) {
    }
}

}

// Looks for the little-endian "II*" or big-endian "MM" header at offsets 0 to 12, the last at
// which four bytes still fit within the first 16. With the six-byte "Exif" prefix the match comes
// at offset 6. Blocks shorter than four bytes give an empty result.
QByteArray PropertyReader::tiffStructure(const QByteArray& exif)
{
    for (qsizetype at = 0; at + 4 <= qMin<qsizetype>(exif.size(), 16); ++at) {
        const char* p = exif.constData() + at;
        if ((p[0] == 'I' && p[1] == 'I' && p[2] == '*' && p[3] == 0) || (p[0] == 'M' && p[1] == 'M' && p[2] == 0 && p[3] == '*'))
            return exif.mid(at);
    }
    return {};
}

// Parses the metadata afresh on each call and looks only at the EXIF field, not at XMP. Values
// outside 1 to 8 count as missing, so 0 cannot be mistaken for a stored orientation.
int PropertyReader::exifOrientation(QByteArrayView bytes, const SourceInfo& info)
{
    const Metadata m = readMetadata(bytes, info);
    try {
        const auto it = m.exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (it != m.exif.end() && it->count() >= 1) {
            const long value = it->toLong(0);
            if (value >= 1 && value <= 8)
                return int(value);
        }
    } catch (...) {
    }
    return 0;
}

QVariantMap PropertyReader::read(QByteArrayView bytes, const SourceInfo& info)
{
    QVariantMap properties;
    properties.insert(ImageProperty::pixelWidth, qint64(info.width));
    properties.insert(ImageProperty::pixelHeight, qint64(info.height));
    properties.insert(ImageProperty::depth, qint64(info.bitDepth));
    properties.insert(ImageProperty::hasAlpha, info.hasAlpha);
    properties.insert(ImageProperty::colorModel, info.colorModel);
    const QString profile = ColourConvert::profileDescription(info.iccProfile);
    if (!profile.isEmpty())
        properties.insert(ImageProperty::profileName, profile);

    const Metadata m = readMetadata(bytes, info);
    QVariantMap tiff, exif, gps, iptc;
    // Whatever was added before an exception is kept, and the XMP step still runs.
    try {
        addExif(m.exif, tiff, exif, gps);
        addIptc(m.iptc, iptc);
    } catch (...) {
    }
    fillFromXmp(m.xmp, tiff, iptc);

    // The orientation that is still to be applied, wherever the file keeps it.
    if (info.orientation != 1 || tiff.contains(ImageProperty::tiffOrientation)) {
        // Both places get the same value. If the file's tag says 6 but info.orientation is 1, the
        // tag is overwritten with 1, so a reader of either entry does not turn the picture again.
        // With orientation 1 and no tag, neither entry is written.
        properties.insert(ImageProperty::orientation, qint64(info.orientation));
        tiff.insert(ImageProperty::tiffOrientation, qint64(info.orientation));
    }
    // The decoder's resolution is used only when both axes are known; otherwise both come from the
    // TIFF fields.
    if (info.dpiX && info.dpiY) {
        properties.insert(ImageProperty::dpiWidth, *info.dpiX);
        properties.insert(ImageProperty::dpiHeight, *info.dpiY);
    } else if (tiff.contains(ImageProperty::tiffXResolution) && tiff.contains(ImageProperty::tiffYResolution)) {
        // A missing unit reads as 2, inches, which is the TIFF default. Unit 3 is centimetres, so
        // 118 per centimetre becomes 118 * 2.54 = 299.72 dpi. Any other unit gives a scale of 0
        // and no dpi entries. The TIFF fields themselves keep their stored values.
        const qint64 unit = tiff.value(ImageProperty::tiffResolutionUnit, qint64(2)).toLongLong();
        const double scale = unit == 3 ? 2.54 : unit == 2 ? 1.0 : 0.0;
        if (scale > 0) {
            properties.insert(ImageProperty::dpiWidth, tiff.value(ImageProperty::tiffXResolution).toDouble() * scale);
            properties.insert(ImageProperty::dpiHeight, tiff.value(ImageProperty::tiffYResolution).toDouble() * scale);
        }
    }
    // The maps are inserted by value, so changes to them have to be finished by this point. Empty
    // ones are left out, so a key's presence means that it holds something.
    if (!tiff.isEmpty())
        properties.insert(ImageProperty::tiffDictionary, tiff);
    if (!exif.isEmpty())
        properties.insert(ImageProperty::exifDictionary, exif);
    if (!gps.isEmpty())
        properties.insert(ImageProperty::gpsDictionary, gps);
    if (!iptc.isEmpty())
        properties.insert(ImageProperty::iptcDictionary, iptc);
    return properties;
}
