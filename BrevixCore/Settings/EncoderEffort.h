#pragma once

// How hard the encoders work; each encoder maps the three levels onto its own scale. The
// interface lists the cases in this order.

#include "BrevixCore/Json/StoredNames.h"
#include "BrevixCore/Settings/OutputFormat.h"

#include <QString>

#include <optional>

enum class EncoderEffort { fast, balanced, thorough };

template<>
struct StoredNames<EncoderEffort>
{
    static constexpr std::array table{
        std::pair{EncoderEffort::fast, std::string_view("fast")},
        std::pair{EncoderEffort::balanced, std::string_view("balanced")},
        std::pair{EncoderEffort::thorough, std::string_view("thorough")},
    };
};

QString label(EncoderEffort effort);
QString detail(EncoderEffort effort);
// What the level buys for the format, or none where effort changes nothing worth a line.
std::optional<QString> hint(EncoderEffort effort, OutputFormat format);
