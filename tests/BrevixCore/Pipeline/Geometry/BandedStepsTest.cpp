// The resize, the sharpen and the conversion to sRGB give the same pixels however their rows are
// shared out over threads: split over the spare cores (while a picture's work is marked) and in
// one pass on the calling thread (outside it), and the same pixels as these steps made before
// they were split, pinned by their digests.
#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"
#include "BrevixCore/Pipeline/Geometry/Sharpen.h"
#include "Platform/ImageIO/Resampler.h"
#include "Platform/Threads/SpareCores.h"

#include "support/PictureFixtures.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Rows of hashed noise, with see-through pixels when asked (a few of them fully transparent).
inline Picture noisePicture(int width, int height, Picture::Depth depth, bool seeThrough)
{
    Picture p = *Picture::allocate(width, height, depth);
    const quint32 max = depth == Picture::Depth::sixteen ? 65535 : 255;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                quint32 v = (quint32(x) * 2654435761u) ^ (quint32(y) * 40503u) ^ (quint32(c) * 977u);
                v = (v >> 7) % (max + 1);
                if (c == 3)
                    v = !seeThrough ? max : (x + y) % 9 == 0 ? 0 : v;
                if (depth == Picture::Depth::sixteen)
                    p.row16(y)[4 * x + c] = quint16(v);
                else
                    p.row(y)[4 * x + c] = uchar(v);
            }
    return p;
}

QByteArray digest(const Picture& picture)
{
    return QCryptographicHash::hash(picture.pixels, QCryptographicHash::Sha256).toHex().left(16);
}

TEST(BandedSteps, SplitOverCoresTheyGiveTheOnePassPixels)
{
    using Depth = Picture::Depth;
    const Picture opaque8 = noisePicture(301, 211, Depth::eight, false);
    const Picture seeThrough8 = noisePicture(301, 211, Depth::eight, true);
    const Picture seeThrough16 = noisePicture(301, 211, Depth::sixteen, true);
    Picture p3 = noisePicture(301, 211, Depth::sixteen, true);
    p3.iccProfile = PictureFixtures::displayP3Profile();
    const struct {
        const char* name;
        std::function<Picture()> step;
        QByteArray pinned; // empty: the step's own arithmetic is a library's
    } cases[] = {
        { "resize down, straight alpha", [&] { return *Resampler::resize(seeThrough8, 200, 140); }, "0b2e4d242ade9905" },
        { "resize down, 16-bit premultiplied",
          [&] { return *Resampler::resize(seeThrough16.premultipliedCopy(), 160, 112); }, "c30e59e02b7a07ec" },
        { "resize up", [&] { return *Resampler::resize(opaque8, 450, 316); }, "0d44fa27351ef827" },
        { "sharpen", [&] { return Sharpen::apply(opaque8, 0.5, 0.4); }, "26a2fb9e6f69cd0f" },
        { "sharpen 16-bit, see-through", [&] { return Sharpen::apply(seeThrough16, 1.3, 2.0); }, "b66215c914fc10ee" },
        { "Display P3 to sRGB", [&] { return *ColourConversion::toSRGB(p3); }, {} },
    };
    bool split = false;
    for (const auto& c : cases) {
        const Picture onePass = c.step();
        if (!c.pinned.isEmpty()) {
            EXPECT_EQ(digest(onePass), c.pinned) << c.name;
        }
        const SpareCores::PictureWork working;
        split = SpareCores::spare() >= 1;
        if (split) {
            EXPECT_EQ(c.step(), onePass) << c.name;
        }
    }
    if (!split)
        GTEST_SKIP() << "one core: the steps had nothing to split over";
}

} // namespace
