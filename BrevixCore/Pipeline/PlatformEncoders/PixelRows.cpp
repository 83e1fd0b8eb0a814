/*
 * Converts picture rows to packed 8-bit samples and decides whether a picture counts as grey.
 * Every conversion goes through one per-pixel step that undoes premultiplication and reduces the
 * depth; the flattening forms then mix the result with white. The grey test looks at the profile
 * before the samples, and stops at the first coloured pixel.
 */
#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"

#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/RowFeed.h"

#include <algorithm>

namespace {

// One pixel as straight 8-bit RGBA.
inline void straight8(const Picture& p, const uchar* row8, const quint16* row16, int x, int out[4])
{
    int a;
    int c[3];
    if (p.depth == Picture::Depth::sixteen) {
        const quint16* s = row16 + 4 * x;
        for (int k = 0; k < 3; ++k)
            c[k] = s[k];
        a = s[3];
        // Division by alpha is skipped at 0, where it is undefined, and at full alpha, where it
        // changes nothing. The product can pass the range of int, hence qint64; the cap covers a
        // colour sample larger than its alpha.
        if (p.premultiplied && a > 0 && a < 65535)
            for (int k = 0; k < 3; ++k)
                c[k] = std::min(65535, int((qint64(c[k]) * 65535 + a / 2) / a));
        // Rounds to the nearest 8-bit value, after the division above so that it works at full
        // precision: 128 becomes 0 and 129 becomes 1.
        for (int k = 0; k < 3; ++k)
            out[k] = (c[k] * 255 + 32767) / 65535;
        out[3] = (a * 255 + 32767) / 65535;
        return;
    }
    const uchar* s = row8 + 4 * x;
    a = s[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = s[k];
        // The same with rounding in 8 bits: a stored 64 at alpha 128 becomes 128.
        if (p.premultiplied && a > 0 && a < 255)
            c[k] = std::min(255, (c[k] * 255 + a / 2) / a);
        out[k] = c[k];
    }
    out[3] = a;
}

// Row y as straight 8-bit samples flattened onto white: `channels` samples of each pixel (1: the
// red one of a grey picture, 3: red, green and blue).
void onWhite(const Picture& p, int y, int channels, uchar* out)
{
    const uchar* r8 = p.row(y);
    const quint16* r16 = p.depth == Picture::Depth::sixteen ? p.row16(y) : nullptr;
    for (int x = 0; x < p.width; ++x) {
        int px[4];
        straight8(p, r8, r16, x, px);
        // Alpha weighs the sample against white, rounded: 100 at alpha 128 gives 177. Alpha 0
        // gives 255, and alpha 255 leaves the sample as it is.
        for (int k = 0; k < channels; ++k)
            out[channels * x + k] = uchar((px[k] * px[3] + 255 * (255 - px[3]) + 127) / 255);
    }
}

}

void PixelRows::rgbOnWhite(const Picture& p, int y, uchar* out)
{
    onWhite(p, y, 3, out);
}

void PixelRows::rgba8(const Picture& p, int y, uchar* out)
{
    const uchar* r8 = p.row(y);
    const quint16* r16 = p.depth == Picture::Depth::sixteen ? p.row16(y) : nullptr;
    for (int x = 0; x < p.width; ++x) {
        int px[4];
        straight8(p, r8, r16, x, px);
        for (int k = 0; k < 4; ++k)
            out[4 * x + k] = uchar(px[k]);
    }
}

void PixelRows::rgb8(const Picture& p, int y, uchar* out)
{
    const uchar* r8 = p.row(y);
    const quint16* r16 = p.depth == Picture::Depth::sixteen ? p.row16(y) : nullptr;
    for (int x = 0; x < p.width; ++x) {
        int px[4];
        straight8(p, r8, r16, x, px);
        for (int k = 0; k < 3; ++k)
            out[3 * x + k] = uchar(px[k]);
    }
}

namespace {

bool hasGreyProfile(const Picture& p)
{
    return p.iccProfile.isEmpty() || ColourProfiles::isGrey(p.iccProfile);
}

// Checks rows from first up to, but not including, end. Samples are compared exactly at their
// stored depth, so a 16-bit difference too small to show in 8 bits still means colour. Alpha is
// ignored.
bool rowsAreGrey(const Picture& p, int first, int end)
{
    for (int y = first; y < end; ++y) {
        if (p.depth == Picture::Depth::sixteen) {
            const quint16* s = p.row16(y);
            for (int x = 0; x < p.width; ++x, s += 4)
                if (s[0] != s[1] || s[0] != s[2])
                    return false;
        } else {
            const uchar* s = p.row(y);
            for (int x = 0; x < p.width; ++x, s += 4)
                if (s[0] != s[1] || s[0] != s[2])
                    return false;
        }
    }
    return true;
}

}

bool PixelRows::isGreyscale(const Picture& p)
{
    return !p.isNull() && hasGreyProfile(p) && rowsAreGrey(p, 0, p.height);
}

std::optional<bool> PixelRows::isGreyscale(const RowFeed& rows)
{
    const Picture* p = rows.picture();
    if (!p)
        return std::nullopt;
    if (p->isNull() || !hasGreyProfile(*p))
        return false;
    for (int first = 0; first < p->height;) {
        // Asks for one row beyond those checked and takes whatever is ready: if 16 are there, rows
        // 0 to 15 are checked and the next request is for 17. No row is checked twice.
        const std::optional<int> there = rows.doneOnceAtLeast(first + 1);
        if (!there)
            return std::nullopt;
        if (!rowsAreGrey(*p, first, *there))
            return false;
        first = *there;
    }
    return true;
}

void PixelRows::greyOnWhite(const Picture& p, int y, uchar* out)
{
    // White is mixed into each channel alike, so for a neutral pixel this one sample equals all
    // three that rgbOnWhite gives.
    onWhite(p, y, 1, out);
}
