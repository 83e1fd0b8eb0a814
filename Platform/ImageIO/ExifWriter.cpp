/*
 * Turns property dictionaries into an encoded EXIF block, and fills in such a block for the
 * picture it will accompany. Each field passes through text: a helper formats the value in the
 * form Exiv2 parses, and put() has Exiv2 read that text into a value of the tag's type. An empty
 * string means "no such field" all along this path, so a value that does not fit drops out without
 * stopping the others. The second step decodes the finished block, adds or replaces fields and
 * encodes it again, handing back its input when Exiv2 fails.
 */
#include "Platform/ImageIO/ExifWriter.h"

#include "Platform/ImageIO/Exiv2Setup.h"
#include "Platform/ImageIO/ImageProperties.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>

namespace {

// A rational that reads back as the number: exposure times stay 1/N, whole numbers N/1.
QString rational(double v)
{
    // Infinity and NaN have no rational form; the empty result makes the caller drop the field.
    if (!std::isfinite(v))
        return {};
    const double rounded = std::round(v);
    // The 2e9 bound, here and below, keeps both numbers within 32 bits, the width of an EXIF
    // rational's halves.
    if (std::abs(v - rounded) < 1e-9 && std::abs(rounded) < 2e9)
        return QString::number(qint64(rounded)) + QStringLiteral("/1");
    if (v > 0 && v < 1) {
        // An exposure of 0.004 has the inverse 250 and becomes "1/250". The tolerance grows with
        // the inverse, since the rounding error of 1 / v does too. 0.3 gives 3.33, no whole
        // number, and falls through.
        const double inverse = std::round(1 / v);
        if (std::abs(1 / v - inverse) < 1e-6 * inverse && inverse < 2e9)
            return QStringLiteral("1/") + QString::number(qint64(inverse));
    }
    // Smaller values get six decimals, larger ones three so that the numerator still fits: 2.8
    // becomes 2800000/1000000, and 1234.5 becomes 1234500/1000.
    const qint64 denominator = std::abs(v) < 200 ? 1000000 : 1000;
    const double numerator = std::round(v * double(denominator));
    if (std::abs(numerator) >= 2e9)
        return {};
    return QString::number(qint64(numerator)) + QLatin1Char('/') + QString::number(denominator);
}

// Degrees as the three rationals of a GPS coordinate.
QString coordinate(double degrees)
{
    // Negative degrees are refused: EXIF coordinates are unsigned, and the hemisphere stands in a
    // separate reference field.
    if (!std::isfinite(degrees) || degrees < 0 || degrees > 360)
        return {};
    const double whole = std::floor(degrees);
    const double minutes = std::floor((degrees - whole) * 60);
    // Seconds keep four decimals: 48.8584 splits into 48 degrees, 51 minutes and 30.24 seconds,
    // written "48/1 51/1 302400/10000".
    const double seconds = ((degrees - whole) * 60 - minutes) * 60;
    return QStringLiteral("%1/1 %2/1 %3/10000").arg(qint64(whole)).arg(qint64(minutes)).arg(qint64(std::round(seconds * 10000)));
}

// A colon-separated time as three rationals: "10:20:30.5" becomes "10/1 20/1 30500000/1000000".
// Anything but three non-negative numbers gives an empty string.
QString timeStamp(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return {};
    QStringList out;
    for (const QString& part : parts) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || v < 0)
            return {};
        out.append(rational(v));
    }
    return out.join(QLatin1Char(' '));
}

// Wraps a single value in a list, so that valueText treats tags of one value and of several alike.
QVariantList items(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList { value };
}

// Goes by the stored type, so a string of digits is not a number here.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool: return true;
    default: return false;
    }
}

// The text Exiv2 reads into a value of the tag's own type, or "" when the value does not fit it.
QString valueText(Exiv2::TypeId type, const QVariant& value)
{
    switch (type) {
    case Exiv2::asciiString:
        return value.typeId() == QMetaType::QString || isNumber(value) ? value.toString() : QString();
    case Exiv2::unsignedByte: case Exiv2::unsignedShort: case Exiv2::unsignedLong:
    case Exiv2::signedByte: case Exiv2::signedShort: case Exiv2::signedLong:
    case Exiv2::unsignedRational: case Exiv2::signedRational: {
        const bool isRational = type == Exiv2::unsignedRational || type == Exiv2::signedRational;
        const bool isUnsigned = type == Exiv2::unsignedByte || type == Exiv2::unsignedShort
            || type == Exiv2::unsignedLong || type == Exiv2::unsignedRational;
        QStringList parts;
        for (const QVariant& item : items(value)) {
            // One unfit item drops the whole field, since a shorter list would shift the meaning
            // of the values after it.
            if (!isNumber(item))
                return {};
            const double v = item.toDouble();
            if (isUnsigned && v < 0)
                return {};
            // Integer tags take the nearest whole number: 2.6 is written as 3.
            parts.append(isRational ? rational(v) : QString::number(qint64(std::llround(v))));
            if (parts.last().isEmpty())
                return {};
        }
        return parts.join(QLatin1Char(' '));
    }
    default:
        return {}; // undefined blobs, comments and the like are not carried
    }
}

// Adds one field, or nothing when the text is empty or Exiv2 cannot parse it as the type. It
// appends without looking for an earlier entry of that name; putIfAbsent makes that check.
void put(Exiv2::ExifData& data, const std::string& name, const QString& text, Exiv2::TypeId type)
{
    if (text.isEmpty())
        return;
    Exiv2::Value::AutoPtr value = Exiv2::Value::create(type);
    if (value->read(text.toStdString()) != 0 || value->count() == 0)
        return;
    data.add(Exiv2::ExifKey(name), value.get());
}

