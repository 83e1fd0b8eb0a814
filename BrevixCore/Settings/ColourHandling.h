#pragma once

// What happens to a picture's colour profile: kept, or the picture redrawn in sRGB before
// encoding. The interface lists the cases in this order.

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

enum class ColourHandling { keepOriginalProfile, convertToSRGB };

template<>
struct StoredNames<ColourHandling>
{
    static constexpr std::array table{
        std::pair{ColourHandling::keepOriginalProfile, std::string_view("keepOriginalProfile")},
        std::pair{ColourHandling::convertToSRGB, std::string_view("convertToSRGB")},
    };
};

inline QString label(ColourHandling handling)
{
    return handling == ColourHandling::convertToSRGB ? QStringLiteral("Convert to sRGB")
                                                     : QStringLiteral("Keep the original profile");
}
