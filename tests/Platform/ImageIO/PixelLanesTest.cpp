// The picture steps' loops on 256-bit vectors (AVX2) against their four-lane forms, which every
// processor runs: the same pixels to the bit, over widths that leave every kind of tail and over
// samples at the ends of their range. Where the processor lacks AVX2 both runs take the four-lane
// form, and the tests still check it against what they expect.
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/ImageIO/Picture.h"
#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/ImageIO/Resampler.h"
#include "support/LaneForms.h"
#include "support/NoisyPictures.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Both forms allowed again whatever a test ends with.
struct WideAllowedAgain {
    ~WideAllowedAgain() { PixelLanes::allowWide(true); }
};

using NoisyPictures::Alpha;
using NoisyPictures::noise;

std::optional<Picture> resizedBy(bool wide, const Picture& picture, int width, int height)
{
    PixelLanes::allowWide(wide);
    return Resampler::resize(picture, width, height);
}

TEST(PixelLanes, ResizeOnWideLanesGivesTheFourLanePixels)
{
    const WideAllowedAgain again;
    struct Case {
        int width, height, toWidth, toHeight;
    };
    // Widths of 1, 7, 8, 15, 16 and 17 on both sides (tails of every length after pairs of two and
    // groups of four and sixteen; several groups of sixteen with and without a tail),
    // reductions by uneven factors (tap counts that differ from pixel to pixel) and enlargements.
    const Case cases[] = {
        { 1, 3, 1, 2 },   { 7, 5, 1, 1 },    { 7, 9, 8, 4 },     { 16, 4, 15, 3 },  { 33, 6, 16, 5 },
        { 40, 7, 17, 9 }, { 100, 9, 7, 20 }, { 61, 30, 23, 11 }, { 5, 4, 17, 9 },   { 9, 9, 31, 13 },
        { 97, 6, 48, 5 }, { 90, 5, 57, 4 },  { 20, 4, 64, 7 },
    };
    for (const Case& c : cases)
        for (const Picture::Depth depth : { Picture::Depth::eight, Picture::Depth::sixteen })
            for (const Alpha alpha : { Alpha::opaque, Alpha::extremes, Alpha::any })
                for (const bool premultiplied : { false, true }) {
                    Picture picture = noise(c.width, c.height, depth, alpha, quint32(c.width * 31 + c.toWidth));
                    if (premultiplied)
                        picture = picture.premultipliedCopy();
                    const auto plain = resizedBy(false, picture, c.toWidth, c.toHeight);
                    const auto wide = resizedBy(true, picture, c.toWidth, c.toHeight);
                    ASSERT_TRUE(plain && wide);
                    EXPECT_EQ(wide->pixels, plain->pixels)
                        << c.width << "x" << c.height << " to " << c.toWidth << "x" << c.toHeight << ", "
                        << int(depth) << " bits, alpha " << int(alpha) << (premultiplied ? ", premultiplied" : "");
                }
}

// In every form this processor has: every width from 1 to 40 (every tail after blocks of 4, 8 and
// 16 pixels) and either side of a few blocks of 16.
TEST(PixelLanes, ATransparentPixelIsFoundAtEveryPlaceOfARowInEveryForm)
{
    using LaneForms::Form;
    const LaneForms::AllAllowedAgain again;
    std::vector<Form> forms = LaneForms::vectorFormsHere();
    forms.push_back(Form::plain);
    std::vector<int> widths;
    for (int width = 1; width <= 40; ++width)
        widths.push_back(width);
    for (const int width : { 47, 48, 49, 65 })
        widths.push_back(width);
    for (const Form form : forms) {
        LaneForms::use(form);
        for (const Picture::Depth depth : { Picture::Depth::eight, Picture::Depth::sixteen })
            for (const int width : widths) {
                // Colour all 0, so that a fold which took colour for alpha would find the row see-through.
                Picture picture = noise(width, 2, depth, Alpha::opaque, 5);
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < width; ++x)
                        std::memset(picture.row(y) + qsizetype(x) * picture.bytesPerPixel(), 0,
                                    size_t(3 * picture.bytesPerChannel()));
                EXPECT_TRUE(picture.rowIsOpaque(0) && !picture.hasTransparency()) << width;
                for (int x = 0; x < width; ++x) {
                    Picture see = picture;
                    // One unit short of opaque.
                    if (depth == Picture::Depth::sixteen)
                        see.row16(1)[4 * x + 3] = 65534;
                    else
                        see.row(1)[4 * x + 3] = 254;
                    EXPECT_TRUE(see.rowIsOpaque(0));
                    EXPECT_FALSE(see.rowIsOpaque(1)) << width << " wide, pixel " << x << ", " << LaneForms::name(form);
                    EXPECT_TRUE(see.hasTransparency());
                }
            }
    }
}