// Adds a dictionary's fields under the prefix, except the skipped ones. The prefix is joined
// directly to the field name, so "Exif.GPSInfo.GPS" and "Latitude" make
// "Exif.GPSInfo.GPSLatitude".
void addDictionary(Exiv2::ExifData& data, const QVariantMap& dictionary, const char* prefix,
    std::initializer_list<QLatin1StringView> skipped)
{
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (std::find(skipped.begin(), skipped.end(), it.key()) != skipped.end())
            continue;
        // Inside the loop, so that a throw costs one field and not the rest of the dictionary.
        try {
            const std::string name = prefix + it.key().toStdString();
            // Throws for a name Exiv2 does not know; otherwise it supplies the tag's default type,
            // which decides how the value is formatted.
            const Exiv2::ExifKey key(name);
            const QString field = it.key();
            QString text;
            // These tags hold rationals, but the dictionary gives decimal degrees and a
            // colon-separated time, which valueText would write wrongly or refuse.
            if (std::string_view(prefix) == "Exif.GPSInfo.GPS"
                && (field == QLatin1String("Latitude") || field == QLatin1String("Longitude")
                    || field == QLatin1String("DestLatitude") || field == QLatin1String("DestLongitude")))
                text = isNumber(it.value()) ? coordinate(it.value().toDouble()) : QString();
            else if (std::string_view(prefix) == "Exif.GPSInfo.GPS" && field == QLatin1String("TimeStamp"))
                text = timeStamp(it.value().toString());
            else
                text = valueText(key.defaultTypeId(), it.value());
            put(data, name, text, key.defaultTypeId());
        } catch (...) {
            // A name Exiv2 does not know, or a value it refuses: that field stays behind.
        }
    }
}

}

QByteArray ExifWriter::tiffStructure(const QVariantMap& properties)
{
    using namespace ImageProperty;
    Exiv2Setup::ensure();
    Exiv2::ExifData data;
    const QVariantMap tiff = properties.value(tiffDictionary).toMap();
    addDictionary(data, tiff, "Exif.Image.", { tiffOrientation });
    addDictionary(data, properties.value(exifDictionary).toMap(), "Exif.Photo.",
        { QLatin1StringView("PixelXDimension"), QLatin1StringView("PixelYDimension") });
    addDictionary(data, properties.value(gpsDictionary).toMap(), "Exif.GPSInfo.GPS", {});
    // The top-level DPI stands in only when {TIFF} has no horizontal resolution and both numbers
    // are there. Unit 2 is inches, to match dots per inch.
    if (!tiff.contains(tiffXResolution) && isNumber(properties.value(dpiWidth)) && isNumber(properties.value(dpiHeight))) {
        QVariantMap resolution { { QString(tiffXResolution), properties.value(dpiWidth) },
            { QString(tiffYResolution), properties.value(dpiHeight) }, { QString(tiffResolutionUnit), qint64(2) } };
        addDictionary(data, resolution, "Exif.Image.", {});
    }
    if (data.empty())
        return {};
    try {
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
        // A TIFF header alone takes 8 bytes, so anything shorter holds no block.
        if (blob.size() < 8)
            return {};
        return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
    } catch (...) {
        return {};
    }
}

namespace {

// Leaves a field the block already has as it is; the text is in the form Exiv2 parses for the
// type.
void putIfAbsent(Exiv2::ExifData& data, const char* name, Exiv2::TypeId type, const char* text)
{
    if (data.findKey(Exiv2::ExifKey(name)) == data.end())
        put(data, name, QString::fromLatin1(text), type);
}

} // namespace

QByteArray ExifWriter::completed(const QByteArray& tiffStructure, const WrittenPicture& written)
{
    if (tiffStructure.isEmpty() || written.width < 1 || written.height < 1)
        return tiffStructure;
    Exiv2Setup::ensure();
    try {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte*>(tiffStructure.constData()),
            uint32_t(tiffStructure.size()));
        if (data.empty())
            return tiffStructure;
        // The default applies only when both resolutions are missing, so that a single stated one
        // is never paired with an unrelated 72.
        if (data.findKey(Exiv2::ExifKey("Exif.Image.XResolution")) == data.end()
            && data.findKey(Exiv2::ExifKey("Exif.Image.YResolution")) == data.end()) {
            putIfAbsent(data, "Exif.Image.XResolution", Exiv2::unsignedRational, "72/1");
            putIfAbsent(data, "Exif.Image.YResolution", Exiv2::unsignedRational, "72/1");
            putIfAbsent(data, "Exif.Image.ResolutionUnit", Exiv2::unsignedShort, "2"); // inches
        }
        putIfAbsent(data, "Exif.Photo.ExifVersion", Exiv2::undefined, "48 50 51 50");   // "0232"
        putIfAbsent(data, "Exif.Photo.FlashpixVersion", Exiv2::undefined, "48 49 48 48"); // "0100"
        if (written.isJpeg) {
            putIfAbsent(data, "Exif.Photo.ComponentsConfiguration", Exiv2::undefined, "1 2 3 0"); // Y Cb Cr
            putIfAbsent(data, "Exif.Image.YCbCrPositioning", Exiv2::unsignedShort, "1");          // centred
        }
        // Assigning through data[] replaces an existing value or adds the field, so what the
        // source said of its own pixels does not survive. The casts choose the EXIF type: SHORT
        // for the colour space, LONG for the dimensions.
        data["Exif.Photo.ColorSpace"] = uint16_t(written.isSRGB ? 1 : 0xFFFF);
        data["Exif.Photo.PixelXDimension"] = uint32_t(written.width);
        data["Exif.Photo.PixelYDimension"] = uint32_t(written.height);
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
        if (blob.size() < 8)
            return tiffStructure;
        return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
    } catch (const Exiv2::AnyError&) {
        return tiffStructure;
    }
}
