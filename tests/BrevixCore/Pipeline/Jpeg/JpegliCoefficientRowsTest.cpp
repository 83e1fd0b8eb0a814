// jpegli's encode keeps the coefficients of some block rows as it codes them, and the look check
// decodes jpegli's file's rows from them instead of from its progressive scans: the file must be
// the one written without keeping them, and the rows must be exactly the file's own.
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"

#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/Threads/SpareCores.h"
#include "support/JpegRowFixtures.h"
#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace JpegliRowsTest {

using JpegRowFixtures::expectSameRows;
using JpegRowFixtures::textured;

struct Shape
{
    const char* name;
    int width, height;
    ChromaSubsampling chroma;
    bool grey = false;
    bool spliced = false; // scored as the road scores it: under the platform file's header
};

const Shape shapes[] = {
    { "4:2:0, odd sides", 1203, 805, ChromaSubsampling::half },
    { "4:4:4", 333, 211, ChromaSubsampling::full },
    { "4:2:2, narrow", 90, 301, ChromaSubsampling::horizontal },
    { "grey", 257, 129, ChromaSubsampling::half, true },
    { "4:2:0 spliced with a profile", 641, 483, ChromaSubsampling::half, false, true },
    { "smaller than a patch", 17, 23, ChromaSubsampling::half },
};

// The tests share the namespace: a unity build puts this file beside the platform encoder's own.

TEST(JpegliCoefficientRows, KeepingThemLeavesTheFileAndGivesItsRowsUnderTheWantedBands)
{
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Picture picture = textured(shape.width, shape.height, shape.grey, quint32(shape.width));
        if (shape.spliced)
            picture.iccProfile = PictureFixtures::displayP3Profile();
        const std::optional<QByteArray> body = JpegliCodec::encode(picture, true, shape.chroma, 0.45);
        ASSERT_TRUE(body);
        std::optional<QByteArray> file = body;
        if (shape.spliced) {
            file = JpegliCodec::splice(JpegEncoder::encode(picture, { 0.45, true, shape.chroma }, {}), *body);
            ASSERT_TRUE(file);
        }

        // The look check's bands, and bands that start and end inside block rows, at the edges too.
        const JpegliCodec::LookCheck check(picture);
        const int h = shape.height;
        const QList<QList<RowRange>> asked{
            check.bands(),
            { { 0, 1 } },
            { { 3, 5 }, { h / 2 - 1, 9 }, { h - 2, 2 } },
            { { h - 1, 1 } },
        };
        const std::optional<ImageSource> source = ImageSource::fromData(*file);
        ASSERT_TRUE(source);
        for (const QList<RowRange>& wanted : asked) {
            if (wanted.isEmpty())
                continue;
            JpegCoefficients coefficients;
            coefficients.wanted = wanted;
            EXPECT_EQ(JpegliCodec::encode(picture, true, shape.chroma, 0.45, {}, &coefficients), body) << "the file is the same";
            ASSERT_FALSE(coefficients.components.empty());

            const std::optional<QList<Picture>> fromFile = source->decodeRows(wanted);
            const std::optional<QList<Picture>> kept =
                ImageSource::jpegRowsOf(*file, coefficients, QSize(shape.width, shape.height), wanted);
            ASSERT_TRUE(fromFile && kept) << "first band at " << wanted.first().first;
            expectSameRows(*kept, *fromFile);
        }
    }
}

TEST(JpegliCoefficientRows, ASixteenBitPictureIsServedTheSameAsItsFile)
{
    const Picture picture = NoisyPictures::noise(203, 150, Picture::Depth::sixteen, NoisyPictures::Alpha::opaque, 3);
    JpegCoefficients coefficients;
    coefficients.wanted = { { 40, 30 } };
    const std::optional<QByteArray> file = JpegliCodec::encode(picture, true, ChromaSubsampling::half, 0.45, {}, &coefficients);
    ASSERT_TRUE(file);
    EXPECT_EQ(file, JpegliCodec::encode(picture, true, ChromaSubsampling::half, 0.45));
    const std::optional<QList<Picture>> fromFile = ImageSource::fromData(*file)->decodeRows(coefficients.wanted);
    const std::optional<QList<Picture>> kept = ImageSource::jpegRowsOf(*file, coefficients, QSize(203, 150), coefficients.wanted);
    ASSERT_TRUE(fromFile && kept);
    expectSameRows(*kept, *fromFile);
}

TEST(JpegliCoefficientRows, AnotherFileOfTheSameShapeIsNotServedThem)
{
    JpegCoefficients coefficients;
    coefficients.wanted = { { 0, 16 } };
    ASSERT_TRUE(JpegliCodec::encode(textured(400, 600, false, 7), true, ChromaSubsampling::half, 0.45, {}, &coefficients));
    ASSERT_FALSE(coefficients.components.empty());
    // The same size and sampling, so the same arrays: only the tables tell the files apart.
    const std::optional<QByteArray> finer = JpegliCodec::encode(textured(400, 600, false, 8), true, ChromaSubsampling::half, 0.9);
    ASSERT_TRUE(finer);
    EXPECT_FALSE(ImageSource::jpegRowsOf(*finer, coefficients, QSize(400, 600), { { 0, 16 } }));
}

TEST(JpegliCoefficientRows, NoneAreKeptWithoutAWholePictureOrAFile)
{
    const Picture picture = textured(400, 600, false, 7);
    // A sequential file is coded as its rows come: there are no whole arrays to keep from.
    JpegCoefficients sequential;
    sequential.wanted = { { 0, 16 } };
    const std::optional<QByteArray> file = JpegliCodec::encode(picture, false, ChromaSubsampling::half, 0.45, {}, &sequential);
    ASSERT_TRUE(file);
    EXPECT_EQ(file, JpegliCodec::encode(picture, false, ChromaSubsampling::half, 0.45));
    EXPECT_TRUE(sequential.components.empty());

    // Nothing wanted, nothing kept.
    JpegCoefficients none;
    EXPECT_TRUE(JpegliCodec::encode(picture, true, ChromaSubsampling::half, 0.45, {}, &none));
    EXPECT_TRUE(none.components.empty());

    // An encode stopped while it writes its scans, after the rows were kept, keeps nothing.
    int asks = 0;
    const std::function<bool()> inTheScans = [&] { return ++asks > picture.height + 1; };
    JpegCoefficients stopped;
    stopped.wanted = { { 0, 16 } };
    {
        const SpareCores::StopWhen stopWhen(inTheScans);
        EXPECT_THROW(JpegliCodec::encode(picture, true, ChromaSubsampling::half, 0.45, {}, &stopped), SpareCores::Stopped);
    }
    EXPECT_GT(asks, picture.height) << "stopped after every row was in";
    EXPECT_TRUE(stopped.components.empty());
}

} // namespace JpegliRowsTest
