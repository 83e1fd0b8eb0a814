#pragma once

// Both JPEG encoders on one finished picture, and the choice between their files: the platform
// encoder's file, and jpegli's spliced with its header when that one is strictly smaller and
// looks as good (JpegliCodec::reencode's rule).
//
// With spare cores the two encoders work side by side. On a picture of up to 16 megapixels the
// platform file is then scored for the look check while its scans are still being written (its
// rows decoded from the coefficients its encoder kept, once the file's header is there), and
// jpegli's file, spliced with the platform file's header as soon as that is written, is scored
// as soon as it is done, its rows likewise decoded from the coefficients jpegli kept. On one
// thread it is the road in order: the platform file, scored at once from its kept coefficients,
// jpegli's file, then its look check (from jpegli's kept coefficients) against those scores.
// Either way the same file comes out, byte for byte, with the same look check's scores.

#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

#include <functional>
#include <optional>

class ByteFeed;
struct JpegCoefficients;

namespace JpegRoad {

struct Files
{
    QByteArray platform;            // empty: the platform encoder failed (and nothing was chosen)
    std::optional<QByteArray> kept; // jpegli's spliced file, when it replaces the platform file
};

// platformEncode(feed, transparent, coefficients) makes the platform file (empty bytes when it
// fails) and may throw: the road then throws that once jpegli's side has ended. Given a feed, it
// appends the file's bytes to it as they are written (JpegEncoder::encode does); the road fails
// the feed after it returns unless it was finished. transparent is the picture's
// hasTransparency(), asked once for both encoders. Given coefficients, it keeps there those of the
// block rows under coefficients->wanted (JpegEncoder::Options::coefficients), and the look check
// scores the platform file from them instead of decoding its data: the same scores. A failure on
// jpegli's side only leaves the platform file. A stopped picture (SpareCores::StopWhen) throws
// SpareCores::Stopped.
//
// known: what the caller knows of the picture already (JpegliCodec::Known). With its rows still
// being decoded, both encoders start on the rows there (platformEncode then waits for them itself),
// the look check's patches of the picture are made once every row is there, and a feed that fails
// gives no file on either side.
using PlatformEncode = std::function<QByteArray(ByteFeed* feed, bool transparent, JpegCoefficients* coefficients)>;
Files encode(const Picture& picture, const PlatformEncode& platformEncode, bool progressive, ChromaSubsampling chroma,
             double quality, const JpegliCodec::Known& known = {});

}
