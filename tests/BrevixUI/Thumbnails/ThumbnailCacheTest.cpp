#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "ThumbnailTestDoubles.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

using Tier = ThumbnailCache::Tier;

const QString source = QStringLiteral("/pictures/beach.png");
const QString result = QStringLiteral("/staging/beach.jpg");

BatchItem picture(int id)
{
    BatchItem item;
    item.id = id;
    item.sourceURL = source;
    item.fileName = QStringLiteral("beach.png");
    item.status = ItemStatus::queued();
    return item;
}

// A picture of exactly this many MiB: 1024 pixels of 4 bytes a row, 256 rows a MiB.
QImage ofMiB(int mebibytes)
{
    return QImage(1024, 256 * mebibytes, QImage::Format_ARGB32_Premultiplied);
}

constexpr qint64 MiB = qint64(1) << 20;

class ThumbnailCacheTest : public ::testing::Test {
protected:
    ThumbnailCacheTest()
    {
        decoder->sizes.insert(source, QSize(120, 90));
        decoder->sizes.insert(result, QSize(60, 45));
    }

    // Asks, then lets the decode started by that ask come back.
    QImage decoded(const BatchItem& item, Tier tier = Tier::thumb)
    {
        cache->image(item, tier);
        executor->run(executor->works.size() - 1);
        return cache->image(item, tier);
    }

    std::shared_ptr<FakeDecoder> decoder = std::make_shared<FakeDecoder>();
    std::shared_ptr<ManualExecutor> executor = std::make_shared<ManualExecutor>();
    std::unique_ptr<ThumbnailCache> cache = std::make_unique<ThumbnailCache>(decoder, executor);
};

