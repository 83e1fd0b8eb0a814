// The platform encoder keeps the coefficients of some block rows as it writes the file, and the
// look check decodes the platform file's rows from them instead of from the file's data: the file
// must be the one written without keeping them, and the rows must be exactly the file's own.
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"

#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/Threads/SpareCores.h"
#include "support/JpegRowFixtures.h"
#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include <QThread>

namespace {

using JpegRowFixtures::expectSameRows;
using JpegRowFixtures::textured;

struct Shape
{
    const char* name;
    int width, height;
    ChromaSubsampling chroma;
    bool progressive;
    bool grey = false;
    bool withMarkers = false; // a colour profile (APP2) and EXIF (APP1) in the file
};

const Shape shapes[] = {
    { "4:2:0 progressive, odd sides", 1203, 805, ChromaSubsampling::half, true },
    { "4:4:4 progressive", 333, 211, ChromaSubsampling::full, true },
    { "4:2:2 progressive, narrow", 90, 301, ChromaSubsampling::horizontal, true },
    { "grey progressive", 257, 129, ChromaSubsampling::half, true, true },
    { "4:2:0 sequential", 301, 190, ChromaSubsampling::half, false },
    { "4:2:0 progressive with markers", 641, 483, ChromaSubsampling::half, true, false, true },
    { "smaller than a patch", 17, 23, ChromaSubsampling::half, true },
};

} // namespace

TEST(JpegEncoderCoefficients, KeepingThemLeavesTheFileAndGivesItsRowsUnderTheWantedBands)
{
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Picture picture = textured(shape.width, shape.height, shape.grey, quint32(shape.width));
        QVariantMap metadata;
        if (shape.withMarkers) {
            picture.iccProfile = PictureFixtures::displayP3Profile();
            metadata = { { QStringLiteral("{Exif}"), QVariantMap{ { QStringLiteral("FNumber"), 2.8 } } } };
        }
        const JpegEncoder::Options plain{ 0.45, shape.progressive, shape.chroma };
        const QByteArray file = JpegEncoder::encode(picture, plain, metadata);
        ASSERT_FALSE(file.isEmpty());

        // The look check's bands, and bands that start and end inside block rows, at the edges too.
        const JpegliCodec::LookCheck check(picture);
        const int h = shape.height;
        const QList<QList<RowRange>> asked{
            check.bands(),
            { { 0, 1 } },
            { { 3, 5 }, { h / 2 - 1, 9 }, { h - 2, 2 } },
            { { h - 1, 1 } },
        };
        for (const QList<RowRange>& wanted : asked) {
            if (wanted.isEmpty())
                continue;
            JpegCoefficients coefficients;
            coefficients.wanted = wanted;
            JpegEncoder::Options keeping = plain;
            keeping.coefficients = &coefficients;
            EXPECT_EQ(JpegEncoder::encode(picture, keeping, metadata), file) << "the file is the same";
            ASSERT_FALSE(coefficients.components.empty());

            const std::optional<ImageSource> source = ImageSource::fromData(file);
            ASSERT_TRUE(source);
            const std::optional<QList<Picture>> fromFile = source->decodeRows(wanted);
            const std::optional<QList<Picture>> kept =
                ImageSource::jpegRowsOf(file, coefficients, QSize(shape.width, shape.height), wanted);
            ASSERT_TRUE(fromFile && kept) << "first band at " << wanted.first().first;
            expectSameRows(*kept, *fromFile);
        }
    }
}

TEST(JpegEncoderCoefficients, RowsTheyDoNotCoverOrAnotherFileGiveNone)
{
    const Picture picture = textured(400, 600, false, 7);
    JpegCoefficients coefficients;
    coefficients.wanted = { { 0, 16 } };
    JpegEncoder::Options options{ 0.45, true, ChromaSubsampling::half };
    options.coefficients = &coefficients;
    const QByteArray file = JpegEncoder::encode(picture, options, {});
    ASSERT_FALSE(file.isEmpty());
    const QSize size(400, 600);
    EXPECT_TRUE(ImageSource::jpegRowsOf(file, coefficients, size, { { 0, 16 } }));
    EXPECT_FALSE(ImageSource::jpegRowsOf(file, coefficients, size, { { 300, 16 } })) << "rows far below the kept ones";
    EXPECT_FALSE(ImageSource::jpegRowsOf(file, coefficients, size, { { 0, 16 }, { 580, 20 } }));

    // A file still being written is read as far as its header: written in two pieces here, the
    // second after the reading has begun; a feed that fails first gives none.
    const std::optional<QList<Picture>> whole = ImageSource::fromData(file)->decodeRows({ { 0, 16 } });
    ASSERT_TRUE(whole);
    ByteFeed feed;
    feed.append(file.constData(), 40);
    std::optional<QList<Picture>> fed;
    std::thread reader([&] { fed = ImageSource::jpegRowsOf(feed, coefficients, size, { { 0, 16 } }); });
    QThread::msleep(20);
    feed.append(file.constData() + 40, file.size() - 40);
    feed.finish();
    reader.join();
    ASSERT_TRUE(fed);
    expectSameRows(*fed, *whole);
    ByteFeed failed;
    failed.append(file.constData(), 40);
    failed.fail();
    EXPECT_FALSE(ImageSource::jpegRowsOf(failed, coefficients, size, { { 0, 16 } }));

    const QByteArray wider = JpegEncoder::encode(textured(416, 600, false, 7), { 0.45, true, ChromaSubsampling::half }, {});
    EXPECT_FALSE(ImageSource::jpegRowsOf(wider, coefficients, QSize(416, 600), { { 0, 16 } })) << "another file's arrays";
    const QByteArray full = JpegEncoder::encode(picture, { 0.45, true, ChromaSubsampling::full }, {});
    EXPECT_FALSE(ImageSource::jpegRowsOf(full, coefficients, size, { { 0, 16 } })) << "other sampling";
    // Of one size and sampling, the arrays alike: only the tables tell the files apart.
    const QByteArray finer = JpegEncoder::encode(textured(400, 600, false, 8), { 0.9, true, ChromaSubsampling::half }, {});
    EXPECT_FALSE(ImageSource::jpegRowsOf(finer, coefficients, size, { { 0, 16 } })) << "other tables";

    // An encode stopped in its last pass, after the rows were kept, keeps nothing either.
    int asked = 0;
    const std::function<bool()> lastAsk = [&] { return ++asked > picture.height + 40; };
    const SpareCores::StopWhen stopWhen(lastAsk);
    JpegCoefficients stopped;
    stopped.wanted = { { 0, 16 } };
    options.coefficients = &stopped;
    EXPECT_TRUE(JpegEncoder::encode(picture, options, {}).isEmpty());
    EXPECT_GT(asked, picture.height) << "stopped after the rows were in";
    EXPECT_TRUE(stopped.components.empty());
}
