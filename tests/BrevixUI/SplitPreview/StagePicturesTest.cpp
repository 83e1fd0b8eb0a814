// Which pictures the stage draws: the before-picture rules, the prepared picture, the letterbox
// flag, and fallbacks for unreadable files. Pictures come from a reader of made-up sizes, so no
// file is decoded.

#include "BrevixUI/SplitPreview/StagePictures.h"

#include "BrevixUI/PreviewPictures/PreviewImages.h"

#include <QColor>
#include <QHash>

#include <gtest/gtest.h>

namespace {

// Files by name with the size of their picture; any other name cannot be read.
PreviewImages::Service imagesOf(const QHash<QString, QSize>& files)
{
    // The table is captured by value because the service goes on calling the reader after this
    // function has returned. The second callback returns a fixed time, so no result depends on the
    // day the test runs.
    return PreviewImages::Service(
        [files](const QString& path) -> std::optional<QImage> {
            if (!files.contains(path))
                return std::nullopt;
            // A plain fill is enough, since the tests look only at sizes and at which pictures are
            // present.
            QImage image(files.value(path), QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(90, 120, 200));
            return image;
        },
        [] { return QDateTime(QDate(2026, 1, 1), QTime(0, 0)); });
}

// Leaving out the staged path describes a picture that has no result yet. Crop and orientation
// keep their defaults until a test changes them.
StagePictures::Request requestFor(std::optional<QString> staged = std::nullopt)
{
    StagePictures::Request request;
    request.item.sourceURL = QStringLiteral("/pictures/original.jpg");
    request.item.stagedURL = staged;
    return request;
}

// Used both as the request's staged path and as a key in the reader's table; the two must match
// exactly for the result to be found.
const QString result = QStringLiteral("/pictures/result.jpg");

}

TEST(StagePictures, UntouchedPictureWithoutResultShowsTheOriginal)
{
    PreviewImages::Service images = imagesOf({{QStringLiteral("/pictures/original.jpg"), QSize(300, 200)}});
    const StagePictures::Pictures pictures = StagePictures::resolve(requestFor(), images);
    ASSERT_TRUE(pictures.original);
    EXPECT_FALSE(pictures.result);
    EXPECT_FALSE(pictures.prepared);
    // With neither a result nor a prepared picture, base() falls back to the original.
    EXPECT_EQ(pictures.base().size(), QSize(300, 200));
    EXPECT_FALSE(pictures.letterbox);
}

