// Pictures made one after the other on one thread, whose decode, resize and sharpen reuse their
// memory: each comes out exactly as its own steps make it on buffers of their own, whatever came
// before it, so no picture's pixels reach another's file.
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/Geometry/Sharpen.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Resampler.h"

#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Depth = Picture::Depth;
using NoisyPictures::Alpha;

struct Source {
    const char* name;
    QByteArray file;
    int longEdge; // the resize's bound, below the picture's
    bool lossless = true; // a JPEG's decode at a smaller size is its decoder's own business
};

Picture decodedWhole(const QByteArray& file)
{
    const auto source = ImageSource::fromData(file);
    if (!source)
        return {};
    return source->decode().value_or(Picture());
}

QByteArray png(const Picture& picture)
{
    return PictureFixtures::png(picture.toQImage(), picture.depth == Depth::sixteen);
}

// The web preset's steps on this picture, each on a buffer of its own.
Picture expectedFrom(const QByteArray& file, int longEdge)
{
    const Picture whole = decodedWhole(file);
    const auto [width, height] = Resampler::fittedSize(whole.width, whole.height, longEdge);
    const Picture resized = *Resampler::resize(whole, width, height);
    constexpr Sharpen::Amount amount = Sharpen::Amount::afterResize();
    return Sharpen::apply(resized, amount.radius, amount.intensity);
}

TEST(CodecBufferReuse, EachPictureOfASequenceComesOutAsItsOwnStepsMakeIt)
{
    using NoisyPictures::noise;
    const std::vector<Source> sources = {
        { "large RGB, in bands where cores are spare", png(noise(900, 700, Depth::eight, Alpha::opaque, 1)), 640 },
        { "small RGB, one pass", png(noise(90, 60, Depth::eight, Alpha::opaque, 2)), 64 },
        { "see-through RGBA", png(noise(260, 180, Depth::eight, Alpha::any, 3)), 200 },
        { "16-bit, tall", png(noise(120, 320, Depth::sixteen, Alpha::opaque, 4)), 250 },
        { "wide strip", png(noise(700, 9, Depth::eight, Alpha::opaque, 5)), 500 },
        { "JPEG photograph", PictureFixtures::jpeg(PictureFixtures::quadrants(640, 480), 90), 600, false },
    };
    CompressionSettings settings;
    settings.format = OutputFormat::png;
    settings.reducePNGColours = false;
    settings.sharpenAfterResize = true;

    std::vector<Picture> expected;
    for (const Source& s : sources)
        expected.push_back(s.lossless ? expectedFrom(s.file, s.longEdge) : Picture());
    // In order, then backwards: every picture follows a different one, larger or smaller.
    std::vector<size_t> order(sources.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (int round = 0; round < 2; ++round) {
        for (const size_t i : order) {
            settings.maxLongEdge = sources[i].longEdge;
            const auto made = Codec::encodeOnce(sources[i].file, settings, CropChoice::centred(), {}, {}, 0);
            ASSERT_TRUE(made) << sources[i].name;
            const Picture out = decodedWhole(made.value().data);
            // The JPEG's first file stands for it: the second must not depend on what came before.
            if (expected[i].isNull())
                expected[i] = out;
            else
                EXPECT_TRUE(out == expected[i]) << sources[i].name << ", round " << round;
        }
        std::reverse(order.begin(), order.end());
    }
}

} // namespace
