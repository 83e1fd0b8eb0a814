// The resize and the sharpen given a picture to use up write over its own memory when they run in
// one pass: the pixels are those of the road that keeps its input (which the other tests pin), the
// memory is reused only where the picture owns it alone, a copy that shares it is never touched,
// and a step that fails or is stopped on its way leaves nothing behind.
#include "BrevixCore/Pipeline/Geometry/Sharpen.h"
#include "Platform/ImageIO/Resampler.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include "support/NoisyPictures.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <new>
#include <string>

namespace {

using Depth = Picture::Depth;
using NoisyPictures::Alpha;

// A copy with memory of its own.
Picture ownCopy(const Picture& picture)
{
    Picture copy = picture;
    copy.pixels.detach();
    return copy;
}

struct Step {
    std::string name;
    Picture source;
    std::function<Picture(const Picture&)> keeping;
    std::function<Picture(Picture&&)> usingUp;
    bool reusesMemory; // in one pass
};

Step resize(std::string name, Picture source, int width, int height, bool reusesMemory)
{
    return { std::move(name), std::move(source), [=](const Picture& p) { return *Resampler::resize(p, width, height); },
             [=](Picture&& p) { return *Resampler::resize(std::move(p), width, height); }, reusesMemory };
}

Step sharpen(std::string name, Picture source, bool reusesMemory)
{
    return { std::move(name), std::move(source), [](const Picture& p) { return Sharpen::apply(p, 0.5, 0.4); },
             [](Picture&& p) { return Sharpen::apply(std::move(p), 0.5, 0.4); }, reusesMemory };
}

std::vector<Step> steps()
{
    using NoisyPictures::noise;
    Picture premultiplied = noise(97, 61, Depth::sixteen, Alpha::any, 4).premultipliedCopy();
    return {
        resize("down both ways", noise(301, 211, Depth::eight, Alpha::opaque, 1), 200, 140, true),
        resize("one pixel narrower and shorter", noise(64, 48, Depth::eight, Alpha::any, 2), 63, 47, true),
        resize("shorter only, 16-bit", noise(120, 90, Depth::sixteen, Alpha::extremes, 3), 120, 45, true),
        resize("narrower only", noise(120, 90, Depth::eight, Alpha::any, 5), 37, 90, true),
        resize("16-bit premultiplied", premultiplied, 50, 31, true),
        resize("to a single pixel", noise(7, 300, Depth::eight, Alpha::opaque, 6), 1, 1, true),
        resize("wider but shorter", noise(64, 64, Depth::eight, Alpha::opaque, 7), 90, 40, false),
        resize("narrower but taller", noise(64, 20, Depth::eight, Alpha::any, 13), 63, 60, false),
        resize("up", noise(40, 30, Depth::sixteen, Alpha::any, 8), 80, 61, false),
        sharpen("opaque", noise(301, 211, Depth::eight, Alpha::opaque, 9), true),
        sharpen("opaque 16-bit, one column", noise(1, 70, Depth::sixteen, Alpha::opaque, 10), true),
        sharpen("see-through (each pixel premultiplied on its way)", noise(90, 70, Depth::eight, Alpha::any, 11), true),
        sharpen("premultiplied see-through", premultiplied, true),
    };
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kShrinkingMovesMemory = true;
#else
constexpr bool kShrinkingMovesMemory = false;
#endif

TEST(StepsOverOwnMemory, GiveThePixelsOfTheRoadThatKeepsItsInput)
{
    for (const Step& step : steps()) {
        const Picture expected = step.keeping(step.source);

        // One pass (outside a picture's work nothing is split): the memory reused where it can be.
        Picture given = ownCopy(step.source);
        const char* memory = given.pixels.constData();
        const Picture onePass = step.usingUp(std::move(given));
        EXPECT_EQ(onePass, expected) << step.name;
        // The address sanitizer's allocator moves every block it shrinks, so there a reused block
        // given back in part may come back elsewhere; the pixels are checked all the same.
        if (!kShrinkingMovesMemory || !step.reusesMemory) {
            EXPECT_EQ(onePass.pixels.constData() == memory, step.reusesMemory) << step.name;
        }

        // A picture sharing its pixels with another copy leaves that copy as it was.
        const Picture before = ownCopy(step.source);
        Picture sharing = step.source;
        EXPECT_EQ(step.usingUp(std::move(sharing)), expected) << step.name;
        EXPECT_EQ(step.source, before) << step.name;

        // Split over spare cores, the bands write into a picture of their own.
        const SpareCores::PictureWork working;
        if (SpareCores::spare() >= 1) {
            EXPECT_EQ(step.usingUp(ownCopy(step.source)), expected) << step.name << ", split";
        }
    }
}

void failAtEveryBand(const char* site)
{
    if (std::string(site).ends_with(".band"))
        throw std::bad_alloc();
}

TEST(StepsOverOwnMemory, AStepThatFailsOrIsStoppedOnItsWayLeavesNothingBehind)
{
    const Picture source = NoisyPictures::noise(600, 400, Depth::eight, Alpha::opaque, 12); // about 1 MB
    const std::vector<Step> both = { resize("resize", source, 400, 260, true), sharpen("sharpen", source, true) };
    const bool stop = true;
    const std::function<bool()> stopped = [&] { return stop; };
    for (const Step& step : both) {
        for (const bool stopping : { false, true }) {
            const auto attempt = [&] {
                Picture given = ownCopy(source);
                if (stopping) {
                    const SpareCores::StopWhen stopWhen(stopped);
                    EXPECT_THROW(step.usingUp(std::move(given)), SpareCores::Stopped) << step.name;
                } else {
                    FaultPoints::setHandler(failAtEveryBand);
                    EXPECT_THROW(step.usingUp(std::move(given)), std::bad_alloc) << step.name;
                    FaultPoints::setHandler(nullptr);
                }
            };
            attempt(); // the allocator's own first needs
            const size_t inUse = mallinfo2().uordblks;
            for (int i = 0; i < 16; ++i)
                attempt();
            // Sixteen pictures' buffers kept would be 16 MB; a few kilobytes come and go.
            EXPECT_LT(mallinfo2().uordblks, inUse + 256 * 1024) << step.name << (stopping ? ", stopped" : ", failed");
        }
    }
}

} // namespace
