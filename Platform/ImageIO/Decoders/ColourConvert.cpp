/*
 * Reads fields from ICC profiles and turns rows of CMYK into opaque RGBA. A CmykToRgb only stores
 * its profile when built; setInverted makes the lcms2 transform, and convertRow uses it, or the
 * ink formula when there is none. Calling convertRow before setInverted therefore leaves the
 * profile unused.
 */
#include "Platform/ImageIO/Decoders/ColourConvert.h"

#include "Platform/ImageIO/ByteLanes.h"

#include <QString>

#include <lcms2.h>

#include <mutex>

void ColourConvert::quietLcms()
{
    // Decoders may run on several threads, and call_once lets just one of them set the handler
    // while the others wait.
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler(nullptr); });
}

QByteArray ColourConvert::profileColourSpace(const QByteArray& icc)
{
    // An ICC header is 128 bytes with the mark "acsp" at byte 36; the colour space is the four
    // bytes at 16, padded with a space as in "RGB ".
    if (icc.size() < 128 || icc.mid(36, 4) != "acsp")
        return {};
    return icc.mid(16, 4);
}

QString ColourConvert::profileDescription(const QByteArray& icc)
{
    if (profileColourSpace(icc).isEmpty())
        return {};
    quietLcms();
    cmsHPROFILE profile = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!profile)
        return {};
    wchar_t buffer[256] = {};
    const cmsUInt32Number length = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", buffer, 255);
    cmsCloseProfile(profile);
    return length > 0 ? QString::fromWCharArray(buffer).trimmed() : QString();
}

namespace {

// The ink formula below on AVX2, four pixels at a time: each of C, M, Y (as "no ink" amounts) times
// K over 255, rounded, alpha 255. Returns the pixels done.
TESSARY_WIDE int inkFormulaWide(const unsigned char* cmyk, unsigned char* rgba, int width, bool inverted)
{
    int x = 0;
    // Takes whole groups of four only: a width of 10 returns 8, and the caller's scalar loop does
    // the last two pixels.
    for (; x + 4 <= width; x += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cmyk + 4 * x));
        if (!inverted)
            v = _mm_xor_si128(v, _mm_set1_epi8(-1)); // 255 - v
        const __m128i out = _mm_or_si128(ByteLanes::timesFourth(v), ByteLanes::fourthLanes());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba + 4 * x), out);
    }
    return x;
}

}

CmykToRgb::CmykToRgb(const QByteArray& cmykProfile)
    : m_profile(cmykProfile)
{
}

CmykToRgb::~CmykToRgb()
{
    if (m_transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
}

void CmykToRgb::setInverted(bool inverted)
{
    // Stored before any early return, since the ink formula needs it when no transform is made. An
    // existing transform is dropped because the ink direction is fixed in its input format.
    m_inverted = inverted;
    if (m_transform) {
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
        m_transform = nullptr;
    }
    if (ColourConvert::profileColourSpace(m_profile) != "CMYK")
        return;
    ColourConvert::quietLcms();
    cmsHPROFILE input = cmsOpenProfileFromMem(m_profile.constData(), cmsUInt32Number(m_profile.size()));
    if (!input)
        return;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // Stays null if lcms2 cannot build it, and convertRow then falls back to the formula. A
    // finished transform no longer needs the two profiles, so they are closed at once.
    m_transform = cmsCreateTransform(input, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb, TYPE_RGB_8,
        INTENT_PERCEPTUAL, cmsFLAGS_BLACKPOINTCOMPENSATION);
    cmsCloseProfile(input);
    cmsCloseProfile(srgb);
}

void CmykToRgb::convertRow(const unsigned char* cmyk, unsigned char* rgba, int width) const
{
    if (m_transform) {
        // The scratch row only grows and is reused between rows; since a const call writes to it,
        // one object must not convert on two threads at once.
        if (m_rgb.size() < qsizetype(width) * 3)
            m_rgb.resize(qsizetype(width) * 3);
        auto* rgb = reinterpret_cast<unsigned char*>(m_rgb.data());
        cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), cmyk, rgb, cmsUInt32Number(width));
        for (int x = 0; x < width; ++x) {
            rgba[4 * x] = rgb[3 * x];
            rgba[4 * x + 1] = rgb[3 * x + 1];
            rgba[4 * x + 2] = rgb[3 * x + 2];
            rgba[4 * x + 3] = 255;
        }
        return;
    }
    int x = 0;
    if (PixelLanes::wide())
        x = inkFormulaWide(cmyk, rgba, width, m_inverted);
    // Must round exactly as the wide form does, or pixels would differ along a row. With plain C
    // and K both 55, each becomes 200, and (200 * 200 + 127) / 255 gives red 157.
    for (; x < width; ++x) {
        unsigned c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
        if (!m_inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Now 255 means no ink.
        rgba[4 * x] = (unsigned char)((c * k + 127) / 255);
        rgba[4 * x + 1] = (unsigned char)((m * k + 127) / 255);
        rgba[4 * x + 2] = (unsigned char)((y * k + 127) / 255);
        rgba[4 * x + 3] = 255;
    }
}
