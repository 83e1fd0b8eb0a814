/*
 * Turns a mark into its stored JSON object and back. Writing puts the fields out as they stand.
 * Reading starts from a default mark, lets one chained reader fill in the fields, and holds the
 * width share and spacing to their ranges once that reader reports success. A mark can therefore
 * come back with a different width share or spacing than was written.
 */
#include "BrevixCore/Watermark/Watermark.h"

#include "BrevixCore/Json/JsonReader.h"

#include <algorithm>

nlohmann::json Watermark::toJson() const
{
    // The leading :: is needed: inside the member function a plain toJson finds the member, which
    // takes no argument and hides the free overloads.
    nlohmann::json json = {
        {"kind", ::toJson(kind)},
        {"text", ::toJson(text)},
        {"font", ::toJson(font)},
        {"imageName", ::toJson(imageName)},
        {"imageType", ::toJson(imageType)},
        {"dropsWhiteBackground", dropsWhiteBackground},
        {"position", ::toJson(position)},
        {"isAcross", isAcross},
        {"pattern", ::toJson(pattern)},
        {"angle", angle},
        {"spacing", spacing},
        {"turn", turn},
        {"widthShare", widthShare},
        {"opacity", opacity},
        {"inset", inset},
        {"ink", ::toJson(ink)},
        {"shadow", shadow},
        {"writesMetadata", writesMetadata},
        {"address", ::toJson(address)},
        {"label", ::toJson(label)},
        {"qrShape", ::toJson(qrShape)},
        {"qrCentre", ::toJson(qrCentre)},
        {"initials", ::toJson(initials)},
        {"initialsFont", ::toJson(initialsFont)},
    };
    // Presence decides, not content: empty data still writes the key, with an empty string.
    if (image)
        json["image"] = image->toBase64().toStdString();
    // Upper case without braces, where QUuid by itself prints lower case with braces.
    if (libraryID)
        json["libraryID"] = libraryID->toString(QUuid::WithoutBraces).toUpper().toStdString();
    return json;
}

std::optional<Watermark> Watermark::fromJson(const nlohmann::json& value)
{
    Watermark m;
    JsonReader in(value);
    in.read("kind", m.kind).read("text", m.text).read("font", m.font).readBase64("image", m.image);
    in.read("imageName", m.imageName).read("imageType", m.imageType).read("dropsWhiteBackground", m.dropsWhiteBackground);
    in.read("position", m.position).read("isAcross", m.isAcross).read("pattern", m.pattern);
    in.read("angle", m.angle).read("spacing", m.spacing).read("turn", m.turn);
    in.read("widthShare", m.widthShare).read("opacity", m.opacity).read("inset", m.inset);
    in.read("ink", m.ink).read("shadow", m.shadow).read("writesMetadata", m.writesMetadata);
    in.read("address", m.address).read("label", m.label).read("qrShape", m.qrShape).read("qrCentre", m.qrCentre);
    in.read("initials", m.initials).read("initialsFont", m.initialsFont).read("libraryID", m.libraryID);
    if (!in.ok())
        return std::nullopt;
    // Files come from anywhere: numbers the drawing's cost depends on are held to what can be drawn.
    m.widthShare = std::clamp(m.widthShare, drawableWidthShareRange.lower, drawableWidthShareRange.upper);
    // A stored 0.2 becomes 1 and a 9 becomes 4.
    m.spacing = std::clamp(m.spacing, spacingRange.lower, spacingRange.upper);
    return m;
}
