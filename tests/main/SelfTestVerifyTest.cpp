// The self test's verification driven with fabricated runs: each fault it exists to catch is
// staged on disk and in a batch snapshot, and its report is read back.

#include "main/SelfTest.h"
#include "main/SelfTestVerify.h"

#include "support/PictureFixtures.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SelfTestVerifyTest : public ::testing::Test
{
public: // the staging steps are handed to the cases of a table
    QTemporaryDir dir;
    SelfTest::Run run;

    void SetUp() override { run.outcome.written = 1; } // "nothing was written" is its own finding

    QString path(const QString& name) const { return dir.filePath(name); }

    // A copy in the work folder, measured as the run measures it before compressing.
    QString copy(const QString& name, const QByteArray& bytes)
    {
        const QString file = PictureFixtures::write(path(name), bytes);
        run.copies.append(file);
        run.digests.insert(name, SelfTest::sha256(bytes));
        run.sizes.insert(name, bytes.size());
        return file;
    }

    BatchItem& item(const QString& name, ItemStatus status)
    {
        BatchItem item;
        item.id = int(run.snapshot.items.size()) + 1;
        item.sourceURL = path(name);
        item.fileName = name;
        item.originalBytes = run.sizes.value(name);
        item.status = status;
        run.snapshot.items.append(item);
        return run.snapshot.items.last();
    }

    // A saved item with one output in `format` at `output` (not written here).
    BatchItem& saved(const QString& name, const QString& output, OutputFormat format = OutputFormat::jpeg)
    {
        BatchItem& it = item(name, ItemStatus::saved());
        it.outputURL = path(output);
        ItemOutput out;
        out.format = format;
        out.outputURL = path(output);
        it.outputs.append(out);
        return it;
    }

    QString report(int expectedStatus)
    {
        QString text;
        QTextStream out(&text);
        EXPECT_EQ(SelfTest::verify(run, out), expectedStatus) << text.toStdString();
        out.flush();
        return text;
    }

    static QByteArray photo(int quality) { return PictureFixtures::jpeg(PictureFixtures::quadrants(96, 64), quality); }
    // Larger than any photo() of its size.
    static QByteArray noise(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        QRandomGenerator random(11);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, random.generate() | 0xFF000000u);
        return PictureFixtures::jpeg(image, 100);
    }
};

