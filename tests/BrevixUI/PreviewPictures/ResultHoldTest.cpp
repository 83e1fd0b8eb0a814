/*
 * Checks which result picture and byte count the preview gives while a picture is compressed
 * again. Each picture test builds one item with a staged file, asks the service for its picture so
 * that a record can be made, then takes the staged file away or swaps it and asks again. The
 * answer depends on three things: the item's own staged file, the record the service keeps between
 * calls, and the hold passed in. The call before redo() therefore matters, since nothing can be
 * held that was not first shown under a hold.
 */
#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include "PreviewTestFiles.h"

#include <gtest/gtest.h>

namespace {

// A picture and its staged result, as the batch hands it down.
struct Compressed
{
    // Owns the temporary files, so the paths in the item are good only as long as this object
    // lives.
    PreviewFolder folder;
    BatchItem item;

    Compressed()
    {
        item.sourceURL = folder.png("photo.png", 40, 30);
        item.originalBytes = 5000;
        stage("result-1.png", 40, 1200);
    }
    // The byte count is set by hand and not measured from the file, so a test can tell 1200 from
    // 900. The width marks the file in the same way: 40 for the first result, 30 for the second.
    void stage(const QString& name, int width, qint64 bytes)
    {
        item.stagedURL = folder.png(name, width, 30);
        item.compressedBytes = bytes;
        item.status = ItemStatus::ready();
    }
    // Sent back to be compressed again: the staged result is gone for now.
    void redo()
    {
        item.stagedURL.reset();
        item.compressedBytes.reset();
        item.status = ItemStatus::processing();
    }
};

// Crop and activity are the only things that differ between two holds made here; the box stays
// 1080 x 1080 and the rest of the key keeps its defaults.
ResultHold holdOf(const CropChoice& crop, bool active)
{
    ResultHold hold;
    hold.key.crop = crop;
    hold.key.boxWidth = 1080;
    hold.key.boxHeight = 1080;
    hold.isActive = active;
    return hold;
}

TEST(ResultHold, AQualityChangeKeepsTheLastResultUntilTheNewFileWhichIsThenRecorded)
{
    Compressed picture;
    PreviewImages::Service service;
    const ResultHold settled = holdOf(CropChoice::centred(), false);
    // An inactive hold still records what it shows. Being active only matters later, when the
    // staged file is gone.
    const auto first = service.resultImage(picture.item, settled);
    ASSERT_TRUE(first);
    EXPECT_EQ(service.held(picture.item), 1200);

    picture.redo();
    const ResultHold waiting = holdOf(CropChoice::centred(), true);
    const auto shown = service.resultImage(picture.item, waiting);
    ASSERT_TRUE(shown);
    // Equal cache keys mean the very same image data came back, not a second decoding of the file.
    EXPECT_EQ(shown->cacheKey(), first->cacheKey());
    EXPECT_EQ(service.result(picture.item, waiting), 1200);
    EXPECT_FALSE(service.resultImage(picture.item, settled)); // nothing on its way: nothing held up
    EXPECT_FALSE(service.result(picture.item, settled));

    picture.stage("result-2.png", 30, 900);
    const auto next = service.resultImage(picture.item, waiting);
    ASSERT_TRUE(next);
    // The held picture is 40 wide, so a width of 30 proves the new file won over the record,
    // although the hold is still active.
    EXPECT_EQ(next->size(), QSize(30, 30));
    EXPECT_EQ(service.held(picture.item), 900);
}

TEST(ResultHold, ACropChangeShowsNoResultWhileTheHeldBytesStay)
{
    Compressed picture;
    PreviewImages::Service service;
    ASSERT_TRUE(service.resultImage(picture.item, holdOf(CropChoice::centred(), true)));

    picture.redo();
    // The hold is active, but its crop differs from the recorded one, so the old picture would
    // show the wrong framing.
    const ResultHold recropped = holdOf(CropChoice::clamped(0.2, 0.5, CropChoice::Fit::fill, 1), true);
    EXPECT_FALSE(service.resultImage(picture.item, recropped));
    EXPECT_FALSE(service.result(picture.item, recropped));
    // held() takes no hold, so it reports the recorded bytes whatever look is asked for.
    EXPECT_EQ(service.held(picture.item), 1200);
}

TEST(ResultHold, TheRecordOfAFileIsNotRefreshedUnderANewLook)
{
    Compressed picture;
    PreviewImages::Service service;
    service.resultImage(picture.item, holdOf(CropChoice::centred(), true));
    const ResultHold recropped = holdOf(CropChoice::clamped(0.2, 0.5, CropChoice::Fit::fill, 1), true);
    ASSERT_TRUE(service.resultImage(picture.item, recropped)); // the same file still: shown, not recorded
    picture.redo();
    // The record still carries the centred crop it was made under: the new crop finds nothing, the
    // centred one finds the picture.
    EXPECT_FALSE(service.resultImage(picture.item, recropped));
    EXPECT_TRUE(service.resultImage(picture.item, holdOf(CropChoice::centred(), true)));
}

TEST(ResultHold, TheHeldBytesTravelWithoutThePictureAndAnswerAsTheCachesDo)
{
    Compressed picture;
    PreviewImages::Service service;
    ASSERT_TRUE(service.resultImage(picture.item, holdOf(CropChoice::centred(), false)));
    picture.redo();
    const std::optional<PreviewImages::HeldBytes> held = service.heldBytes(picture.item);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->sourceURL, picture.item.sourceURL);
    EXPECT_EQ(held->bytes, 1200);
    const ResultHold recropped = holdOf(CropChoice::clamped(0.2, 0.5, CropChoice::Fit::fill, 1), true);
    // Optionals are compared, so a hold that gets no answer from the service must get none here
    // either.
    for (const std::optional<ResultHold>& hold : {std::optional(holdOf(CropChoice::centred(), true)),
             std::optional(holdOf(CropChoice::centred(), false)), std::optional(recropped), std::optional<ResultHold>()})
        EXPECT_EQ(PreviewImages::resultBytes(picture.item, hold, held), service.result(picture.item, hold));
    // Bytes held for another picture never answer for this one.
    PreviewImages::HeldBytes other = *held;
    // Only the source path changes. With the centred, active hold the same bytes would otherwise
    // match.
    other.sourceURL = picture.folder.png("other.png", 40, 30);
    EXPECT_FALSE(PreviewImages::resultBytes(picture.item, holdOf(CropChoice::centred(), true), other));
    // A result file of its own answers whatever is held.
    picture.stage("result-2.png", 30, 900);
    // The new crop does not match the record, so 900 can only come from the item itself, not from
    // the 1200 held.
    EXPECT_EQ(PreviewImages::resultBytes(picture.item, recropped, held), 900);
}

