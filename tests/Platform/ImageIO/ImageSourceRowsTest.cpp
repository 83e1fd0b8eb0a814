#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "support/PictureFixtures.h"
#include "support/RowWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <thread>

namespace {

// Fine detail everywhere, so that a row decoded without the right neighbours (chroma upsampling
// blends rows across block edges) comes out different.
QImage noisy(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> value(0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            image.scanLine(y)[x] = uchar(value(random));
    return image;
}

void expectBandsAreTheRowsOfAWholeDecode(const QByteArray& file, const QList<RowRange>& ranges, const char* name)
{
    SCOPED_TRACE(name);
    const auto source = ImageSource::fromData(file);
    ASSERT_TRUE(source);
    ImageSource::DecodeOptions asStored;
    asStored.applyOrientation = false;
    const auto whole = source->decode(asStored);
    const auto bands = source->decodeRows(ranges);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(bands);
    ASSERT_EQ(bands->size(), ranges.size());
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const Picture& band = (*bands)[i];
        EXPECT_EQ(band.width, whole->width);
        ASSERT_EQ(band.height, ranges[i].count);
        EXPECT_EQ(band.depth, whole->depth);
        EXPECT_EQ(band.iccProfile, whole->iccProfile);
        for (int y = 0; y < band.height; ++y)
            ASSERT_EQ(QByteArrayView(band.row(y), band.bytesPerLine()),
                      QByteArrayView(whole->row(ranges[i].first + y), whole->bytesPerLine()))
                << "band " << i << ", row " << ranges[i].first + y;
    }
}

} // namespace

// Rows between and after the bands are skipped, not decoded; the bands must still hold exactly the
// pixels of a whole decode, whatever the sampling, progression or band edges. A file of several
// scans is read into arrays whose pages a spare core makes present meanwhile, when there is one.
TEST(ImageSourceRows, BandsHoldTheRowsOfAWholeDecode)
{
    const QImage picture = noisy(61, 97);
    const QList<RowRange> ranges { { 0, 5 }, { 19, 13 }, { 47, 1 }, { 66, 31 } };
    const QByteArray large = PictureFixtures::jpegLaidOut(noisy(1200, 900), true, 2, 2); // arrays of a few megabytes
    for (const bool spareCores : { false, true }) {
        SCOPED_TRACE(spareCores ? "with spare cores" : "on one thread");
        std::optional<SpareCores::PictureWork> working;
        if (spareCores)
            working.emplace();
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, false, 2, 2), ranges, "baseline 2x2");
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, true, 2, 2), ranges, "progressive 2x2");
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, true, 2, 1), ranges, "progressive 2x1");
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, false, 1, 1), ranges, "baseline 1x1");
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpeg(PictureFixtures::quadrants(61, 97), 90, PictureFixtures::displayP3Profile()),
                                            ranges, "with a colour profile");
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegCmyk(61, 97, 40, 80, 120, 10), ranges, "CMYK");
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::png(picture), ranges, "PNG, decoded whole and cut");
        expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, true, 2, 2), { { 0, 97 } }, "all rows");
        expectBandsAreTheRowsOfAWholeDecode(large, { { 0, 290 }, { 300, 290 }, { 600, 300 } }, "progressive, large");
    }
}

TEST(ImageSourceRows, RangesOutOfOrderOrOutsideThePictureGiveNone)
{
    const auto source = ImageSource::fromData(PictureFixtures::jpegLaidOut(noisy(16, 40), false, 2, 2));
    ASSERT_TRUE(source);
    const QList<QList<RowRange>> refused {
        { { 10, 5 }, { 0, 5 } }, // out of order
        { { 0, 10 }, { 9, 5 } }, // overlapping
        { { 35, 6 } },           // past the last row
        { { -1, 3 } },
        { { 5, 0 } },
    };
    for (const QList<RowRange>& ranges : refused)
        EXPECT_FALSE(source->decodeRows(ranges)) << ranges.first().first << "+" << ranges.first().count;
    const auto junk = ImageSource::fromData(QByteArray("not a picture"));
    EXPECT_TRUE(!junk || !junk->decodeRows({ { 0, 1 } }));
}

