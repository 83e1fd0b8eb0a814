#pragma once

// The JPEG chroma choice. Unlike every other enumeration it is stored under its sampling
// notation, which is also its label: "auto" (labelled "Auto"), "4:4:4", "4:2:2", "4:2:0".

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

enum class ChromaSubsampling {
    automatic,  // "auto": chosen per picture by the JPEG re-encoder (a C++ keyword cannot name a case)
    full,       // no subsampling
    horizontal, // chroma halved horizontally
    half,       // chroma halved in both directions
};

template<>
struct StoredNames<ChromaSubsampling>
{
    static constexpr std::array table{
        std::pair{ChromaSubsampling::automatic, std::string_view("auto")},
        std::pair{ChromaSubsampling::full, std::string_view("4:4:4")},
        std::pair{ChromaSubsampling::horizontal, std::string_view("4:2:2")},
        std::pair{ChromaSubsampling::half, std::string_view("4:2:0")},
    };
};

inline QString label(ChromaSubsampling chroma)
{
    return chroma == ChromaSubsampling::automatic ? QStringLiteral("Auto") : storedNameText(chroma);
}
