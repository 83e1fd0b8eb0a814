#pragma once
// What metadata travels with an output: a new property dictionary holding only what the policy
// allows (resolution always; Exif and make/model under camera; GPS under location; copyright,
// artist, description and IPTC under copyright, IPTC without its location fields unless location is
// kept too). The orientation never travels: the pixels are already upright.

#include "BrevixCore/Settings/MetadataPolicy.h"

#include <QVariantMap>

namespace MetadataFilter {
// The properties of a source's picture 0 (ImageProperties.h) filtered by the policy. Pure.
QVariantMap filter(const MetadataPolicy& policy, const QVariantMap& properties);
}