namespace {

// The file appended to a feed piece by piece on a thread of its own, as an encoder writes it; the
// feed then finished, or failed once `failAt` bytes are in.
class Writer
{
public:
    Writer(ByteFeed& feed, const QByteArray& file, qsizetype piece, qsizetype failAt = -1)
        : m_thread([&feed, file, piece, failAt] {
            const qsizetype end = failAt >= 0 ? failAt : file.size();
            for (qsizetype at = 0; at < end; at += piece) {
                feed.append(file.constData() + at, std::min(piece, end - at));
                std::this_thread::yield();
            }
            if (failAt >= 0)
                feed.fail();
            else
                feed.finish();
        })
    {
    }
    ~Writer() { m_thread.join(); }

private:
    std::thread m_thread;
};

std::optional<QList<Picture>> rowsAsWritten(const QByteArray& file, QSize size, const QList<RowRange>& ranges,
                                            qsizetype piece, qsizetype failAt = -1)
{
    ByteFeed feed;
    const Writer writer(feed, file, piece, failAt);
    return ImageSource::jpegRowsAsWritten(feed, size, ranges);
}

} // namespace

// The look check decodes a file beside its encoder: its reads wait for bytes still to come, in
// pieces of any size, and the rows are those of the finished file's decode.
TEST(ImageSourceRows, ADecodeAsTheFileIsWrittenGivesTheRowsOfTheFinishedFile)
{
    const QImage picture = noisy(61, 97);
    const QSize size(61, 97);
    const QList<RowRange> ranges { { 0, 5 }, { 19, 13 }, { 66, 31 } };
    const struct {
        const char* name;
        QByteArray file;
    } files[] = {
        { "baseline 2x2", PictureFixtures::jpegLaidOut(picture, false, 2, 2) },
        { "progressive 2x2", PictureFixtures::jpegLaidOut(picture, true, 2, 2) },
        { "progressive 2x1", PictureFixtures::jpegLaidOut(picture, true, 2, 1) },
        { "baseline 1x1", PictureFixtures::jpegLaidOut(picture, false, 1, 1) },
        { "with a colour profile", PictureFixtures::jpeg(PictureFixtures::quadrants(61, 97), 90, PictureFixtures::displayP3Profile()) },
        { "CMYK", PictureFixtures::jpegCmyk(61, 97, 40, 80, 120, 10) },
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const auto whole = ImageSource::fromData(f.file)->decodeRows(ranges);
        ASSERT_TRUE(whole);
        for (const qsizetype piece : { qsizetype(1), qsizetype(7), qsizetype(1000), f.file.size() }) {
            const auto fed = rowsAsWritten(f.file, size, ranges, piece);
            ASSERT_TRUE(fed) << "pieces of " << piece;
            ASSERT_EQ(fed->size(), whole->size());
            for (qsizetype i = 0; i < whole->size(); ++i) {
                EXPECT_EQ((*fed)[i].pixels, (*whole)[i].pixels) << "pieces of " << piece << ", band " << i;
                EXPECT_EQ((*fed)[i].iccProfile, (*whole)[i].iccProfile);
            }
        }
    }
}

// A file of another size gives none; one whose writer gives up mid-way ends the decode with none
// (the reader waiting for its next bytes wakes); one that ends short decodes as those bytes do.
TEST(ImageSourceRows, ADecodeAsTheFileIsWrittenEndsWithItsWriter)
{
    const QByteArray file = PictureFixtures::jpegLaidOut(noisy(61, 97), true, 2, 2);
    const QList<RowRange> ranges { { 19, 13 } };
    EXPECT_FALSE(rowsAsWritten(file, QSize(61, 96), ranges, 100));
    EXPECT_FALSE(rowsAsWritten(file, QSize(61, 97), { { 90, 13 } }, 100)); // past the last row
    for (const qsizetype failAt : { qsizetype(0), qsizetype(300), file.size() / 2, file.size() - 1 })
        EXPECT_FALSE(rowsAsWritten(file, QSize(61, 97), ranges, 100, failAt)) << "failed at " << failAt;
    const QByteArray cut = file.left(file.size() * 2 / 3);
    const auto whole = ImageSource::fromData(cut)->decodeRows(ranges);
    const auto fed = rowsAsWritten(cut, QSize(61, 97), ranges, 100);
    ASSERT_EQ(fed.has_value(), whole.has_value());
    if (whole) {
        EXPECT_EQ(fed->front().pixels, whole->front().pixels);
    }
    ByteFeed empty;
    empty.finish();
    EXPECT_FALSE(ImageSource::jpegRowsAsWritten(empty, QSize(61, 97), ranges));
}

