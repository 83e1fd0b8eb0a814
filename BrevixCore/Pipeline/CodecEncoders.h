#pragma once
// The encoder of each output format, given the finished picture and its output metadata.

#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Picture.h"

#include <QVariantMap>

class RowFeed;

namespace Codec {
// The encoded bytes and whether jpegli made them; the core run adds the picture's size. An encoder
// that gives no bytes is encodingFailed, never an empty "smaller" file.
CodecOutcome<Result> encodePicture(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata,
    const ImageSource& source);
// The JPEG file of an opaque sRGB picture whose rows are still being decoded, byte for byte the one
// encodePicture makes of the finished picture: the chroma choice and the grey test are made as the
// rows come, and both encoders start on the rows there once they are. A feed that fails first
// gives encodingFailed (the decode's own failure is the caller's to tell); a stopped picture throws
// SpareCores::Stopped.
CodecOutcome<Result> encodeJpegAsDecoded(const RowFeed& rows, const CompressionSettings& settings, const QVariantMap& metadata);
}
