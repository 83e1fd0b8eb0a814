/*
 * Gives each shape its fixed box, label and icon name, and stores a pixel box as JSON. The three
 * lookups are separate switches over the same enum, so a new shape needs a case in each; without
 * one it falls through to none or an empty text.
 */
#include "BrevixCore/Settings/SizeShape.h"

#include "BrevixCore/Json/JsonReader.h"

nlohmann::json PixelBox::toJson() const
{
    return {{"width", width}, {"height", height}};
}

std::optional<PixelBox> PixelBox::fromJson(const nlohmann::json& value)
{
    PixelBox box;
    JsonReader in(value);
    // Checked before reading because an absent key would leave its side at 0: a record with only a
    // width of 800 would pass as an 800 × 0 box.
    if (!in.has("width") || !in.has("height"))
        return std::nullopt;
    in.read("width", box.width).read("height", box.height);
    if (!in.ok())
        return std::nullopt;
    return box;
}

std::optional<PixelBox> box(SizeShape shape)
{
    // The shorter side is 1080 in every fixed box and the other follows from the ratio: for 4:5,
    // 1080 / 4 × 5 = 1350. Size fields are matched against these boxes, so changing a number also
    // changes which sizes count as that shape.
    switch (shape) {
    case SizeShape::automatic:
    case SizeShape::custom: return std::nullopt;
    case SizeShape::square: return PixelBox{1080, 1080};
    case SizeShape::fourFive: return PixelBox{1080, 1350};
    case SizeShape::threeTwo: return PixelBox{1620, 1080};
    case SizeShape::sixteenNine: return PixelBox{1920, 1080};
    case SizeShape::nineSixteen: return PixelBox{1080, 1920};
    }
    return std::nullopt;
}

QString label(SizeShape shape)
{
    switch (shape) {
    case SizeShape::automatic: return QStringLiteral("Auto");
    case SizeShape::custom: return QStringLiteral("Custom");
    case SizeShape::square: return QStringLiteral("Square");
    case SizeShape::fourFive: return QStringLiteral("4:5");
    case SizeShape::threeTwo: return QStringLiteral("3:2");
    case SizeShape::sixteenNine: return QStringLiteral("16:9");
    case SizeShape::nineSixteen: return QStringLiteral("9:16");
    }
    return {};
}

QString symbolName(SizeShape shape)
{
    switch (shape) {
    case SizeShape::automatic: return QStringLiteral("wand.and.rays");
    case SizeShape::custom: return QStringLiteral("crop");
    case SizeShape::square: return QStringLiteral("square");
    // Icons show only the direction of the box, so 4:5 and 9:16 look alike and the label has to
    // tell them apart.
    case SizeShape::fourFive:
    case SizeShape::nineSixteen: return QStringLiteral("rectangle.portrait");
    case SizeShape::threeTwo:
    case SizeShape::sixteenNine: return QStringLiteral("rectangle");
    }
    return {};
}