// Readers see the bytes in order across pieces, wait for what is still to come, and wake with
// none when the writer fails; nothing is appended after the feed has ended.
TEST(ByteFeed, ReadersWaitForTheBytesAndWakeWhenTheFeedEnds)
{
    QByteArray file(200000, Qt::Uninitialized);
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = char(i * 7 + i / 251);
    {
        ByteFeed feed;
        const Writer writer(feed, file, 30001);
        EXPECT_EQ(feed.first(70000), file.left(70000));
        EXPECT_EQ(feed.whole(), file);
        EXPECT_EQ(feed.first(file.size() + 10), file); // a finished feed shorter than asked
        EXPECT_TRUE(feed.from(file.size())->isEmpty());
        feed.append("more", 4);
        EXPECT_EQ(feed.whole(), file);
    }
    ByteFeed failing;
    const Writer writer(failing, file, 30001, 90000);
    EXPECT_FALSE(failing.whole());
    EXPECT_FALSE(failing.first(1));
    EXPECT_TRUE(failing.hasFailed());

    // A reader whose picture is stopped while nothing comes (its writer stopped before it began)
    // wakes with nothing, though the feed is still open.
    ByteFeed silent;
    {
        const std::function<bool()> stopped = [] { return true; };
        const SpareCores::StopWhen stopWhen(stopped);
        EXPECT_FALSE(silent.first(1));
        EXPECT_FALSE(silent.from(0));
    }
    EXPECT_FALSE(silent.hasFailed());
}

TEST(RowFeed, ReadersWaitForTheRowsAndWakeWhenTheFeedEnds)
{
    const Picture picture = Picture::fromQImage(noisy(23, 70));
    {
        RowFeed feed;
        const RowWriter writer(feed, picture, 16);
        const Picture* view = feed.picture();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->pixels.constData(), picture.pixels.constData()) << "the rows are read where they are written";
        EXPECT_TRUE(feed.waitFor(40));
        EXPECT_GE(feed.done(), 40);
        EXPECT_TRUE(feed.waitFor(1000)); // past the last row: every row
        EXPECT_EQ(*view, picture);
        feed.fail(); // a feed with every row done has ended: nothing fails it any more
        EXPECT_FALSE(feed.hasFailed());
        feed.advance(3);
        EXPECT_EQ(feed.done(), 70);
    }
    {
        RowFeed failing;
        const RowWriter writer(failing, picture, 7, 30);
        EXPECT_FALSE(failing.waitFor(31));
        EXPECT_TRUE(failing.hasFailed());
        EXPECT_FALSE(failing.waitFor(1)) << "a failed feed's rows are not to be read";
        EXPECT_FALSE(failing.picture());
    }
    {
        // Faulting in the rows still to come, beside their writer, writes none of them and ends
        // with the feed however it ends.
        const Picture large = Picture::fromQImage(noisy(700, 900));
        const QByteArray before(large.pixels.constData(), large.pixels.size());
        for (const int failAt : {-1, 300}) {
            RowFeed feed;
            const RowWriter writer(feed, large, 3, failAt);
            feed.faultInAhead();
            feed.waitFor(large.height);
        }
        EXPECT_EQ(QByteArrayView(large.pixels), QByteArrayView(before));
    }
    {
        RowFeed never;
        { const RowFeed::FailUnlessDone ended(&never); }
        EXPECT_FALSE(never.picture()) << "a feed that was never begun ends for its readers too";
    }
    // A reader whose picture is stopped while nothing comes wakes with nothing, though the feed
    // is still open.
    RowFeed silent;
    {
        const std::function<bool()> stopped = [] { return true; };
        const SpareCores::StopWhen stopWhen(stopped);
        EXPECT_FALSE(silent.picture());
        silent.begin(picture);
        EXPECT_FALSE(silent.waitFor(1));
    }
    EXPECT_FALSE(silent.hasFailed());
}

