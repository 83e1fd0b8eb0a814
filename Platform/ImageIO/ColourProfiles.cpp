#include "Platform/ImageIO/ColourProfiles.h"

#include "Platform/ImageIO/Decoders/ColourConvert.h"

#include <QColorSpace>

#include <lcms2.h>

namespace {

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

cmsHPROFILE openProfile(const QByteArray& icc)
{
    ColourConvert::quietLcms();
    if (icc.isEmpty())
        return nullptr;
    return cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
}

}

bool ColourProfiles::isSRGB(const QByteArray& icc)
{
    if (icc.isEmpty())
        return true;
    if (ColourConvert::profileColourSpace(icc) != "RGB ")
        return false; // and Qt is spared a header it would complain about
    const QColorSpace space = QColorSpace::fromIccProfile(icc);
    return space.isValid() && space.primaries() == QColorSpace::Primaries::SRgb
        && space.transferFunction() == QColorSpace::TransferFunction::SRgb;
}

QByteArray ColourProfiles::embeddable(const QByteArray& icc)
{
    if (isSRGB(icc))
        return {};
    Profile profile(openProfile(icc));
    if (!profile.handle || cmsGetColorSpace(profile.handle) != cmsSigRgbData)
        return {};
    return icc;
}

std::optional<Picture> ColourProfiles::toSRGB(const Picture& picture)
{
    if (picture.isNull())
        return std::nullopt;
    Picture straight = picture.unpremultipliedCopy().to8Bit();
    if (straight.isNull())
        return std::nullopt;
    if (isSRGB(straight.iccProfile)) {
        straight.iccProfile.clear();
        return straight;
    }
    Profile source(openProfile(straight.iccProfile));
    if (!source.handle || cmsGetColorSpace(source.handle) != cmsSigRgbData)
        return std::nullopt;
    Profile srgb(cmsCreate_sRGBProfile());
    if (!srgb.handle)
        return std::nullopt;
    const cmsHTRANSFORM transform = cmsCreateTransform(source.handle, TYPE_RGBA_8, srgb.handle, TYPE_RGBA_8,
        INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return std::nullopt;
    for (int y = 0; y < straight.height; ++y)
        cmsDoTransform(transform, straight.row(y), straight.row(y), cmsUInt32Number(straight.width));
    cmsDeleteTransform(transform);
    straight.iccProfile.clear();
    return straight;
}