// The averaging of k x k blocks (a PNG decoded shrunk) in both forms: blocks cut at the right and
// bottom edges, one pixel wide, up to the 16 x 16 blocks of 8-bit samples summed in 32 bits, and
// alpha 0 (no colour), full or anything.
TEST(PixelLanes, BlockAveragesOnWideLanesGiveTheScalarPixels)
{
    const WideAllowedAgain again;
    for (const int width : { 1, 2, 7, 8, 15, 16, 17, 33, 40 })
        for (const int k : { 2, 3, 5, 16 })
            for (const Alpha alpha : { Alpha::opaque, Alpha::extremes, Alpha::any }) {
                const int height = k + 3;
                const Picture source = noise(width, height, Picture::Depth::eight, alpha, quint32(width * 17 + k));
                const auto averaged = [&](bool wide) {
                    PixelLanes::allowWide(wide);
                    Picture out = *Picture::allocate((width + k - 1) / k, (height + k - 1) / k, Picture::Depth::eight);
                    int y = 0;
                    const bool read = PngDirect::shrinkRows<uchar>(width, height, k, &out, 0, out.height, [&](uchar* row) {
                        std::memcpy(row, source.row(y++), size_t(source.bytesPerLine()));
                        return true;
                    });
                    EXPECT_TRUE(read);
                    return out;
                };
                EXPECT_EQ(averaged(true).pixels, averaged(false).pixels)
                    << width << " wide by " << k << ", alpha " << int(alpha);
            }
}

// Premultiplying and back in both forms, for every pair of an 8-bit colour and alpha (red runs
// along a row, alpha down the picture), colour above its alpha read as premultiplied (clamped), and
// widths that leave every tail after groups of two and four pixels.
TEST(PixelLanes, PremultiplyingAndBackOnWideLanesGivesTheScalarPixels)
{
    const WideAllowedAgain again;
    Picture every = *Picture::allocate(256, 256, Picture::Depth::eight);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uchar* p = every.row(y) + 4 * x;
            p[0] = uchar(x);
            p[1] = uchar(255 - x);
            p[2] = uchar(x * 7);
            p[3] = uchar(y);
        }
    std::vector<Picture> pictures { every };
    for (const int width : { 1, 2, 3, 4, 5, 7, 9, 17 })
        pictures.push_back(noise(width, 3, Picture::Depth::eight, Alpha::any, quint32(width)));
    for (const Picture& straight : pictures) {
        Picture readAsPremultiplied = straight;
        readAsPremultiplied.premultiplied = true;
        const auto both = [&](bool wide) {
            PixelLanes::allowWide(wide);
            const Picture premultiplied = straight.premultipliedCopy();
            return std::vector<QByteArray> { premultiplied.pixels, premultiplied.unpremultipliedCopy().pixels,
                                             readAsPremultiplied.unpremultipliedCopy().pixels };
        };
        EXPECT_EQ(both(true), both(false)) << straight.width << " wide";
    }
}

// CMYK without a profile (the ink formula) in both forms, plain and inverted, for every pair of an
// ink amount and black, and rows of every tail length after groups of four pixels.
TEST(PixelLanes, CmykInkFormulaOnWideLanesGivesTheScalarPixels)
{
    const WideAllowedAgain again;
    for (const bool inverted : { false, true }) {
        CmykToRgb convert({});
        convert.setInverted(inverted);
        for (const int width : { 1, 3, 4, 5, 7, 9, 256 })
            for (int black = 0; black < 256; ++black) {
                std::vector<uchar> cmyk(size_t(width) * 4);
                for (int x = 0; x < width; ++x) {
                    cmyk[4 * size_t(x)] = uchar(x);
                    cmyk[4 * size_t(x) + 1] = uchar(255 - x);
                    cmyk[4 * size_t(x) + 2] = uchar(x * 7 + black);
                    cmyk[4 * size_t(x) + 3] = uchar(black);
                }
                std::vector<uchar> plain(cmyk.size()), wide(cmyk.size());
                PixelLanes::allowWide(false);
                convert.convertRow(cmyk.data(), plain.data(), width);
                PixelLanes::allowWide(true);
                convert.convertRow(cmyk.data(), wide.data(), width);
                ASSERT_EQ(wide, plain) << width << " wide, black " << black << (inverted ? ", inverted" : "");
            }
    }
}

}
