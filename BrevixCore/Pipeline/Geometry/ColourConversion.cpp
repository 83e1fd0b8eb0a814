#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"

#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/Threads/SpareCores.h"

#include <lcms2.h>

#include <memory>

namespace {

// The fewest rows worth a thread of their own.
constexpr int minimumConversionBandRows = 64;

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

}

std::optional<Picture> ColourConversion::toSRGB(const Picture& picture)
{
    // A profile cut short is left out everywhere: its pixels are taken as sRGB.
    if (picture.isNull() || ColourProfiles::isSRGB(picture.iccProfile)
        || ColourProfiles::declaresMoreThanItHolds(picture.iccProfile))
        return std::nullopt;
    // A grey picture's levels, by its grey profile's own curve.
    if (ColourProfiles::isGrey(picture.iccProfile))
        return ColourProfiles::toSRGB(picture);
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
    // One transform serves every band: Little CMS keeps a call's working state on its own stack.
    try {
        SpareCores::forRows(straight.height, minimumConversionBandRows, [&](int first, int count) {
            for (int y = first; y < first + count; ++y)
                cmsDoTransform(transform, straight.row(y), out->row(y), cmsUInt32Number(straight.width));
        });
    } catch (...) {
        cmsDeleteTransform(transform);
        throw;
    }
    cmsDeleteTransform(transform);
    return out;
}

bool ColourConversion::toSRGBInPlace(QImage& opaque, const QByteArray& iccProfile)
{
    if (opaque.isNull() || opaque.depth() != 32 || ColourProfiles::isSRGB(iccProfile)
        || ColourProfiles::declaresMoreThanItHolds(iccProfile))
        return false;
    if (const auto levels = ColourProfiles::greyLevelsInSRGB(iccProfile)) {
        for (int y = 0; y < opaque.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < opaque.width(); ++x) {
                const QRgb p = row[x];
                row[x] = qRgba((*levels)[qRed(p)], (*levels)[qGreen(p)], (*levels)[qBlue(p)], qAlpha(p));
            }
        }
        return true;
    }
    ProfileHandle source(cmsOpenProfileFromMem(iccProfile.constData(), cmsUInt32Number(iccProfile.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return false;
    ProfileHandle srgb(cmsCreate_sRGBProfile());
    if (!srgb)
        return false;
    // QImage's 32-bit pixels are 0xAARRGGBB words: B, G, R, A in memory on a little-endian machine.
    constexpr cmsUInt32Number layout = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;
    // The same intent as toSRGB, so that a picture shown here matches the pipeline's.
    const cmsHTRANSFORM transform = cmsCreateTransform(source.get(), layout, srgb.get(), layout, INTENT_PERCEPTUAL,
        cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return false;
    uchar* pixels = opaque.bits();
    for (int y = 0; y < opaque.height(); ++y) {
        uchar* row = pixels + qsizetype(y) * opaque.bytesPerLine();
        cmsDoTransform(transform, row, row, cmsUInt32Number(opaque.width()));
    }
    cmsDeleteTransform(transform);
    return true;
}
