#pragma once

// Which metadata an output keeps, and the four named policies the interface offers.

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

struct MetadataPolicy
{
    bool copyright = true;
    bool camera = true;
    bool location = false;

    bool keepsNothing() const { return !copyright && !camera && !location; }

    bool operator==(const MetadataPolicy&) const = default;

    // All three keys are always written. Reading: each key optional (null is absent), absent
    // ones take the defaults above; a non-boolean value fails.
    nlohmann::json toJson() const;
    static std::optional<MetadataPolicy> fromJson(const nlohmann::json& value);
};

// The interface lists the cases in this order (allCases<MetadataKeep>()).
enum class MetadataKeep { nothing, copyrightOnly, allButLocation, everything };

template<>
struct StoredNames<MetadataKeep>
{
    static constexpr std::array table{
        std::pair{MetadataKeep::nothing, std::string_view("nothing")},
        std::pair{MetadataKeep::copyrightOnly, std::string_view("copyrightOnly")},
        std::pair{MetadataKeep::allButLocation, std::string_view("allButLocation")},
        std::pair{MetadataKeep::everything, std::string_view("everything")},
    };
};

QString label(MetadataKeep keep);
MetadataPolicy policy(MetadataKeep keep);
// The choice whose policy equals the given one; none for the combinations no choice offers
// (copyright with location but without camera, or anything without copyright).
std::optional<MetadataKeep> metadataKeep(const MetadataPolicy& policy);
