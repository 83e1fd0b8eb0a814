/*
 * Tests how a picture's own choices are laid over the batch settings. PictureSettings holds
 * optional fields, and applied() replaces only those that are set. BatchItem adds a shape of its
 * own through applyShape(), and effectiveSettings() decides which of these layers count, depending
 * on whether the batch has rows and one shape for all. The last test covers jobInputs(), whose
 * equality shows whether an edit to a picture affects its job.
 */
#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/Settings/PictureSettings.h"

#include <gtest/gtest.h>

namespace {

using Field = PictureSettings::Field;
using OwnWatermark = PictureSettings::OwnWatermark;

Watermark mark(const char* text)
{
    Watermark w;
    w.text = QString::fromUtf8(text);
    return w;
}

TEST(PictureSettings, EmptyChangesNothing)
{
    const PictureSettings empty;
    EXPECT_TRUE(empty.isEmpty());
    for (Field field : PictureSettings::allFields)
        EXPECT_FALSE(empty.isSet(field));

    // The batch values are moved off their usual settings, so a field that applied() reset by
    // mistake would show up as a difference.
    CompressionSettings batch;
    batch.format = OutputFormat::webp;
    batch.quality = 0.42;
    batch.targetBytes = 500'000;
    batch.watermark = mark("© Batch");
    batch.apply(SizeShape::square);
    EXPECT_EQ(empty.applied(batch), batch);
}

TEST(PictureSettings, EachFieldIsSetAndClearedOnItsOwn)
{
    PictureSettings own;
    own.format = OutputFormat::png;
    own.quality = 0.9;
    // An own value of 0 still counts as set. Being set depends on the optional holding a value,
    // not on what the value is.
    own.targetBytes = 0;
    own.maxLongEdge = 0;
    own.effort = EncoderEffort::thorough;
    own.watermark = OwnWatermark::noMark();

    // Every entry of allFields needs a value above, so a field added to that list must also be
    // given one here or isSet() fails. The inner loop checks that clearing one field leaves the
    // others alone.
    for (Field field : PictureSettings::allFields) {
        SCOPED_TRACE(int(field));
        EXPECT_TRUE(own.isSet(field));
        const PictureSettings cleared = own.clearing(field);
        EXPECT_FALSE(cleared.isSet(field));
        EXPECT_FALSE(cleared.isEmpty());
        for (Field other : PictureSettings::allFields) {
            if (other != field) {
                EXPECT_TRUE(cleared.isSet(other));
            }
        }
    }
    // Clearing by way of allFields must reach every field set above. One missing from the list
    // would keep its value and fail both checks.
    PictureSettings cleared = own;
    for (Field field : PictureSettings::allFields)
        cleared = cleared.clearing(field);
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(cleared, PictureSettings());
}

TEST(PictureSettings, OwnValuesReplaceTheBatchValues)
{
    CompressionSettings batch;
    batch.quality = 0.6;
    batch.targetBytes = 300'000;
    batch.maxLongEdge = 2048;

    PictureSettings own;
    own.quality = 0.9;
    own.targetBytes = 0; // an own 0 removes the batch's target
    own.maxLongEdge = 0; // and its limit
    own.effort = EncoderEffort::fast;
    const CompressionSettings s = own.applied(batch);
    EXPECT_EQ(s.quality, 0.9);
    EXPECT_EQ(s.targetBytes, 0);
    EXPECT_EQ(s.maxLongEdge, 0);
    EXPECT_EQ(s.effort, EncoderEffort::fast);
    EXPECT_EQ(s.format, batch.format);
    // Clearing the own quality lets the batch's 0.6 show through again, since the batch value was
    // never changed.
    EXPECT_EQ(own.clearing(Field::quality).applied(batch).quality, 0.6);
}

TEST(PictureSettings, OwnWatermarkChoices)
{
    const Watermark batchMark = mark("© Batch");
    const Watermark ownMark = mark("© Mine");
    CompressionSettings withMark;
    withMark.watermark = batchMark;
    const CompressionSettings withoutMark;

    // The watermark has three states: unset keeps the batch's mark, noMark() removes it, and
    // mark() replaces it. The batch is held by reference, so withMark and withoutMark must outlive
    // the table.
    struct Case
    {
        const char* what;
        std::optional<OwnWatermark> own;
        const CompressionSettings& batch;
        std::optional<Watermark> expected;
    };
    const Case cases[] = {
        {"noMark removes the batch's", OwnWatermark::noMark(), withMark, std::nullopt},
        {"an own mark without a batch mark", OwnWatermark::mark(ownMark), withoutMark, ownMark},
        {"an own mark replaces the batch's", OwnWatermark::mark(ownMark), withMark, ownMark},
        {"no choice keeps the batch's", std::nullopt, withMark, batchMark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureSettings own;
        own.watermark = c.own;
        EXPECT_EQ(own.applied(c.batch).watermark, c.expected);
    }

    EXPECT_EQ(OwnWatermark::noMark(), OwnWatermark::noMark());
    // Marks compare by content, so one built separately from the same text is equal.
    EXPECT_EQ(OwnWatermark::mark(ownMark), OwnWatermark::mark(mark("© Mine")));
    EXPECT_NE(OwnWatermark::mark(ownMark), OwnWatermark::mark(batchMark));
    EXPECT_NE(OwnWatermark::mark(ownMark), OwnWatermark::noMark());
    // An unset choice is not the same as noMark.
    PictureSettings unset;
    PictureSettings none;
    none.watermark = OwnWatermark::noMark();
    EXPECT_NE(unset, none);
    EXPECT_EQ(OwnWatermark::mark(ownMark).watermark(), ownMark);
    EXPECT_EQ(OwnWatermark::noMark().watermark(), std::nullopt);
}

BatchItem item()
{
    BatchItem i;
    i.id = 1;
    i.sourceURL = QStringLiteral("/photos/a.jpg");
    i.fileName = QStringLiteral("a.jpg");
    return i;
}

// Collects the fields that a shape may change, so one comparison covers them together. The
// defaulted operator== compares all five.
struct Size
{
    bool keepAspectRatio;
    int maxLongEdge;
    int width;
    int height;
    std::optional<SizeShape> shapeChoice;
    bool operator==(const Size&) const = default;
};

Size sizeOf(const CompressionSettings& s)
{
    return {s.keepAspectRatio, s.maxLongEdge, s.resizeWidth, s.resizeHeight, s.shapeChoice};
}

// A fixed or custom shape turns proportions off and sets the limit to 0. Automatic turns
// proportions on and leaves the batch's limit and box as they are, here 2048 and 1234 × 567.
TEST(BatchItemSettings, OwnShapeOverTheBatch)
{
    CompressionSettings batch;
    batch.maxLongEdge = 2048;
    batch.resizeWidth = 1234;
    batch.resizeHeight = 567;

    struct Case
    {
        const char* what;
        std::optional<SizeShape> shape;
        std::optional<PixelBox> box;
        Size expected;
    };
    // A custom box counts only with the custom shape: nineSixteen ignores 800 × 600 and uses 1080
    // × 1920. Each side is clamped to 0 through 65535, so 1,000,000 becomes 65535 and -3 becomes
    // 0.
    const Case cases[] = {
        {"no shape keeps proportions", std::nullopt, std::nullopt, {true, 2048, 1234, 567, SizeShape::automatic}},
        {"auto keeps the limit", SizeShape::automatic, PixelBox{10, 10}, {true, 2048, 1234, 567, SizeShape::automatic}},
        {"custom with a box", SizeShape::custom, PixelBox{800, 600}, {false, 0, 800, 600, SizeShape::custom}},
        {"custom without a box is auto", SizeShape::custom, std::nullopt, {true, 2048, 1234, 567, SizeShape::automatic}},
        {"fixed shape", SizeShape::nineSixteen, PixelBox{800, 600}, {false, 0, 1080, 1920, SizeShape::nineSixteen}},
        {"huge custom box is bounded", SizeShape::custom, PixelBox{1'000'000, -3}, {false, 0, 65535, 0, SizeShape::custom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchItem i = item();
        i.shapeOverride = c.shape;
        i.customBox = c.box;
        const CompressionSettings shaped = i.applyShape(batch);
        EXPECT_EQ(sizeOf(shaped), c.expected);
        // Putting the five shape fields back to the batch's values lets one equality check cover
        // all the others, including fields added later.
        CompressionSettings rest = shaped;
        rest.keepAspectRatio = batch.keepAspectRatio;
        rest.maxLongEdge = batch.maxLongEdge;
        rest.resizeWidth = batch.resizeWidth;
        rest.resizeHeight = batch.resizeHeight;
        rest.shapeChoice = batch.shapeChoice;
        EXPECT_EQ(rest, batch); // no other field moves
    }
}

// With one shape for all, a picture's shape counts only if the picture owns it. When each has its
// own, a picture without a shape keeps its proportions even over a square batch.
TEST(BatchItemSettings, PrecedenceWithoutRows)
{
    CompressionSettings squareForAll;
    squareForAll.apply(SizeShape::square);
    CompressionSettings eachOwn = squareForAll;
    eachOwn.appliesShapeToAll = false;

    struct Case
    {
        const char* what;
        const CompressionSettings& batch;
        std::optional<SizeShape> shape;
        bool ownsShape;
        std::optional<int> ownLongEdge;
        Size expected;
    };
    // In the last case the own long edge is applied over the shape. The square had set the limit
    // to 0, the picture's 1200 replaces it, and the 1080 × 1080 box stays.
    const Case cases[] = {
        {"shape for all, picture's shape not owned", squareForAll, SizeShape::nineSixteen, false, std::nullopt,
         {false, 0, 1080, 1080, SizeShape::square}},
        {"shape for all, picture owns its shape", squareForAll, SizeShape::nineSixteen, true, std::nullopt,
         {false, 0, 1080, 1920, SizeShape::nineSixteen}},
        {"each its own, no shape: proportions kept", eachOwn, std::nullopt, false, std::nullopt,
         {true, 0, 1080, 1080, SizeShape::automatic}},
        {"own long edge over a square batch", squareForAll, std::nullopt, false, 1200,
         {false, 1200, 1080, 1080, SizeShape::square}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchItem i = item();
        i.shapeOverride = c.shape;
        i.ownsShape = c.ownsShape;
        i.ownSettings.maxLongEdge = c.ownLongEdge;
        EXPECT_EQ(sizeOf(i.effectiveSettings(c.batch)), c.expected);
    }
}

// While the batch has rows, a picture's own format and quality are ignored but kept, so they take
// effect again once the rows are gone.
TEST(BatchItemSettings, RowsPutOwnSettingsOnHold)
{
    CompressionSettings batch;
    batch.outputs = OutputRows::starters();
    batch.effort = EncoderEffort::thorough;

    BatchItem i = item();
    i.ownSettings.format = OutputFormat::png;
    i.ownSettings.quality = 0.2;
    i.ownsShape = true;
    i.shapeOverride = SizeShape::square;

    // With one shape for all, the batch settings pass unchanged and the rows decide.
    EXPECT_EQ(i.effectiveSettings(batch), batch);
    EXPECT_TRUE(i.ownSettings.isSet(PictureSettings::Field::format));
    EXPECT_TRUE(i.hasOwnSettings());

    // Each picture its own shape: the shape is laid over, the own format still waits.
    batch.appliesShapeToAll = false;
    const CompressionSettings shaped = i.effectiveSettings(batch);
    EXPECT_EQ(shaped, i.applyShape(batch));
    // The starting format is JPEG, so this shows that the own PNG was not applied along with the
    // shape.
    EXPECT_EQ(shaped.format, OutputFormat::jpeg);

    // Removing the rows brings the own format back.
    batch.outputs.clear();
    EXPECT_EQ(i.effectiveSettings(batch).format, OutputFormat::png);
    EXPECT_EQ(i.effectiveSettings(batch).quality, 0.2);
}

// Either an owned shape or a single own setting is enough for hasOwnSettings(), so each is tried
// without the other.
TEST(BatchItemSettings, HasOwnSettingsAndJobInputs)
{
    BatchItem i = item();
    EXPECT_FALSE(i.hasOwnSettings());
    i.ownsShape = true;
    EXPECT_TRUE(i.hasOwnSettings());
    i.ownsShape = false;
    i.ownSettings.effort = EncoderEffort::fast;
    EXPECT_TRUE(i.hasOwnSettings());

    const BatchItem::JobInputs before = i.jobInputs();
    EXPECT_EQ(before.ownSettings, i.ownSettings);
    // Each edit starts from a fresh copy of the picture, so a difference can come only from the
    // field just changed. The custom box counts even though no custom shape is chosen.
    BatchItem edited = i;
    edited.straighten = 0.5;
    EXPECT_NE(edited.jobInputs(), before);
    edited = i;
    edited.orientation = Orientation(1, false);
    EXPECT_NE(edited.jobInputs(), before);
    edited = i;
    edited.customBox = PixelBox{100, 100};
    EXPECT_NE(edited.jobInputs(), before);
    // Fields a job does not depend on leave the inputs equal.
    edited = i;
    edited.customName = QStringLiteral("x");
    edited.crop = CropChoice::at(CropAnchor::left);
    EXPECT_EQ(edited.jobInputs(), before);
}

} // namespace
