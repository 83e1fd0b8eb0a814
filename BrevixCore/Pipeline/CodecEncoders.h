#pragma once
// The encoder of each output format, given the finished picture and its output metadata.

#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Picture.h"

#include <QVariantMap>

#include <functional>

class RowFeed;

namespace Codec {
// The encoded bytes and whether jpegli made them; the core run adds the picture's size. An encoder
// that gives no bytes is encodingFailed, never an empty "smaller" file.
CodecOutcome<Result> encodePicture(const Picture& picture, const CompressionSettings& settings, const QVariantMap& metadata,
    const ImageSource& source);
// Whether a file of `format` carries a picture's colour profile, rather than having its pixels
// converted into sRGB through it first (the profile is then applied): a colour profile travels in
// every format, a grey one only in a file written as grey (a JPEG, a PNG, or a HEIC without
// transparency, of pixels still grey), and a PNG only carries a profile libpng takes. True for no
// profile, and for one that is sRGB or damaged (no encoder embeds those). The two questions of the
// picture are asked only where their answer matters (each may cost a pass over the pixels).
bool profileTravels(OutputFormat format, const QByteArray& profile, const std::function<bool()>& greyPixels,
                    const std::function<bool()>& transparent);
// The JPEG file of an opaque sRGB picture whose rows are still being decoded, byte for byte the one
// encodePicture makes of the finished picture: the chroma choice and the grey test are made as the
// rows come, and both encoders start on the rows there once they are. A feed that fails first
// gives encodingFailed (the decode's own failure is the caller's to tell); a stopped picture throws
// SpareCores::Stopped.
CodecOutcome<Result> encodeJpegAsDecoded(const RowFeed& rows, const CompressionSettings& settings, const QVariantMap& metadata);
}