// A decode given a feed says there the rows of its result: a JPEG at its stored size and standing
// as stored row by row as it decodes them, anything else once the result is whole; either way
// the rows read through the feed are the result's own memory, and the pixels those of a decode
// without a feed. A decode that fails leaves the feed to its caller.
TEST(ImageSourceRows, ADecodeSaysItsResultsRowsInItsFeed)
{
    static std::atomic<int> advances{0};
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "jpeg.rows") == 0)
            ++advances;
    });
    const QImage photo = noisy(61, 97);
    const struct {
        const char* name;
        QByteArray file;
        int maxPixelSize;
        bool rowByRow;
    } cases[] = {
        {"a JPEG at its size", PictureFixtures::jpegLaidOut(photo, false, 2, 2), 0, true},
        {"a progressive JPEG", PictureFixtures::jpegLaidOut(photo, true, 2, 2), 97, true},
        {"a CMYK JPEG", PictureFixtures::jpegCmyk(61, 97, 40, 80, 120, 10), 0, true},
        {"a JPEG shrunk", PictureFixtures::jpegLaidOut(photo, false, 2, 2), 50, false},
        {"a JPEG turned upright", PictureFixtures::withMetadata(PictureFixtures::jpegLaidOut(photo, false, 2, 2), {6}), 0, false},
        {"a PNG", PictureFixtures::png(photo), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        advances = 0;
        const std::optional<ImageSource> source = ImageSource::fromData(c.file);
        ASSERT_TRUE(source);
        ImageSource::DecodeOptions options;
        options.maxPixelSize = c.maxPixelSize;
        const std::optional<Picture> alone = source->decode(options);
        RowFeed rows;
        options.rows = &rows;
        const std::optional<Picture> fed = source->decode(options);
        ASSERT_TRUE(alone && fed);
        EXPECT_EQ(*fed, *alone);
        ASSERT_TRUE(rows.waitFor(fed->height));
        EXPECT_EQ(rows.picture()->pixels.constData(), fed->pixels.constData());
        EXPECT_EQ(*rows.picture(), *fed);
        EXPECT_EQ(advances.load() > 0, c.rowByRow);
    }

    // Out of memory after the first block row: the decode fails as such, and the feed that had
    // its first rows is neither done nor failed until its caller ends it.
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "jpeg.rows") == 0 && ++advances == 2)
            throw std::bad_alloc();
    });
    advances = 0;
    const std::optional<ImageSource> source = ImageSource::fromData(PictureFixtures::jpegLaidOut(photo, false, 2, 2));
    RowFeed rows;
    ImageSource::DecodeOptions options;
    options.rows = &rows;
    ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
    EXPECT_FALSE(source->decode(options, &failure));
    FaultPoints::setHandler(nullptr);
    EXPECT_EQ(failure, ImageSource::DecodeFailure::outOfMemory);
    EXPECT_EQ(rows.done(), 16);
    EXPECT_FALSE(rows.hasFailed());
}

// Readers trail the decode: the rows it said were done stay readable, as decoded, after a decode
// that failed or was stopped, until the feed goes. The picture is large enough that its memory is
// handed back to the system the moment it is freed.
TEST(ImageSourceRows, TheRowsSaidDoneOutliveADecodeThatEndsEarly)
{
    static std::atomic<int> advances{0};
    const QByteArray file = PictureFixtures::jpeg(PictureFixtures::quadrants(3072, 3072), 90);
    const std::optional<ImageSource> source = ImageSource::fromData(file);
    ASSERT_TRUE(source);
    const std::optional<Picture> whole = source->decode({});
    ASSERT_TRUE(whole);
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "out of memory");
        advances = 0;
        std::atomic<bool> stopped{false};
        FaultPoints::setHandler(stop ? FaultPoints::Handler([](const char* site) {
            if (std::strcmp(site, "jpeg.rows") == 0 && ++advances == 20)
                throw SpareCores::Stopped();
        })
                                     : FaultPoints::Handler([](const char* site) {
                                           if (std::strcmp(site, "jpeg.rows") == 0 && ++advances == 20)
                                               throw std::bad_alloc();
                                       }));
        RowFeed rows;
        ImageSource::DecodeOptions options;
        options.rows = &rows;
        try {
            EXPECT_FALSE(source->decode(options));
        } catch (const SpareCores::Stopped&) {
            stopped = true;
        }
        FaultPoints::setHandler(nullptr);
        EXPECT_EQ(stopped.load(), stop);
        const Picture* shown = rows.picture();
        ASSERT_TRUE(shown);
        ASSERT_EQ(rows.done(), 19 * 16);
        const qsizetype said = qsizetype(rows.done()) * shown->bytesPerLine();
        EXPECT_EQ(std::memcmp(shown->pixels.constData(), whole->pixels.constData(), size_t(said)), 0);
    }
}