TEST_F(SelfTestVerifyTest, ACleanRunPassesAndCountsWhatItSaw)
{
    copy("a.jpg", photo(98));
    copy("b.jpg", photo(60));
    PictureFixtures::write(path("a-web.jpg"), photo(40));
    saved("a.jpg", "a-web.jpg");
    saved("b.jpg", "b.jpg"); // given way to its original
    item("c.tiff", ItemStatus::failed("This file is not a decodable image."));

    const QString text = report(0);
    EXPECT_TRUE(text.contains("  failed  c.tiff: This file is not a decodable image.\n")) << text.toStdString();
    // The summary names every picture that failed, not only the lines printed as they were met.
    EXPECT_TRUE(text.contains("\n  failed files        1  (c.tiff)\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n  smaller             1\n  kept as-is          1\n  grew as asked       0\n"
                              "  originals intact    2/2\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("PASS. Every original intact, every output a real image, nothing overwritten.\n"));
}

// Each finding alone: one problem, so the head is singular.
TEST_F(SelfTestVerifyTest, EachFindingHasItsOwnText)
{
    struct Case
    {
        const char* finding;
        std::function<void(SelfTestVerifyTest&)> stage;
    };
    const Case cases[] = {
        {"q.jpg is still queued after drain", [](SelfTestVerifyTest& t) { t.item("q.jpg", ItemStatus::queued()); }},
        {"p.jpg is still processing after drain", [](SelfTestVerifyTest& t) { t.item("p.jpg", ItemStatus::processing()); }},
        {"r.jpg never saved", [](SelfTestVerifyTest& t) { t.item("r.jpg", ItemStatus::ready()); }},
        {"c.jpg was cancelled", [](SelfTestVerifyTest& t) { t.item("c.jpg", ItemStatus::cancelled()); }},
        // Read, but not compressed: the engine's own failure, unlike a file it could not read.
        {"e.png couldn\u2019t be compressed: Encoding the compressed image failed.",
         [](SelfTestVerifyTest& t) {
             t.item("e.png", ItemStatus::failedInEncoding("Encoding the compressed image failed."));
             t.saved("k.jpg", "k.jpg"); // not every picture failed
         }},
        {"n.jpg says saved with no file", [](SelfTestVerifyTest& t) { t.item("n.jpg", ItemStatus::saved()); }},
        {"m.jpg \u2192 m-web.jpg is not on disk", [](SelfTestVerifyTest& t) { t.saved("m.jpg", "m-web.jpg"); }},
        {"j.jpg \u2192 j-web.jpg is not a decodable image",
         [](SelfTestVerifyTest& t) {
             PictureFixtures::write(t.path("j-web.jpg"), "junk");
             t.saved("j.jpg", "j-web.jpg");
         }},
        {"g.jpg got BIGGER: ", [](SelfTestVerifyTest& t) {
             t.copy("g.jpg", photo(30));
             PictureFixtures::write(t.path("g-web.jpg"), noise(96, 64));
             t.saved("g.jpg", "g-web.jpg");
         }},
    };
    for (const Case& c : cases) {
        run = SelfTest::Run();
        run.outcome.written = 1;
        c.stage(*this);
        const QString text = report(1);
        EXPECT_TRUE(text.contains(QStringLiteral("FAIL: 1 problem:\n  \u00B7 ") + QString::fromUtf8(c.finding)))
            << c.finding << "\n" << text.toStdString();
    }
    EXPECT_TRUE(report(1).contains(", and the engine must never do this\n"));
}

TEST_F(SelfTestVerifyTest, ChangedOriginalsCollisionsAndOverwrittenInputs)
{
    copy("a.jpg", photo(98));
    const QString b = copy("b.jpg", photo(90));
    PictureFixtures::write(b, photo(20)); // the run changed an original
    PictureFixtures::write(path("out.jpg"), photo(10));
    saved("a.jpg", "out.jpg");
    saved("b.jpg", "out.jpg");
    copy("c.png", PictureFixtures::png(PictureFixtures::quadrants(96, 64)));
    saved("c.png", "a.jpg"); // written over another picture's original

    const QString text = report(1);
    EXPECT_TRUE(text.contains(QString::fromUtf8("FAIL: 4 problems:\n"
                                                "  \u00B7 ORIGINAL CHANGED: b.jpg\n"
                                                "  \u00B7 only 2 of 3 originals are byte-identical\n"
                                                "  \u00B7 TWO OUTPUTS COLLIDED at out.jpg\n"
                                                "  \u00B7 OUTPUT OVERWROTE AN INPUT: a.jpg\n")))
        << text.toStdString();
}

TEST_F(SelfTestVerifyTest, OnlyTheFirstFortyProblemsAreListed)
{
    for (int i = 0; i < 41; ++i)
        item(QStringLiteral("r%1.jpg").arg(i, 2, 10, QLatin1Char('0')), ItemStatus::ready());
    const QString text = report(1);
    EXPECT_TRUE(text.contains("FAIL: 41 problems:\n")) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("  \u00B7 ")), 40);
    EXPECT_TRUE(text.contains("r39.jpg never saved"));
    EXPECT_FALSE(text.contains("r40.jpg"));
}

// Growth is excused only by a change the output shows; a format change writes what was asked.
TEST_F(SelfTestVerifyTest, AGrownOutputIsExcusedOnlyByAChangeItShows)
{
    PictureFixtures::Metadata located;
    located.latitude = 48.85;
    located.longitude = 2.35;
    PictureFixtures::Metadata xmpOnly;
    xmpOnly.xmpCreator = QStringLiteral("Ann"); // kept by the default settings: nothing is dropped
    const QByteArray bigger = noise(96, 64);
    const QByteArray gps = PictureFixtures::withMetadata(photo(30), located);
    const QByteArray xmp = PictureFixtures::withMetadata(photo(30), xmpOnly);
    ASSERT_LT(gps.size(), bigger.size());
    ASSERT_LT(xmp.size(), bigger.size());
    copy("gps.jpg", gps);
    copy("xmp.jpg", xmp);
    copy("flat.png", PictureFixtures::png(PictureFixtures::quadrants(96, 64)));
    PictureFixtures::write(path("gps-web.jpg"), bigger);
    PictureFixtures::write(path("xmp-web.jpg"), bigger);
    PictureFixtures::write(path("flat-web.jpg"), bigger);
    saved("gps.jpg", "gps-web.jpg");
    saved("xmp.jpg", "xmp-web.jpg");
    saved("flat.png", "flat-web.jpg");
    copy("big.jpg", photo(5));
    PictureFixtures::write(path("big-web.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(960, 640), 100));
    saved("big.jpg", "big-web.jpg");

    const QString text = report(1);
    EXPECT_TRUE(text.contains("  bigger  gps.jpg: ")) << text.toStdString();
    EXPECT_TRUE(text.contains(", changed as asked (location details dropped)\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(", changed as asked (new pixel dimensions)\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(", written as JPEG as asked\n")) << text.toStdString();
    // The summary counts what grew for a reason, by reason in the order met; the rest is a problem.
    EXPECT_TRUE(text.contains("\n  grew as asked       3  (1 location details dropped, 1 written as JPEG, "
                              "1 new pixel dimensions)\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("FAIL: 1 problem:\n  \u00B7 xmp.jpg got BIGGER: "))) << text.toStdString();
}

}
