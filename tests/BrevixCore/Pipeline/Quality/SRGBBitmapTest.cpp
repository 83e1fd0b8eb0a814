/*
 * Checks SRGBBitmap::composited against a plain per-pixel calculation. Opaque noise pictures get
 * see-through rows at chosen places, in both depths, straight and premultiplied. The result over
 * white and over black must match overBackground exactly and be marked as straight alpha.
 */
#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"

#include "support/NoisyPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each pixel premultiplied, then put over the background, by whole numbers rounded as the
// picture's own copies round.
Picture overBackground(const Picture& picture, quint32 background)
{
    Picture out = *Picture::allocate(picture.width, picture.height, picture.depth);
    const quint32 max = picture.depth == Picture::Depth::sixteen ? 65535 : 255;
    // Scales the 8-bit background to the picture's depth: 255 becomes 65535 at sixteen bits.
    const quint32 ground = background * max / 255;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto get = [&](int c) -> quint32 {
                return picture.depth == Picture::Depth::sixteen ? picture.row16(y)[4 * x + c] : picture.row(y)[4 * x + c];
            };
            const quint32 a = get(3);
            for (int c = 0; c < 4; ++c) {
                // Adding max / 2 before the division rounds to the nearest whole number. At
                // sixteen bits the largest sum, 65535 × 65535 + 32767, still fits in quint32.
                const quint32 colour = picture.premultiplied ? get(c) : (get(c) * a + max / 2) / max;
                // The premultiplied colour is at most a and the background's share at most max −
                // a, so the sum stays within max. With eight bits, a straight 200 at alpha 128
                // gives 100, white adds 127, and the result is 227.
                const quint32 v = c == 3 ? max : colour + (ground * (max - a) + max / 2) / max;
                if (picture.depth == Picture::Depth::sixteen)
                    out.row16(y)[4 * x + c] = quint16(v);
                else
                    out.row(y)[4 * x + c] = uchar(v);
            }
        }
    return out;
}

// A picture made opaque comes out straight, see-through rows put over the background wherever
// they lie (first, only last, between opaque ones), opaque ones as they were.
TEST(SRGBBitmap, CompositingPutsEverySeeThroughRowOverTheBackgroundWhereverItLies)
{
    using NoisyPictures::Alpha;
    const struct {
        const char* name;
        std::vector<int> seeThroughRows;
    } cases[] = {
        { "opaque", {} },
        { "the first row", { 0 } },
        { "the last row only", { 6 } },
        { "rows between opaque ones", { 2, 3, 5 } },
    };
    for (const auto& c : cases)
        for (const Picture::Depth depth : { Picture::Depth::eight, Picture::Depth::sixteen })
            for (const bool premultiplied : { false, true })
                for (const auto background : { SRGBBitmap::Background::white, SRGBBitmap::Background::black }) {
                    Picture picture = NoisyPictures::noise(13, 7, depth, Alpha::opaque, 3);
                    const Picture seeThrough = NoisyPictures::noise(13, 7, depth, Alpha::any, 4);
                    // Both pictures have the same size and depth, so a row can be copied whole.
                    // This comes before the premultiplying below, so that the copied rows are
                    // converted with the rest.
                    for (const int y : c.seeThroughRows)
                        std::memcpy(picture.row(y), seeThrough.row(y), size_t(picture.bytesPerLine()));
                    if (premultiplied)
                        picture = picture.premultipliedCopy();
                    const std::optional<Picture> out = SRGBBitmap::composited(picture, background);
                    ASSERT_TRUE(out) << c.name;
                    EXPECT_FALSE(out->premultiplied) << c.name;
                    EXPECT_EQ(out->pixels,
                              overBackground(picture, background == SRGBBitmap::Background::white ? 255 : 0).pixels)
                        << c.name << ", " << int(depth) << " bits" << (premultiplied ? ", premultiplied" : "");
                }
}

}
