#pragma once

// The shape of the output box: the picture's own proportions (automatic), a custom box, or one
// of five fixed boxes. allCases<SizeShape>() is the list the interface offers, in order, and the
// order in which the size fields of the settings are matched against the fixed boxes.

#include "BrevixCore/Json/StoredNames.h"

#include <QHashFunctions>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A box in whole pixels.
struct PixelBox
{
    int width = 0;
    int height = 0;

    bool operator==(const PixelBox&) const = default;

    // {"width", "height"}; both keys are required when reading.
    nlohmann::json toJson() const;
    static std::optional<PixelBox> fromJson(const nlohmann::json& value);
};

inline size_t qHash(const PixelBox& box, size_t seed = 0)
{
    return qHashMulti(seed, box.width, box.height);
}

enum class SizeShape {
    automatic, // "auto": the picture keeps its proportions (a C++ keyword cannot name a case)
    custom,
    square,
    fourFive,
    threeTwo,
    sixteenNine,
    nineSixteen,
};

template<>
struct StoredNames<SizeShape>
{
    static constexpr std::array table{
        std::pair{SizeShape::automatic, std::string_view("auto")},
        std::pair{SizeShape::custom, std::string_view("custom")},
        std::pair{SizeShape::square, std::string_view("square")},
        std::pair{SizeShape::fourFive, std::string_view("fourFive")},
        std::pair{SizeShape::threeTwo, std::string_view("threeTwo")},
        std::pair{SizeShape::sixteenNine, std::string_view("sixteenNine")},
        std::pair{SizeShape::nineSixteen, std::string_view("nineSixteen")},
    };
};

// The fixed box of a shape; none for automatic and custom.
std::optional<PixelBox> box(SizeShape shape);
QString label(SizeShape shape);
// The name of the icon the interface shows for the shape.
QString symbolName(SizeShape shape);
