// The stage's picture loader: pictures arrive off the main thread, a stale request's are
// dropped, and a loader that is gone is delivered nothing.

#include "BrevixUI/SplitPreview/StagePictureLoader.h"

#include "SplitPreviewTestPictures.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// The length of the source matters: the gated resolver below turns it into the picture's width.
StagePictures::Request requestOf(const QString& source)
{
    StagePictures::Request request;
    request.item.sourceURL = source;
    return request;
}

}

TEST(StagePictureLoader, OnlyTheNewestRequestDeliversAndAGoneLoaderGetsNothing)
{
    // Starts with no permits, so each read blocks until the test releases it. Both shared pointers
    // are copied into the resolver, which keeps them valid for a read that outlives its loader.
    auto gate = std::make_shared<QSemaphore>(0);
    auto finished = std::make_shared<std::atomic<int>>(0);
    const StagePictureLoader::Resolve gated = [gate, finished](const StagePictures::Request& request) {
        gate->acquire();
        StagePictures::Pictures pictures;
        // The width tells the requests apart: "a" gives 1 and "bbb" gives 3.
        pictures.original = filled({int(request.item.sourceURL.size()), 1}, Qt::red);
        ++*finished;
        return pictures;
    };
    {
        StagePictureLoader loader(gated);
        QList<int> widths;
        QObject::connect(&loader, &StagePictureLoader::loaded,
            [&widths](const StagePictures::Pictures& p) { widths << p.original->width(); });
        loader.load(requestOf(QStringLiteral("a")));
        loader.load(requestOf(QStringLiteral("bbb")));
        // One permit for each load, so the stale read can finish as well and its pictures must be
        // dropped, not merely delayed.
        gate->release(2);
        ASSERT_TRUE(waitFor([&] { return !loader.isLoading(); }));
        EXPECT_EQ(widths, QList<int>{3});
    }
    {
        auto* loader = new StagePictureLoader(gated);
        bool delivered = false;
        QObject::connect(loader, &StagePictureLoader::loaded, [&delivered] { delivered = true; });
        loader->load(requestOf(QStringLiteral("a")));
        // The read can't finish before the release on the next line, so a destructor that waited
        // for it would hang here.
        delete loader; // the stage went away while its pictures were being read
        gate->release();
        // The count carries on from the first block: two reads there and one here.
        ASSERT_TRUE(waitFor([&] { return finished->load() == 3; }));
        // Lets a delivery already queued for this thread run before the flag is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(delivered);
    }
}
