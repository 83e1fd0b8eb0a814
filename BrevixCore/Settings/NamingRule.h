#pragma once

// How output files are named: the original name kept, an affix added after or before it, or a
// text swapped inside it. How names are built from a rule lives with the output naming.

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

struct NamingRule
{
    // The interface lists the styles in this order.
    enum class Style { original, suffix, prefix, findReplace };

    Style style = Style::suffix;
    QString affix = QStringLiteral("-web");
    QString find;
    QString replacement;

    bool operator==(const NamingRule&) const = default;

    // True when the style adds an affix and the affix is not empty.
    bool addsAffix() const;

    static QString detail(Style style);
    // The affix a rule starts with in the style: "web-" for prefix, "-web" for every other style.
    static QString defaultAffix(Style style);

    // All four keys are always written. Reading: each key optional (null is absent); absent
    // ones take the defaults above whatever the style, so {"style": "prefix"} keeps "-web".
    nlohmann::json toJson() const;
    static std::optional<NamingRule> fromJson(const nlohmann::json& value);
};

template<>
struct StoredNames<NamingRule::Style>
{
    static constexpr std::array table{
        std::pair{NamingRule::Style::original, std::string_view("original")},
        std::pair{NamingRule::Style::suffix, std::string_view("suffix")},
        std::pair{NamingRule::Style::prefix, std::string_view("prefix")},
        std::pair{NamingRule::Style::findReplace, std::string_view("findReplace")},
    };
};
