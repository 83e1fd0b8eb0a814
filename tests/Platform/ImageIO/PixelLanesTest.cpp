// The picture steps' loops on 256-bit vectors (AVX2), and the resampler's also on 512-bit ones
// (AVX-512F), against their four-lane forms, which every processor runs: the same pixels to the
// bit, over widths that leave every kind of tail and over samples at the ends of their range. Where
// the processor lacks a wider form its runs take the next narrower one, and the tests still check
// it against what they expect.
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/ImageIO/Picture.h"
#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/ImageIO/PixelQuads.h"
#include "Platform/ImageIO/Resampler.h"
#include "support/LaneForms.h"
#include "support/NoisyPictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Every form allowed again whatever a test ends with.
struct WideAllowedAgain {
    ~WideAllowedAgain()
    {
        PixelLanes::allowWide(true);
        PixelLanes::allowWidest(true);
    }
};

using NoisyPictures::Alpha;
using NoisyPictures::noise;

// The resampler's row loops: four lanes, eight (AVX2) and sixteen (AVX-512F). A processor without
// a form runs the next narrower one in its place.
enum class Form { plain, wide, widest };

std::optional<Picture> resizedBy(Form form, const Picture& picture, int width, int height)
{
    PixelLanes::allowWide(form != Form::plain);
    PixelLanes::allowWidest(form == Form::widest);
    return Resampler::resize(picture, width, height);
}

// The resize in plain arithmetic, one channel at a time, as the reference every form must match to
// the bit: separable Lanczos-3 widened by the reduction, over every tap the support reaches (also
// those at its ends that weigh 0), colour premultiplied while filtered, each product rounded to
// float before it is added, and each sum in the order of its taps.
Picture referenceResize(const Picture& picture, int toWidth, int toHeight)
{
    struct Tap {
        int first = 0;
        std::vector<float> weights;
    };
    const auto lanczos = [](double x) {
        x = std::fabs(x);
        if (x < 1e-9)
            return 1.0;
        if (x >= 3)
            return 0.0;
        const double px = M_PI * x;
        return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
    };
    const auto tapsOf = [&](int in, int out) {
        std::vector<Tap> taps(static_cast<size_t>(out));
        const double scale = double(in) / out, widen = std::max(1.0, scale), support = 3 * widen;
        for (int i = 0; i < out; ++i) {
            const double centre = (i + 0.5) * scale;
            Tap& tap = taps[size_t(i)];
            tap.first = std::max(0, int(std::floor(centre - support)));
            const int last = std::min(in - 1, int(std::ceil(centre + support)));
            double sum = 0;
            for (int j = tap.first; j <= last; ++j) {
                const double w = lanczos((j + 0.5 - centre) / widen);
                tap.weights.push_back(float(w));
                sum += w;
            }
            if (sum != 0)
                for (float& w : tap.weights)
                    w = float(w / sum);
        }
        return taps;
    };
    const bool sixteen = picture.depth == Picture::Depth::sixteen;
    const float max = sixteen ? 65535.f : 255.f;
    const auto sample = [&](const Picture& p, int x, int y, int c) {
        return sixteen ? float(p.row16(y)[4 * x + c]) : float(p.row(y)[4 * x + c]);
    };
    const std::vector<Tap> across = tapsOf(picture.width, toWidth), down = tapsOf(picture.height, toHeight);
    // Every source row premultiplied and filtered across.
    std::vector<float> filtered(size_t(picture.height) * size_t(toWidth) * 4);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < toWidth; ++x)
            for (int c = 0; c < 4; ++c) {
                float sum = 0;
                const Tap& tap = across[size_t(x)];
                for (size_t k = 0; k < tap.weights.size(); ++k) {
                    const int sx = tap.first + int(k);
                    float v = sample(picture, sx, y, c);
                    const float alpha = sample(picture, sx, y, 3);
                    if (c < 3 && !picture.premultiplied && alpha < max)
                        v *= alpha / max;
                    sum += tap.weights[k] * v;
                }
                filtered[(size_t(y) * size_t(toWidth) + size_t(x)) * 4 + size_t(c)] = sum;
            }
    Picture out = *Picture::allocate(toWidth, toHeight, picture.depth);
    out.premultiplied = picture.premultiplied;
    for (int y = 0; y < toHeight; ++y)
        for (int x = 0; x < toWidth; ++x) {
            float v[4];
            for (int c = 0; c < 4; ++c) {
                const Tap& tap = down[size_t(y)];
                v[c] = 0;
                for (size_t k = 0; k < tap.weights.size(); ++k)
                    v[c] += tap.weights[k] * filtered[(size_t(tap.first + int(k)) * size_t(toWidth) + size_t(x)) * 4 + size_t(c)];
            }
            // Back to the picture's form: alpha clamped, colour straightened (none where alpha is 0),
            // clamped to 0...alpha (premultiplied) or 0...max, and rounded halves up.
            const float alpha = std::clamp(v[3], 0.f, max);
            for (int c = 0; c < 3; ++c) {
                if (!picture.premultiplied)
                    v[c] = alpha <= 0 ? 0 : alpha < max ? v[c] / (alpha / max) : v[c];
                v[c] = std::clamp(v[c], 0.f, picture.premultiplied ? alpha : max);
            }
            v[3] = alpha;
            for (int c = 0; c < 4; ++c) {
                const int rounded = int(v[c] + 0.5f);
                if (sixteen)
                    out.row16(y)[4 * x + c] = quint16(rounded);
                else
                    out.row(y)[4 * x + c] = uchar(rounded);
            }
        }
    return out;
}