TEST(StagePictures, BeforeRulesAndLetterbox)
{
    struct Case
    {
        const char* what;
        QSize resultSize;
        // No value means that no crop size was asked for.
        std::optional<QSize> box;
        CropChoice::Fit fit;
        // Quarter turns: 1 makes a 300 by 200 picture 200 by 300.
        int turns;
        // Expected size of the picture that the result is compared with.
        QSize before;
        bool letterbox;
    };
    // The original is 300 by 200, a shape of 1.5. Filling a 160 by 200 box keeps the full height
    // and cuts the width to 200 * 4 / 5 = 160. The fit crop leaves the original whole, so 1.5
    // meets a result of 0.8 and a mat is needed. In the turned case 200 by 300 and 100 by 150 are
    // the same shape, so there is none, although the box has another shape: the flag compares the
    // before-picture with the result, not with the box.
    const Case cases[] = {
        {"same shape, no box: the original, no mat", {150, 100}, std::nullopt, CropChoice::Fit::fill, 0, {300, 200}, false},
        {"a box of the picture's own shape: the original", {150, 100}, QSize(150, 100), CropChoice::Fit::fill, 0,
         {300, 200}, false},
        {"a 4:5 result of a 3:2 original: the cropped original", {160, 200}, QSize(160, 200), CropChoice::Fit::fill,
         0, {160, 200}, false},
        {"a 4:5 result compared with a fit crop: the original on a mat", {160, 200}, QSize(160, 200),
         CropChoice::Fit::fit, 0, {300, 200}, true},
        {"a fit crop of a turned picture: the whole turned picture", {100, 150}, QSize(160, 200), CropChoice::Fit::fit,
         1, {200, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewImages::Service images = imagesOf(
            {{QStringLiteral("/pictures/original.jpg"), QSize(300, 200)}, {result, c.resultSize}});
        StagePictures::Request request = requestFor(result);
        request.cropBox = c.box;
        request.item.crop.fit = c.fit;
        request.item.orientation.turns = c.turns;
        const StagePictures::Pictures pictures = StagePictures::resolve(request, images);
        // The assertions come before the dereference below, because reading an empty optional is
        // undefined. A failure ends the whole test, so later cases don't run.
        ASSERT_TRUE(pictures.result);
        ASSERT_TRUE(pictures.before);
        EXPECT_EQ(pictures.before->size(), c.before);
        EXPECT_EQ(pictures.letterbox, c.letterbox);
    }
}

TEST(StagePictures, FitCropOfATurnedPictureIsPreparedTurned)
{
    PreviewImages::Service images = imagesOf({{QStringLiteral("/pictures/original.jpg"), QSize(300, 200)}});
    StagePictures::Request request = requestFor();
    request.cropBox = QSize(160, 200);
    request.item.crop.fit = CropChoice::Fit::fit;
    request.item.orientation.turns = 1;
    const StagePictures::Pictures pictures = StagePictures::resolve(request, images);
    ASSERT_TRUE(pictures.prepared);
    // The 160 by 200 box doesn't cut a fit crop: the whole picture is kept and only its sides
    // swap.
    EXPECT_EQ(pictures.prepared->size(), QSize(200, 300));
    // base() prefers the prepared picture to the original, which is still 300 by 200.
    EXPECT_EQ(pictures.base().size(), QSize(200, 300));

    // Untouched by a turn, a fit crop shows the original itself.
    request.item.orientation.turns = 0;
    // Box and fit are unchanged from the first call, so the missing turn alone accounts for there
    // being no prepared picture.
    const StagePictures::Pictures upright = StagePictures::resolve(request, images);
    EXPECT_FALSE(upright.prepared);
    EXPECT_EQ(upright.base().size(), QSize(300, 200));
}

TEST(StagePictures, UnreadableFiles)
{
    // The original gone: nothing at all, whatever the result.
    PreviewImages::Service onlyResult = imagesOf({{result, QSize(150, 100)}});
    // The result could be read here, yet it is left out because the original couldn't.
    const StagePictures::Pictures gone = StagePictures::resolve(requestFor(result), onlyResult);
    EXPECT_FALSE(gone.original);
    EXPECT_FALSE(gone.result);
    // base() must be callable with no pictures at all, and then gives a null image.
    EXPECT_TRUE(gone.base().isNull());

    // The result unreadable: the original stands in, with nothing to compare.
    PreviewImages::Service onlyOriginal = imagesOf({{QStringLiteral("/pictures/original.jpg"), QSize(300, 200)}});
    // The request names a result that the reader doesn't know, which gives the same outcome as
    // having no staged path.
    const StagePictures::Pictures fallback = StagePictures::resolve(requestFor(result), onlyOriginal);
    EXPECT_FALSE(fallback.result);
    EXPECT_EQ(fallback.base().size(), QSize(300, 200));
    EXPECT_FALSE(fallback.letterbox);
}

TEST(StagePictures, AspectsDiffer)
{
    // A gap of 0.009 counts as the same shape, so small rounding in a result's size brings no mat.
    // The next check, 1.5 against 1.52, is already a difference, which puts the tolerance between
    // the two.
    EXPECT_FALSE(StagePictures::aspectsDiffer({300, 200}, {1509, 1000})); // 1.5 and 1.509
    EXPECT_TRUE(StagePictures::aspectsDiffer({300, 200}, {152, 100}));
    // A size with a zero side has no usable shape and is reported as not differing, though 0 / 200
    // against 0.8 would be far apart.
    EXPECT_FALSE(StagePictures::aspectsDiffer({0, 200}, {160, 200}));
}
