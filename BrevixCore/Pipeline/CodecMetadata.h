#pragma once
// The metadata that travels with an output, and the watermark's token values, both made from the
// source's properties of picture 0 as read.

#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/WatermarkHooks.h"

#include <QVariantMap>

#include <optional>

namespace Codec {
// The token values for the watermark: the properties unfiltered (empty when unreadable), the
// stamp's file name ("" when absent), its batch place and the current time.
WatermarkValues watermarkValues(const CompressionSettings& settings, const std::optional<QVariantMap>& properties,
    const Stamp& stamp);

// The properties filtered by the settings' metadata policy; a set, non-blank text mark that writes
// metadata adds its filled text as the copyright (with the user's full name). Unreadable
// properties give empty metadata and no copyright.
QVariantMap outputMetadata(const std::optional<QVariantMap>& properties, const CompressionSettings& settings,
    const WatermarkValues& values);

// The user's full name from the account database (the first field of the GECOS entry); "" when
// there is none.
QString fullUserName();
}