// Each form (the four-lane one and the wider ones) against the reference, to the bit, for the
// picture at every depth and alpha, straight and premultiplied.
void expectEveryFormGivesTheReferencePixels(int width, int height, int toWidth, int toHeight)
{
    for (const Picture::Depth depth : { Picture::Depth::eight, Picture::Depth::sixteen })
        for (const Alpha alpha : { Alpha::opaque, Alpha::extremes, Alpha::any })
            for (const bool premultiplied : { false, true }) {
                Picture picture = noise(width, height, depth, alpha, quint32(width * 31 + toWidth * 7 + toHeight));
                if (premultiplied)
                    picture = picture.premultipliedCopy();
                const Picture reference = referenceResize(picture, toWidth, toHeight);
                for (const Form form : { Form::plain, Form::wide, Form::widest }) {
                    const auto resized = resizedBy(form, picture, toWidth, toHeight);
                    ASSERT_TRUE(resized);
                    EXPECT_EQ(resized->pixels, reference.pixels)
                        << width << "x" << height << " to " << toWidth << "x" << toHeight << ", " << int(depth)
                        << " bits, alpha " << int(alpha) << (premultiplied ? ", premultiplied" : "")
                        << (form == Form::widest ? ", 512-bit" : form == Form::wide ? ", 256-bit" : ", four lanes");
                }
            }
}

TEST(PixelLanes, ResizeInEveryFormGivesTheReferencePixels)
{
    const WideAllowedAgain again;
    struct Case {
        int width, height, toWidth, toHeight;
    };
    // Widths of 1, 7, 8, 15, 16 and 17 on both sides (tails of every length after pairs of two and
    // groups of four and sixteen; several groups of sixteen with and without a tail),
    // reductions by uneven factors (tap counts that differ from pixel to pixel), enlargements,
    // single rows and columns, and outputs past the 512-bit forms' groups of 16 and 32 pixels.
    const Case cases[] = {
        { 1, 3, 1, 2 },    { 7, 5, 1, 1 },     { 7, 9, 8, 4 },     { 16, 4, 15, 3 },  { 33, 6, 16, 5 },
        { 40, 7, 17, 9 },  { 100, 9, 7, 20 },  { 61, 30, 23, 11 }, { 5, 4, 17, 9 },   { 9, 9, 31, 13 },
        { 97, 6, 48, 5 },  { 90, 5, 57, 4 },   { 20, 4, 64, 7 },   { 1, 9, 1, 4 },    { 1, 4, 3, 9 },
        { 50, 1, 21, 1 },  { 13, 1, 40, 1 },   { 1, 1, 37, 2 },    { 300, 3, 97, 2 }, { 130, 4, 65, 3 },
        { 70, 3, 63, 2 },  { 3, 2, 100, 3 },
    };
    for (const Case& c : cases)
        expectEveryFormGivesTheReferencePixels(c.width, c.height, c.toWidth, c.toHeight);
}

// Every output width from 1 to 40 (every tail after groups of two, four, sixteen and thirty-two
// pixels), each reached from sources that reduce it by about 1.01, 1.5, 2 and 3.3 (the scales a
// batch meets after its decoders' first shrink, and a larger one) and enlarge it.
TEST(PixelLanes, ResizeInEveryFormGivesTheReferencePixelsAtEveryWidthAndScale)
{
    const WideAllowedAgain again;
    for (int toWidth = 1; toWidth <= 40; ++toWidth)
        for (const int width : { toWidth + 1, toWidth * 3 / 2 + 1, toWidth * 2, toWidth * 10 / 3 + 1, toWidth / 2 + 1 })
            expectEveryFormGivesTheReferencePixels(width, 5, toWidth, 3);
}

// Every source height from 1 to 13, reduced by about 1.5, 2 and 3 and enlarged: the vector forms
// filter source rows two at a time where the output still needs the second, and the 512-bit form
// makes two output rows at once where their taps overlap, so a last row may be left alone or
// paired, and a row filtered ahead must not take the ring's place of one still read. The width
// leaves groups of four groups of four, a block of 32 output pixels and tails after them.
TEST(PixelLanes, ResizeInEveryFormGivesTheReferencePixelsAtEveryHeight)
{
    const WideAllowedAgain again;
    for (int height = 1; height <= 13; ++height)
        for (const int toHeight : { height * 2 / 3, height / 2, height / 3, height + 3 })
            if (toHeight >= 1)
                expectEveryFormGivesTheReferencePixels(75, height, 37, toHeight);
}

// In every form this processor has: every width from 1 to 40 (every tail after blocks of 4, 8 and
// 16 pixels) and either side of a few blocks of 16.
TEST(PixelLanes, ATransparentPixelIsFoundAtEveryPlaceOfARowInEveryForm)
{
    using LaneForms::Form;
    const LaneForms::AllAllowedAgain again;
    const std::vector<Form> forms = LaneForms::everyFormHere();
    const std::vector<int> widths = LaneForms::widthsToFortyAnd({ 47, 48, 49, 65 });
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
