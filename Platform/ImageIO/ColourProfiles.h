#pragma once
// The colour-profile questions the encoders ask before they write a file: is this picture already
// sRGB (then no profile travels), which profile may be embedded, and the picture redrawn in sRGB
// for a writer that cannot carry the profile. All through lcms2 and Qt's ICC reader; pure.

#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

#include <optional>

namespace ColourProfiles {
// True for no profile (a Picture's way of saying sRGB) and for a profile whose primaries and
// transfer curve are sRGB's, whatever maker wrote it.
bool isSRGB(const QByteArray& icc);
// The profile an encoder should embed for a picture: empty when the picture is sRGB, and empty
// when lcms2 cannot open the profile (a file must never carry a profile no reader can use; the
// picture is then declared sRGB, as a picture without a profile is).
QByteArray embeddable(const QByteArray& icc);
// The picture's colours converted into sRGB: 8 bits, straight alpha, no profile. A picture that is
// already sRGB comes back as an 8-bit straight copy. None when the picture is null or its profile
// cannot be read.
std::optional<Picture> toSRGB(const Picture& picture);
}
