/*
 * Answers what can be done with an ICC profile and redraws pictures in sRGB. Profiles are opened
 * through one helper that turns away empty and truncated bytes, and a scoped owner closes each
 * handle on every return. The embedding questions and toSRGB share the same tests for sRGB and for
 * usable grey; toSRGB tries them in that order before it builds an RGB transform. Nothing is kept
 * between calls, so each question opens the profile afresh.
 */
#include "Platform/ImageIO/ColourProfiles.h"

#include "Platform/ImageIO/Decoders/ColourConvert.h"

#include <QColorSpace>
#include <QtEndian>

#include <algorithm>
#include <cmath>

#include <lcms2.h>

namespace {

// Closes the handle when it leaves scope; copying is deleted because two owners would close the
// same handle twice.
struct Profile {
    cmsHPROFILE handle = nullptr;
    explicit Profile(cmsHPROFILE h) : handle(h) {}
    ~Profile()
    {
        if (handle)
            cmsCloseProfile(handle);
    }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
};

// Null means unusable for whatever reason; a handle that is returned belongs to the caller, who
// wraps it in Profile.
cmsHPROFILE openProfile(const QByteArray& icc)
{
    ColourConvert::quietLcms();
    // lcms2 reads such a profile as far as its bytes go; every other reader refuses it.
    if (icc.isEmpty() || ColourProfiles::declaresMoreThanItHolds(icc))
        return nullptr;
    return cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
}

}

bool ColourProfiles::declaresMoreThanItHolds(const QByteArray& icc)
{
    if (icc.size() < 4)
        return false;
    // The header's first four bytes are the size, big-endian: a declared 3144 with 3000 bytes
    // present is true, while extra bytes after the profile are accepted.
    return qFromBigEndian<quint32>(icc.constData()) > quint32(icc.size());
}

bool ColourProfiles::isSRGB(const QByteArray& icc)
{
    if (icc.isEmpty())
        return true;
    if (ColourConvert::profileColourSpace(icc) != "RGB ")
        return false; // and Qt is spared a header it would complain about
    // Both parts must match: Display P3 has sRGB's curve but other primaries, so it is not sRGB.
    const QColorSpace space = QColorSpace::fromIccProfile(icc);
    return space.isValid() && space.primaries() == QColorSpace::Primaries::SRgb
        && space.transferFunction() == QColorSpace::TransferFunction::SRgb;
}

QByteArray ColourProfiles::embeddable(const QByteArray& icc)
{
    if (isSRGB(icc))
        return {};
    Profile profile(openProfile(icc));
    // Grey and CMYK profiles may open perfectly well, but they do not describe RGB samples, so
    // they give an empty result too.
    if (!profile.handle || cmsGetColorSpace(profile.handle) != cmsSigRgbData)
        return {};
    return icc;
}

bool ColourProfiles::isDamaged(const QByteArray& icc)
{
    if (icc.isEmpty())
        return false;
    Profile profile(openProfile(icc));
    return !profile.handle;
}

bool ColourProfiles::isGrey(const QByteArray& icc)
{
    if (ColourConvert::profileColourSpace(icc) != "GRAY")
        return false;
    // The signature is only four header bytes; opening the profile shows that lcms2 accepts the
    // rest.
    Profile profile(openProfile(icc));
    return profile.handle && cmsGetColorSpace(profile.handle) == cmsSigGrayData;
}

QByteArray ColourProfiles::embeddableGrey(const QByteArray& icc)
{
    return isGrey(icc) ? icc : QByteArray();
}

std::optional<std::array<uchar, 256>> ColourProfiles::greyLevelsInSRGB(const QByteArray& icc)
{
    if (!isGrey(icc))
        return std::nullopt;
    Profile source(openProfile(icc));
    Profile srgb(cmsCreate_sRGBProfile());
    if (!source.handle || !srgb.handle)
        return std::nullopt;
    // In floating point: an 8-bit transform is made into a table whose shadows lose a few levels.
    const cmsHTRANSFORM transform = cmsCreateTransform(source.handle, TYPE_GRAY_FLT, srgb.handle, TYPE_RGB_FLT,
        INTENT_PERCEPTUAL, 0);
    if (!transform)
        return std::nullopt;
    std::array<float, 256> grey {};
    std::array<float, 3 * 256> rgb {};
    for (size_t level = 0; level < 256; ++level)
        grey[level] = float(level) / 255.0f;
    cmsDoTransform(transform, grey.data(), rgb.data(), 256);
    cmsDeleteTransform(transform);
    // A neutral grey lands on (nearly) equal red, green and blue: their mean is its level.
    std::array<uchar, 256> levels {};
    for (size_t level = 0; level < 256; ++level) {
        const float mean = (rgb[3 * level] + rgb[3 * level + 1] + rgb[3 * level + 2]) / 3.0f;
        // Rounds to the nearest level, so a mean of 0.5 gives 127.5 and then 128; the clamp keeps
        // a result slightly outside 0 to 1 from wrapping round in the uchar.
        levels[level] = uchar(std::clamp(std::lround(mean * 255.0f), 0L, 255L));
    }
    return levels;
}

std::optional<Picture> ColourProfiles::toSRGB(const Picture& picture)
{
    if (picture.isNull())
        return std::nullopt;
    // Alpha is divided out first, because a curve applied to colour already scaled by alpha gives
    // wrong values, and before the cut to 8 bits, while the samples still have their full
    // precision.
    Picture straight = picture.unpremultipliedCopy().to8Bit();
    if (straight.isNull())
        return std::nullopt;
    if (isSRGB(straight.iccProfile)) {
        straight.iccProfile.clear();
        return straight;
    }
    if (const auto levels = greyLevelsInSRGB(straight.iccProfile)) {
        // Only the three colour samples go through the table; the fourth, alpha, stays as it is.
        for (int y = 0; y < straight.height; ++y) {
            uchar* row = straight.row(y);
            for (int x = 0; x < straight.width; ++x)
                for (int c = 0; c < 3; ++c)
                    row[4 * x + c] = (*levels)[row[4 * x + c]];
        }
        straight.iccProfile.clear();
        return straight;
    }
    Profile source(openProfile(straight.iccProfile));
    if (!source.handle || cmsGetColorSpace(source.handle) != cmsSigRgbData)
        return std::nullopt;
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb.handle)
        return std::nullopt;
    // lcms2 converts colour channels only, so the flag is what makes it carry alpha across.
    const cmsHTRANSFORM transform = cmsCreateTransform(source.handle, TYPE_RGBA_8, srgb.handle, TYPE_RGBA_8,
        INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return std::nullopt;
    // Converting in place works because both formats take four bytes per pixel; going row by row
    // leaves any padding between rows out of it.
    for (int y = 0; y < straight.height; ++y)
        cmsDoTransform(transform, straight.row(y), straight.row(y), cmsUInt32Number(straight.width));
    cmsDeleteTransform(transform);
    straight.iccProfile.clear();
    return straight;
}
