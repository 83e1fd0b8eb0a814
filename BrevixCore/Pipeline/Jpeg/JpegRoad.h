#pragma once

// Both JPEG encoders on one finished picture, and the choice between their files: the platform
// encoder's file, and jpegli's spliced with its header when that one is strictly smaller and
// looks as good (JpegliCodec::reencode's rule).
//
// With spare cores the two encoders work side by side; on a picture of up to 16 megapixels the
// platform file, when it is done while jpegli is still encoding, is scored against the picture
// meanwhile, and jpegli's file (which needs the platform file's header) as soon as it is done. On one thread it is the road in order: platform file, jpegli's
// file, then the look check over both. Either way the same file comes out, byte for byte.

#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace JpegRoad {

struct Files
{
    QByteArray platform;            // empty: the platform encoder failed (and nothing was chosen)
    std::optional<QByteArray> kept; // jpegli's spliced file, when it replaces the platform file
};

// platformEncode makes the platform file (empty bytes when it fails) and may throw: the road then
// throws that once jpegli's side has ended. A failure on jpegli's side only leaves the platform
// file. A stopped picture (SpareCores::StopWhen) throws SpareCores::Stopped.
Files encode(const Picture& picture, const std::function<QByteArray()>& platformEncode, bool progressive,
             ChromaSubsampling chroma, double quality);

}
