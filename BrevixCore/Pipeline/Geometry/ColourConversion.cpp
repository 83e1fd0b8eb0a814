#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"

#include "Platform/ImageIO/ColourProfiles.h"

#include <lcms2.h>

#include <memory>

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

}

std::optional<Picture> ColourConversion::toSRGB(const Picture& picture)
{
    if (picture.isNull() || ColourProfiles::isSRGB(picture.iccProfile))
        return std::nullopt;
    const Picture straight = picture.unpremultipliedCopy();
    ProfileHandle source(cmsOpenProfileFromMem(straight.iccProfile.constData(), cmsUInt32Number(straight.iccProfile.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return std::nullopt;
    ProfileHandle srgb(cmsCreate_sRGBProfile());
    if (!srgb)
        return std::nullopt;
    auto out = Picture::allocate(straight.width, straight.height, Picture::Depth::eight);
    if (!out)
        return std::nullopt;
    const bool deep = straight.depth == Picture::Depth::sixteen;
    // Deep pictures go through the transform at their own depth: rounding to 8 bits first would
    // band smooth gradients twice.
    const cmsHTRANSFORM transform = cmsCreateTransform(source.get(), deep ? TYPE_RGBA_16 : TYPE_RGBA_8, srgb.get(),
        TYPE_RGBA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return std::nullopt;
    for (int y = 0; y < straight.height; ++y)
        cmsDoTransform(transform, straight.row(y), out->row(y), cmsUInt32Number(straight.width));
    cmsDeleteTransform(transform);
    return out;
}