TEST(ResultHold, WithoutAHoldTheResultIsShownAndNothingRecorded)
{
    Compressed picture;
    PreviewImages::Service service;
    EXPECT_TRUE(service.resultImage(picture.item, std::nullopt));
    EXPECT_FALSE(service.held(picture.item));
    picture.redo();
    EXPECT_FALSE(service.resultImage(picture.item, std::nullopt));
    EXPECT_FALSE(service.result(picture.item, std::nullopt));
}

TEST(ResultHold, AResultAtTheSourcesOwnPathCountsAsNone)
{
    Compressed picture;
    PreviewImages::Service service;
    // The item is still ready with 1200 bytes, so the shared path alone makes both answers empty.
    picture.item.stagedURL = picture.item.sourceURL;
    const ResultHold hold = holdOf(CropChoice::centred(), true);
    EXPECT_FALSE(service.resultImage(picture.item, hold));
    EXPECT_FALSE(service.result(picture.item, hold));
    EXPECT_FALSE(service.held(picture.item));
}

TEST(ResultHold, ResultBytesComeEvenWhenTheResultIsNoPicture)
{
    Compressed picture;
    PreviewImages::Service service;
    picture.item.stagedURL = picture.folder.bytes("result.png", "not a picture");
    const ResultHold hold = holdOf(CropChoice::centred(), true);
    EXPECT_FALSE(service.resultImage(picture.item, hold));
    // The count comes from the item and needs no decoding, whereas a record is made only once a
    // picture was read.
    EXPECT_EQ(service.result(picture.item, hold), 1200);
    EXPECT_FALSE(service.held(picture.item));
}

TEST(ResultHold, KeysCompareEveryFieldExactlyAndAMarkDiffersFromNone)
{
    const PreviewImages::HoldKey base;
    PreviewImages::HoldKey nudged = base;
    // There is no tolerance: a difference in the seventh decimal already makes another key.
    nudged.crop.scale = 0.9999999;
    PreviewImages::HoldKey marked = base;
    marked.mark = Watermark::starter(Watermark::Kind::text);
    PreviewImages::HoldKey turned = base;
    turned.orientation = Orientation(1, false);
    EXPECT_NE(base, nudged);
    EXPECT_NE(base, marked);
    EXPECT_NE(base, turned);
    EXPECT_EQ(marked, marked);
}

}
