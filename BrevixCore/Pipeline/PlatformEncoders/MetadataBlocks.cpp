/*
 * Turns a property dictionary into the byte blocks that image files embed. The EXIF block is built
 * first and on its own, so it survives any trouble with the IPTC fields. Those go through a key
 * table into one Exiv2 container, from which both the IIM records and the XMP packet are made. Two
 * independent helpers wrap IIM records as a Photoshop resource and read the resolution.
 */
#include "BrevixCore/Pipeline/PlatformEncoders/MetadataBlocks.h"

#include "Platform/ImageIO/Exiv2Setup.h"
#include "Platform/ImageIO/ExifWriter.h"
#include "Platform/ImageIO/ImageProperties.h"

#include <exiv2/exiv2.hpp>

namespace {

// The {IPTC} keys of the dictionary and the IIM datasets they are written to.
struct IptcField {
    QLatin1StringView key;
    const char* exiv2;
};
const IptcField kIptcFields[] = {
    { ImageProperty::iptcByline, "Iptc.Application2.Byline" },
    { QLatin1StringView("BylineTitle"), "Iptc.Application2.BylineTitle" },
    { ImageProperty::iptcCopyrightNotice, "Iptc.Application2.Copyright" },
    { ImageProperty::iptcKeywords, "Iptc.Application2.Keywords" },
    { ImageProperty::iptcCity, "Iptc.Application2.City" },
    { ImageProperty::iptcSubLocation, "Iptc.Application2.SubLocation" },
    { ImageProperty::iptcProvinceState, "Iptc.Application2.ProvinceState" },
    { ImageProperty::iptcCountryPrimaryLocationName, "Iptc.Application2.CountryName" },
    { ImageProperty::iptcCountryPrimaryLocationCode, "Iptc.Application2.CountryCode" },
    { ImageProperty::iptcContentLocationName, "Iptc.Application2.LocationName" },
    { ImageProperty::iptcContentLocationCode, "Iptc.Application2.LocationCode" },
    { ImageProperty::iptcCaptionAbstract, "Iptc.Application2.Caption" },
    { ImageProperty::iptcObjectName, "Iptc.Application2.ObjectName" },
    { QLatin1StringView("Headline"), "Iptc.Application2.Headline" },
    { QLatin1StringView("Credit"), "Iptc.Application2.Credit" },
    { QLatin1StringView("Source"), "Iptc.Application2.Source" },
    { QLatin1StringView("Writer/Editor"), "Iptc.Application2.Writer" },
    { QLatin1StringView("SpecialInstructions"), "Iptc.Application2.SpecialInstructions" },
};

// Walks the table, not the dictionary, so a key without a table entry is dropped. A list becomes
// one record per item: Keywords of "a", " " and "b" give two records, the blank one being skipped.
Exiv2::IptcData iptcData(const QVariantMap& iptc)
{
    Exiv2::IptcData data;
    for (const IptcField& field : kIptcFields) {
        const QVariant value = iptc.value(field.key);
        // A single value is treated as a list of one; a missing key gives an invalid variant,
        // whose empty text is skipped below.
        const QVariantList items = value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList { value };
        for (const QVariant& item : items) {
            const QString text = item.toString().trimmed();
            if (text.isEmpty())
                continue;
            try {
                Exiv2::Iptcdatum datum { Exiv2::IptcKey(field.exiv2) };
                datum.setValue(text.toStdString());
                data.add(datum);
            } catch (const std::exception&) {
                // A field whose text does not fit its dataset is left out.
            }
        }
    }
    // Set only when a field was added: from() tests for an empty container, which a lone character
    // set record would defeat.
    if (!data.empty())
        data["Iptc.Envelope.CharacterSet"] = std::string("\x1b%G"); // UTF-8
    return data;
}

}

MetadataBlocks MetadataBlocks::from(const QVariantMap& properties)
{
    Exiv2Setup::ensure();
    MetadataBlocks blocks;
    blocks.exif = ExifWriter::tiffStructure(properties);
    const Exiv2::IptcData iptc = iptcData(properties.value(ImageProperty::iptcDictionary).toMap());
    if (iptc.empty())
        return blocks;
    try {
        const Exiv2::DataBuf iim = Exiv2::IptcParser::encode(iptc);
        // Copies the bytes, since the buffer is released at the end of this block. Stored before
        // the XMP work, so a failure there still leaves the IIM records in place.
        blocks.iptc = QByteArray(reinterpret_cast<const char*>(iim.pData_), qsizetype(iim.size_));
        Exiv2::XmpData xmp;
        Exiv2::copyIptcToXmp(iptc, xmp);
        std::string packet;
        // Exiv2's XMP toolkit is not thread-safe by itself; the lock is held through the encoding
        // below.
        const std::lock_guard xmpLock(Exiv2Setup::xmpLock());
        if (!xmp.empty() && Exiv2::XmpParser::encode(packet, xmp, Exiv2::XmpParser::useCompactFormat) == 0)
            blocks.xmp = QByteArray::fromStdString(packet);
    } catch (const std::exception&) {
        // Metadata that cannot be encoded is left out rather than failing the picture.
    }
    return blocks;
}

QByteArray MetadataBlocks::photoshopResources(const QByteArray& iptc)
{
    if (iptc.isEmpty())
        return {};
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    QByteArray block("8BIM\x04\x04\0\0", 8); // resource 0x0404 with an empty (padded) name
    // The length is big-endian and leaves out the padding byte: 300 bytes are written as 00 00 01
    // 2C.
    const quint32 size = quint32(iptc.size());
    block.append(char(size >> 24)).append(char(size >> 16)).append(char(size >> 8)).append(char(size));
    block.append(iptc);
    // Resource data is padded to an even length.
    if (iptc.size() % 2)
        block.append('\0');
    return block;
}

std::optional<std::pair<double, double>> MetadataBlocks::dpi(const QVariantMap& properties)
{
    bool okX = false;
    bool okY = false;
    const double x = properties.value(ImageProperty::dpiWidth).toDouble(&okX);
    const double y = properties.value(ImageProperty::dpiHeight).toDouble(&okY);
    // Written as !(x > 0) so that NaN is refused too; the upper bound also keeps out infinity.
    if (!okX || !okY || !(x > 0) || !(y > 0) || x > 1e6 || y > 1e6)
        return std::nullopt;
    return std::pair { x, y };
}
