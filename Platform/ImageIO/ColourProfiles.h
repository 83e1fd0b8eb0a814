#pragma once
// The colour-profile questions the encoders ask before they write a file: is this picture already
// sRGB (then no profile travels), which profile may be embedded, and the picture redrawn in sRGB
// for a writer that cannot carry the profile. All through lcms2 and Qt's ICC reader; pure.

#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

#include <array>
#include <optional>

namespace ColourProfiles {
// True for no profile (a Picture's way of saying sRGB) and for a profile whose primaries and
// transfer curve are sRGB's, whatever maker wrote it.
bool isSRGB(const QByteArray& icc);
// The profile an encoder should embed for a picture: empty when the picture is sRGB, and empty
// when lcms2 cannot open the profile (a file must never carry a profile no reader can use; the
// picture is then declared sRGB, as a picture without a profile is).
QByteArray embeddable(const QByteArray& icc);
// A profile a file carries that no reader can use (lcms2 cannot open it, or its header declares
// more bytes than it holds): it is never embedded, and the picture is taken as sRGB. False for no
// profile.
bool isDamaged(const QByteArray& icc);
// The size in the profile's header is larger than its bytes: the rest of it is missing.
bool declaresMoreThanItHolds(const QByteArray& icc);
// A grey profile that lcms2 can use (a one-component picture's own, such as a dot-gain curve).
bool isGrey(const QByteArray& icc);
// The profile an encoder writing one grey component should embed: the grey profile when usable,
// else empty (the picture is then declared sRGB grey).
QByteArray embeddableGrey(const QByteArray& icc);
// The sRGB level of each of the 256 levels of a usable grey profile; none for any other profile.
// A grey picture's samples go through it channel by channel, so that a mark drawn in colour on
// it keeps its hue.
std::optional<std::array<uchar, 256>> greyLevelsInSRGB(const QByteArray& icc);
// The picture's colours converted into sRGB: 8 bits, straight alpha, no profile (a grey profile's
// levels as greyLevelsInSRGB gives them). A picture that is already sRGB comes back as an 8-bit
// straight copy. None when the picture is null or its profile cannot be read.
std::optional<Picture> toSRGB(const Picture& picture);
}