TEST_F(ThumbnailCacheTest, AnswersAtOnceAndDecodesOneStateOnce)
{
    QSignalSpy changed(cache.get(), &ThumbnailCache::changed);
    const BatchItem item = picture(1);
    EXPECT_TRUE(cache->image(item, Tier::thumb).isNull());
    EXPECT_TRUE(cache->image(item, Tier::thumb).isNull());
    ASSERT_EQ(executor->works.size(), 1);
    EXPECT_EQ(executor->promoted.size(), 1) << "asked again while being made: it goes first";
    EXPECT_TRUE(cache->isPending(1, Tier::thumb));

    executor->run(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(cache->isPending(1, Tier::thumb));
    EXPECT_EQ(cache->image(item, Tier::thumb).size(), QSize(120, 90));
    EXPECT_EQ(executor->works.size(), 1);
}

TEST_F(ThumbnailCacheTest, AnyChangeOfStateShowsTheOlderPictureWhileOneNewDecodeRuns)
{
    const QList<std::pair<const char*, std::function<void(BatchItem&)>>> changes {
        {"crop", [](BatchItem& i) { i.crop.anchorX = 0.2; }},
        {"turn", [](BatchItem& i) { i.orientation = i.orientation.turnedRight(); }},
        {"straighten", [](BatchItem& i) { i.straighten = 3.5; }},
        {"result size", [](BatchItem& i) { i.compressedBytes = 1234; }},
        {"result file", [](BatchItem& i) { i.stagedURL = result; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        executor->works.clear();
        cache = std::make_unique<ThumbnailCache>(decoder, executor);
        BatchItem item = picture(1);
        const QImage first = decoded(item);
        change(item);
        EXPECT_EQ(cache->image(item, Tier::thumb).cacheKey(), first.cacheKey());
        EXPECT_EQ(cache->image(item, Tier::thumb).cacheKey(), first.cacheKey());
        EXPECT_EQ(executor->works.size(), 2);
    }
    // A different box is a different state as well.
    const BatchItem item = picture(2);
    const QImage unboxed = decoded(item);
    EXPECT_EQ(cache->image(item, Tier::thumb, QSize(1080, 1080)).cacheKey(), unboxed.cacheKey());
    EXPECT_EQ(executor->works.last().key.id, 2);
    EXPECT_EQ(decoder->requests().size(), 6);
}

TEST_F(ThumbnailCacheTest, OnlyTheNewestStateIsStoredWhicheverDecodeEndsFirst)
{
    for (bool predecessorLast : {true, false}) {
        SCOPED_TRACE(predecessorLast ? "predecessor last" : "predecessor first");
        executor->works.clear();
        cache = std::make_unique<ThumbnailCache>(decoder, executor);
        QSignalSpy changed(cache.get(), &ThumbnailCache::changed);
        BatchItem item = picture(1);
        cache->image(item, Tier::thumb);
        item.stagedURL = result; // a result arrives while the source is being decoded
        cache->image(item, Tier::thumb);
        ASSERT_EQ(executor->works.size(), 2);
        EXPECT_TRUE(executor->works[0].isWithdrawn()) << "its result can no longer be kept";

        executor->run(predecessorLast ? 1 : 0);
        executor->run(predecessorLast ? 0 : 1);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(cache->image(item, Tier::thumb).size(), QSize(60, 45));
        EXPECT_EQ(executor->works.size(), 2);
    }
}

TEST_F(ThumbnailCacheTest, AStateHoldingANaNStillMatchesThePictureMadeFromIt)
{
    BatchItem item = picture(1);
    item.straighten = std::numeric_limits<double>::quiet_NaN(); // as read from a damaged record
    item.crop.scale = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(decoded(item).isNull()) << "its result is kept";
    cache->image(item, Tier::thumb);
    EXPECT_EQ(executor->works.size(), 1) << "and no paint starts another decode";
}

TEST_F(ThumbnailCacheTest, APinnedPictureIsServedWhateverTheStateAndNeverDecoded)
{
    const QImage sample = ofMiB(1);
    cache->store(sample, 7, Tier::thumb);
    BatchItem item = picture(7);
    item.crop.scale = 0.5;
    item.straighten = 10;
    item.stagedURL = result;
    item.diagnosis = Diagnosis::unreadable();
    EXPECT_EQ(cache->image(item, Tier::thumb).cacheKey(), sample.cacheKey());
    EXPECT_TRUE(executor->works.isEmpty());
}

TEST_F(ThumbnailCacheTest, AnUnreadablePictureGetsNothingAndIsNeverDecoded)
{
    BatchItem item = picture(1);
    const QImage held = decoded(item);
    item.diagnosis = Diagnosis::unreadable();
    EXPECT_EQ(cache->image(item, Tier::thumb).cacheKey(), held.cacheKey()) << "up to date: still shown";

    item.straighten = 2; // out of date now
    EXPECT_TRUE(cache->image(item, Tier::thumb).isNull());
    EXPECT_TRUE(cache->image(item, Tier::preview).isNull());
    EXPECT_EQ(executor->works.size(), 1);
}

TEST_F(ThumbnailCacheTest, APreviewFallsBackToTheThumbUntilItsOwnArrives)
{
    const BatchItem item = picture(1);
    const QImage thumb = decoded(item, Tier::thumb);
    EXPECT_EQ(cache->image(item, Tier::preview).cacheKey(), thumb.cacheKey());
    ASSERT_EQ(executor->works.size(), 2);
    executor->run(1);
    EXPECT_EQ(decoder->requests().last().maxPixel, 1600);
    EXPECT_EQ(decoder->requests().first().maxPixel, 512);
    const QImage preview = cache->image(item, Tier::preview);
    EXPECT_NE(preview.cacheKey(), thumb.cacheKey());

    // An out-of-date preview beats the thumb; neither tier's ask starts the other's decode.
    BatchItem turned = item;
    turned.orientation = turned.orientation.turnedLeft();
    EXPECT_EQ(cache->image(turned, Tier::preview).cacheKey(), preview.cacheKey());
    ASSERT_EQ(executor->works.size(), 3);
    EXPECT_EQ(executor->works.last().key.tier, int(Tier::preview));
}

TEST_F(ThumbnailCacheTest, TheThumbShownForAPreviewCountsAsUsed)
{
    cache->store(ofMiB(30), 1, Tier::thumb);
    cache->store(ofMiB(30), 2, Tier::thumb);
    cache->image(picture(1), Tier::preview); // shows thumb 1
    cache->store(ofMiB(10), 3, Tier::thumb);
    EXPECT_TRUE(cache->holds(1, Tier::thumb));
    EXPECT_FALSE(cache->holds(2, Tier::thumb));
}

TEST_F(ThumbnailCacheTest, AStateWhoseDecodeGaveNothingIsNotDecodedAgainUntilTheItemChanges)
{
    // The source is gone (deleted while the batch ran): every paint asks, none decodes it again.
    decoder->sizes.remove(source);
    BatchItem item = picture(1);
    cache->image(item, Tier::thumb);
    executor->run(0);
    EXPECT_FALSE(cache->isPending(1, Tier::thumb));
    for (int paint = 0; paint < 3; ++paint)
        EXPECT_TRUE(cache->image(item, Tier::thumb).isNull());
    EXPECT_EQ(executor->works.size(), 1);

    // A new state is decoded afresh, and its picture kept.
    item.stagedURL = result;
    item.compressedBytes = 1234;
    EXPECT_EQ(decoded(item).size(), QSize(60, 45));
    EXPECT_EQ(executor->works.size(), 2);

    // An older picture still shows while its newer state cannot be read, and that state is not
    // asked again either; a preview that cannot be read keeps showing the thumb.
    decoder->sizes.remove(result);
    item.crop.anchorX = 0.2;
    const QImage older = cache->image(item, Tier::thumb);
    executor->run(2);
    EXPECT_EQ(cache->image(item, Tier::thumb).cacheKey(), older.cacheKey());
    EXPECT_EQ(cache->image(item, Tier::preview).cacheKey(), older.cacheKey());
    executor->run(3);
    EXPECT_EQ(cache->image(item, Tier::preview).cacheKey(), older.cacheKey());
    EXPECT_EQ(executor->works.size(), 4);
}

TEST_F(ThumbnailCacheTest, AStateWhoseDecodeGaveNothingIsTriedAgainOnceItsWaitHasPassed)
{
    // The file is not readable yet (still being copied in): once the wait has passed, the same
    // state is decoded again and its picture kept.
    const QSize size = decoder->sizes.value(source);
    decoder->sizes.remove(source);
    cache->setRetryAfterFailure(std::chrono::milliseconds(0));
    const BatchItem item = picture(1);
    cache->image(item, Tier::thumb);
    executor->run(0);
    EXPECT_TRUE(cache->image(item, Tier::thumb).isNull());
    ASSERT_EQ(executor->works.size(), 2);
    decoder->sizes.insert(source, size);
    executor->run(1);
    EXPECT_FALSE(cache->image(item, Tier::thumb).isNull());
    EXPECT_EQ(executor->works.size(), 2);
}

TEST_F(ThumbnailCacheTest, FailuresPastTheirWaitAreForgottenSoThatAGoneBatchLeavesNoTrace)
{
    // Thousands of files deleted mid-batch: each picture's failure is remembered while its wait
    // holds, and forgotten once it has passed, as more failures come.
    decoder->sizes.remove(source);
    // Long enough that no failure of the first part passes its wait, however slow the run.
    cache->setRetryAfterFailure(std::chrono::hours(1));
    const auto failAll = [this](int from, int to) {
        for (int id = from; id <= to; ++id) {
            cache->image(picture(id), Tier::thumb);
            executor->run(executor->works.size() - 1);
        }
    };
    failAll(1, 300);
    EXPECT_EQ(cache->rememberedFailures(), 300) << "none is past its wait";
    const int works = int(executor->works.size());
    for (int id = 1; id <= 300; ++id)
        cache->image(picture(id), Tier::thumb);
    EXPECT_EQ(int(executor->works.size()), works) << "none decoded again";

    cache->setRetryAfterFailure(std::chrono::milliseconds(0));
    failAll(301, 1000);
    EXPECT_LE(cache->rememberedFailures(), int(ThumbnailCache::minimumFailedSweep));
}

TEST_F(ThumbnailCacheTest, EachTierDropsItsLeastRecentlyUsedPicturesPastItsBudget)
{
    QSignalSpy changed(cache.get(), &ThumbnailCache::changed);
    cache->store(ofMiB(30), 1, Tier::thumb);
    cache->store(ofMiB(30), 2, Tier::thumb);
    cache->store(ofMiB(10), 3, Tier::thumb);
    EXPECT_FALSE(cache->holds(1, Tier::thumb));
    EXPECT_EQ(cache->heldBytes(Tier::thumb), 40 * MiB);
    EXPECT_EQ(changed.count(), 4) << "three stores and one eviction";

    cache->store(ofMiB(24), 4, Tier::thumb); // exactly 64 MiB
    EXPECT_EQ(cache->heldCount(Tier::thumb), 3);
    EXPECT_EQ(cache->heldBytes(Tier::thumb), 64 * MiB);

    // Previews have a budget of their own and never push thumbs out.
    cache->store(ofMiB(100), 1, Tier::preview);
    cache->store(ofMiB(60), 2, Tier::preview);
    cache->store(ofMiB(20), 3, Tier::preview);
    EXPECT_EQ(cache->heldBytes(Tier::preview), 80 * MiB);
    EXPECT_EQ(cache->heldCount(Tier::thumb), 3);

    // A picture larger than the whole budget stays, alone.
    cache->store(ofMiB(70), 9, Tier::thumb);
    EXPECT_EQ(cache->heldCount(Tier::thumb), 1);
    EXPECT_TRUE(cache->holds(9, Tier::thumb));
}

TEST_F(ThumbnailCacheTest, StoringOverAHeldPictureCountsTheDifferenceAndMakesItTheNewest)
{
    cache->store(ofMiB(30), 1, Tier::thumb);
    cache->store(ofMiB(20), 2, Tier::thumb);
    cache->store(ofMiB(10), 1, Tier::thumb);
    EXPECT_EQ(cache->heldBytes(Tier::thumb), 30 * MiB);
    cache->store(ofMiB(40), 3, Tier::thumb); // 70 MiB: the oldest is now 2
    EXPECT_TRUE(cache->holds(1, Tier::thumb));
    EXPECT_FALSE(cache->holds(2, Tier::thumb));
    EXPECT_EQ(cache->heldBytes(Tier::thumb), 50 * MiB);
}

// A picture the cache lets go of, replaced or evicted, is handed to the pool to be freed there,
// unless someone else still holds it.
TEST_F(ThumbnailCacheTest, PicturesLetGoOfAreHandedToThePoolUnlessHeldElsewhere)
{
    const auto handedOver = [&] {
        return std::count_if(executor->works.cbegin(), executor->works.cend(),
                             [](const ThumbnailWork& work) { return work.key.id == 0; });
    };
    cache->store(ofMiB(30), 1, Tier::thumb);
    cache->store(ofMiB(10), 1, Tier::thumb);
    EXPECT_EQ(handedOver(), 1) << "the replaced picture";
    cache->store(ofMiB(30), 2, Tier::thumb);
    cache->store(ofMiB(30), 3, Tier::thumb); // 70 MiB: the oldest goes
    ASSERT_FALSE(cache->holds(1, Tier::thumb));
    EXPECT_EQ(handedOver(), 2) << "the evicted picture";

    const QImage kept = ofMiB(1);
    cache->store(kept, 4, Tier::preview);
    cache->store(ofMiB(1), 4, Tier::preview);
    EXPECT_EQ(handedOver(), 2) << "a picture held elsewhere too is simply dropped";
}

TEST_F(ThumbnailCacheTest, DecodesTheResultAsItIsOrTheSourceWithTheEdits)
{
    struct Case {
        const char* what;
        std::function<void(BatchItem&)> set;
        QString path;
        bool appliesEdits;
    };
    const QList<Case> cases {
        {"no result", [](BatchItem&) {}, source, true},
        {"staged result", [](BatchItem& i) { i.stagedURL = result; }, result, false},
        {"saved result", [](BatchItem& i) { i.status = ItemStatus::saved(); i.outputURL = result; }, result, false},
        {"watermarked result", [](BatchItem& i) { i.stagedURL = result; i.wearsWatermark = true; }, source, true},
        {"result is the source", [](BatchItem& i) { i.outputURL = source; }, source, true},
        {"being redone", [](BatchItem& i) { i.outputURL = result; i.hasEarlierSave = true; }, source, true},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchItem item = picture(++id);
        item.orientation = Orientation(1, false);
        c.set(item);
        cache->image(item, Tier::thumb, QSize(1080, 1080));
        executor->run(executor->works.size() - 1);
        const ThumbnailRequest request = decoder->requests().last();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.appliesEdits, c.appliesEdits);
        EXPECT_EQ(request.orientation, item.orientation);
        EXPECT_EQ(request.box, QSize(1080, 1080));
    }
}

TEST_F(ThumbnailCacheTest, AResultArrivingAfterItsCacheIsGoneIsDropped)
{
    cache->image(picture(1), Tier::thumb);
    cache->image(picture(2), Tier::preview);
    cache.reset();
    EXPECT_TRUE(executor->works[0].isWithdrawn());
    EXPECT_TRUE(executor->works[1].isWithdrawn());
    executor->run(0); // the decode had started: it still ends, and its result goes nowhere
}

// The look of a picture in work: a pinned sample's at once; a decoded picture's made by the
// executor, once, and handed over with the picture it belongs to.
TEST_F(ThumbnailCacheTest, InWorkLooksComeAtOnceForPinnedPicturesAndFromTheExecutorOtherwise)
{
    QImage sample(40, 30, QImage::Format_ARGB32_Premultiplied);
    sample.fill(QColor(200, 40, 40));
    cache->store(sample, 7, Tier::thumb);
    const QImage at = cache->inWorkLook(7, cache->image(picture(7), Tier::thumb));
    ASSERT_FALSE(at.isNull());
    EXPECT_LT(std::abs(qRed(at.pixel(5, 5)) - qGreen(at.pixel(5, 5))), 30) << "nearly grey";
    EXPECT_TRUE(executor->works.isEmpty());

    QSignalSpy made(cache.get(), &ThumbnailCache::inWorkLookMade);
    const QImage colour = decoded(picture(1));
    EXPECT_TRUE(cache->inWorkLook(1, colour).isNull());
    EXPECT_TRUE(cache->inWorkLook(1, colour).isNull());
    ASSERT_EQ(executor->works.size(), 2);
    EXPECT_EQ(executor->promoted.size(), 1) << "asked again while being made";
    executor->run(1);
    ASSERT_EQ(made.count(), 1);
    EXPECT_EQ(made.at(0).at(0).toInt(), 1);
    EXPECT_EQ(made.at(0).at(1).toLongLong(), colour.cacheKey());
    EXPECT_EQ(made.at(0).at(2).value<QImage>().size(), colour.size());
}

// Fitted copies of a pinned sample and of its look are made at once (a proof is drawn in one
// paint); a decoded picture's and its look's in the background, each kind apart, so that a tile
// developing from grey asks for both without either replacing the other.
TEST_F(ThumbnailCacheTest, FittedCopiesComeAtOnceForPinnedPicturesAndTheirLooksAndApartByKindOtherwise)
{
    using CopyOf = ThumbnailCache::CopyOf;
    QImage sample(40, 30, QImage::Format_ARGB32_Premultiplied);
    sample.fill(QColor(200, 40, 40));
    cache->store(sample, 7, Tier::thumb);
    const QImage pinned = cache->image(picture(7), Tier::thumb);
    const QImage pinnedLook = cache->inWorkLook(7, pinned);
    EXPECT_EQ(cache->fittedCopy(7, pinned, QSize(20, 15), 2).size(), QSize(20, 15));
    EXPECT_EQ(cache->fittedCopy(7, pinnedLook, QSize(20, 15), 2, CopyOf::look).size(), QSize(20, 15));
    EXPECT_TRUE(executor->works.isEmpty());

    QSignalSpy made(cache.get(), &ThumbnailCache::fittedCopyMade);
    const QImage colour = decoded(picture(1)); // work 0
    QImage look(colour.size(), QImage::Format_ARGB32_Premultiplied);
    look.fill(Qt::gray);
    EXPECT_TRUE(cache->fittedCopy(1, colour, QSize(30, 20), 1).isNull());                // work 1
    EXPECT_TRUE(cache->fittedCopy(1, look, QSize(30, 20), 1, CopyOf::look).isNull());     // work 2
    EXPECT_TRUE(cache->fittedCopy(1, colour, QSize(31, 21), 1).isNull());                // work 3
    ASSERT_EQ(executor->works.size(), 4);
    EXPECT_TRUE(executor->works[1].isWithdrawn()) << "the picture's newer size replaces it";
    EXPECT_FALSE(executor->works[2].isWithdrawn()) << "the look's copy stays";
    for (int work = 1; work < 4; ++work)
        executor->run(work);
    ASSERT_EQ(made.count(), 2);
    EXPECT_EQ(made.at(0).at(1).toLongLong(), look.cacheKey());
    EXPECT_EQ(made.at(1).at(1).toLongLong(), colour.cacheKey());
    EXPECT_EQ(made.at(1).at(2).value<QImage>().size(), QSize(31, 21));
}

// A look no longer wanted (a newer picture of the item asked for, its picture dropped from the
// cache, or the cache gone) is never handed over, and its work lets go of the picture.
TEST_F(ThumbnailCacheTest, InWorkLooksNoLongerWantedAreDropped)
{
    QSignalSpy made(cache.get(), &ThumbnailCache::inWorkLookMade);
    QImage older(20, 20, QImage::Format_ARGB32_Premultiplied);
    older.fill(Qt::red);
    QImage newer(20, 20, QImage::Format_ARGB32_Premultiplied);
    newer.fill(Qt::blue);
    cache->inWorkLook(1, older);
    cache->inWorkLook(1, newer);
    EXPECT_TRUE(executor->works[0].isWithdrawn());
    executor->run(0);
    executor->run(1);
    ASSERT_EQ(made.count(), 1);
    EXPECT_EQ(made.at(0).at(1).toLongLong(), newer.cacheKey());

    const QImage dropped = decoded(picture(2)); // work 2
    cache->inWorkLook(2, dropped);              // work 3
    cache->store(ofMiB(70), 3, Tier::thumb);   // past the budget: picture 2 goes
    ASSERT_FALSE(cache->holds(2, Tier::thumb));
    EXPECT_TRUE(executor->works[3].isWithdrawn());
    executor->run(3);
    EXPECT_EQ(made.count(), 1);

    cache->inWorkLook(4, newer); // work 4
    cache.reset();
    EXPECT_TRUE(executor->works[4].isWithdrawn());
    executor->run(4);
}

}
