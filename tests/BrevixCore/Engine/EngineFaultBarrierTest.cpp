// A picture whose work throws (an allocation that fails inside a decoder, inside an encoder's
// write path, some of them C library callbacks, or inside a geometry step) fails alone, with a reason the user can
// read; the rest of the batch finishes, nothing stays staged for it, and the engine admits and
// runs the next picture as before. A failure on jpegli's road alone keeps the platform file.
#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/Process/FaultPoints.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <new>

namespace {

// The named place fails once, the first time any picture passes it.
std::atomic<const char*> armedSite{nullptr};
std::atomic<int> failures{0};

void failOnceAtArmedSite(const char* site)
{
    const char* armed = armedSite.load();
    if (!armed || std::strcmp(site, armed) != 0)
        return;
    if (armedSite.compare_exchange_strong(armed, nullptr)) {
        ++failures;
        throw std::bad_alloc();
    }
}

struct FaultCase {
    const char* site;
    OutputFormat format;
    int maxLongEdge = 0;
    // jpegli's file only ever stands in for a platform file that is made already: a failure on
    // its road leaves that file, and the picture does not fail.
    bool pictureFails = true;
    // Large enough that its resize and sharpen run in several bands at once.
    bool large = false;
};

class EngineFaultBarrierTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        failures = 0;
        FaultPoints::setHandler(failOnceAtArmedSite);
        // The one failure must land on the road whose file is kept. A JPEG encoded while it is
        // decoded may start on a chroma guess that the decode then overrules, and a failure taken
        // there ends only the guess (PictureJobTest covers that road's failures).
        Codec::allowEncodingAsDecoded(false);
    }
    void TearDown() override
    {
        Codec::allowEncodingAsDecoded(true);
        armedSite = nullptr;
        FaultPoints::setHandler(nullptr);
    }

    QTemporaryDir dir;

    QString picture(const QString& name, bool large = false)
    {
        // Few colours, so that the PNG palette step runs too.
        const QImage image = large ? PictureFixtures::quadrants(640, 480) : PictureFixtures::quadrants(64, 48);
        return PictureFixtures::write(dir.filePath(name), PictureFixtures::jpeg(image, 95));
    }
};

TEST_P(EngineFaultBarrierTest, AFailureInsideOnePicturesWorkFailsOnlyThatPicture)
{
    const FaultCase c = GetParam();
    CompressionSettings settings;
    settings.format = c.format;
    settings.maxLongEdge = c.maxLongEdge;
    settings.sharpenAfterResize = true;
    settings.reducePNGColours = true;
    const QString stagingParent = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(stagingParent);
    CompressionEngine::Options options;
    options.stagingParent = stagingParent;
    options.poolSize = 2;
    CompressionEngine engine(settings, options);

    armedSite = c.site;
    resultOf(engine.add({picture(QStringLiteral("a.jpg"), c.large), picture(QStringLiteral("b.jpg"), c.large)}));
    ASSERT_TRUE(finishes(engine.waitUntilIdle(), 60000));
    ASSERT_EQ(failures.load(), 1) << "the place was never reached: " << c.site;

    // The engine took the failure in its stride: the next picture is admitted and made.
    resultOf(engine.add({picture(QStringLiteral("c.jpg"))}));
    ASSERT_TRUE(finishes(engine.waitUntilIdle(), 60000));
    const BatchSnapshot last = resultOf(engine.snapshot());
    ASSERT_EQ(last.items.size(), 3);
    int failed = 0;
    QStringList staged;
    for (const BatchItem& item : last.items) {
        if (item.status.kind == ItemStatus::Kind::failed) {
            ++failed;
            EXPECT_EQ(item.status.reason, CodecError::outOfMemory().description());
            continue;
        }
        ASSERT_EQ(item.status, ItemStatus::ready()) << item.status.reason.toStdString();
        staged.append(QFileInfo(*item.stagedURL).fileName());
    }
    EXPECT_EQ(failed, c.pictureFails ? 1 : 0);
    staged.sort();
    QStringList inStaging = QDir(engine.stagingDir()).entryList(QDir::Files);
    inStaging.sort();
    EXPECT_EQ(inStaging, staged) << "nothing of the failed picture stays staged";
    EXPECT_FALSE(last.isProcessing);
}

INSTANTIATE_TEST_SUITE_P(
    EachWritePathAndGeometryStep, EngineFaultBarrierTest,
    ::testing::Values(FaultCase{"png.write", OutputFormat::png}, FaultCase{"png.palette", OutputFormat::png},
                      FaultCase{"heic.write", OutputFormat::heic}, FaultCase{"jpeg.write", OutputFormat::jpeg},
                      FaultCase{"jpegli.write", OutputFormat::jpeg, 0, false}, FaultCase{"webp.write", OutputFormat::webp},
                      FaultCase{"avif.write", OutputFormat::avif}, FaultCase{"jxl.write", OutputFormat::jxl},
                      FaultCase{"resample", OutputFormat::jpeg, 37}, FaultCase{"sharpen", OutputFormat::webp, 37},
                      FaultCase{"resample.band", OutputFormat::jpeg, 300, true, true},
                      FaultCase{"sharpen.band", OutputFormat::webp, 300, true, true},
                      FaultCase{"picture.allocate", OutputFormat::png}), // the decoder's picture
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        std::string name = info.param.site;
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

TEST(EngineFaultBarrier, AHeadroomCheckThatThrowsHasNoAnswerAndTheEngineGoesOn)
{
    QTemporaryDir dir;
    const QString stagingParent = dir.filePath(QStringLiteral("work"));
    QDir().mkpath(stagingParent);
    std::atomic<int> asked{0};
    CompressionEngine::Options options;
    options.stagingParent = stagingParent;
    options.encoder = [](const QString&, const CompressionSettings&, const CropChoice&, const Orientation&,
                         const std::optional<Watermark::BatchPlace>&, double) -> CodecOutcome<EncodedPicture> {
        return EncodedPicture{QByteArray(3, 'x'), 1, 1};
    };
    options.services.headroom = [&asked](const QString&, const CompressionSettings&) -> std::optional<Diagnosis> {
        ++asked;
        throw std::bad_alloc();
    };
    CompressionEngine engine(CompressionSettings(), options);
    finishes(engine.setMeasuresHeadroom(true));
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        files.append(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
        PictureFixtures::write(files.last(), QByteArray(100, 'j'));
    }
    resultOf(engine.add(files));
    waitFor([&asked] { return asked.load() >= 2; });
    EXPECT_EQ(asked.load(), 2) << "after the first check threw, the next one still ran";
    for (const BatchItem& item : resultOf(engine.snapshot()).items) {
        EXPECT_EQ(item.status, ItemStatus::ready());
        EXPECT_FALSE(item.diagnosis && item.diagnosis->remedy);
    }
}

} // namespace
