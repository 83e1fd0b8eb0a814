#pragma once
// The encoder of each output format, given the finished picture and its output metadata.

#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Picture.h"

#include <QVariantMap>

namespace Codec {
// The encoded bytes and whether jpegli made them; the core run adds the picture's size. An encoder
// that gives no bytes is encodingFailed, never an empty "smaller" file.
CodecOutcome<Result> encodePicture(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata,
    const ImageSource& source);
}
