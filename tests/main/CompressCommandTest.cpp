// `tessary compress` run as the built program, the way a user or a script runs it: without a
// display, with a home and configuration folder of its own that must stay untouched.

#include "main/BuiltProgram.h"
#include "support/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using BuiltProgram::Outcome;

class CompressCommandTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString in = dir.filePath("in");
    QString out = dir.filePath("out");
    QString config = dir.filePath("config");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(in));
        ASSERT_TRUE(QDir().mkpath(config));
    }

    Outcome tessary(const QStringList& arguments, const QString& workingFolder = {})
    {
        return BuiltProgram::run(QStringList{"compress"} + arguments, dir.filePath("home"), config,
                                 workingFolder.isEmpty() ? dir.path() : workingFolder);
    }

    QString input(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(QDir(in).filePath(name), bytes); }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QString lastLine(const QString& text) { return text.trimmed().section('\n', -1); }

    // Noise stored at a low quality: the web preset's higher quality can only make it larger.
    static QByteArray noisyLowQualityJpeg()
    {
        QImage noise(96, 64, QImage::Format_RGBX8888);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xFF000000u);
        return PictureFixtures::jpeg(noise, 10);
    }
};

TEST_F(CompressCommandTest, CompressesKeepsAndReportsWithoutTouchingOriginalsOrSettings)
{
    const QByteArray photo = PictureFixtures::png(PictureFixtures::quadrants(120, 80));
    const QByteArray kept = noisyLowQualityJpeg();
    const QString a = input("a.png", photo);
    const QString b = input("b.png", PictureFixtures::png(PictureFixtures::quadrants(80, 120, true)));
    const QString k = input("k.jpg", kept);
    const QString text = input("notes.txt", "not a picture\n");
    // A result whose name is taken gets the next free " (N)" name; the taken file stays as it was.
    ASSERT_TRUE(QDir().mkpath(out));
    PictureFixtures::write(QDir(out).filePath("b-web.jpg"), "already here");

    const Outcome run = tessary({"--preset", "web", "--output-dir", out, a, b, k, text});

    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("Compressed 2 \u00B7 1 left as they were \u00B7 1 couldn\u2019t be read."));
    EXPECT_TRUE(run.err.contains("notes.txt: couldn\u2019t be read")) << run.err.toStdString();
    EXPECT_EQ(entries(out), (QStringList{"a-web.jpg", "b-web (2).jpg", "b-web.jpg", "k.jpg"}));
    EXPECT_TRUE(read(QDir(out).filePath("a-web.jpg")).startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(read(QDir(out).filePath("b-web (2).jpg")).startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(read(QDir(out).filePath("b-web.jpg")), "already here");
    EXPECT_EQ(read(QDir(out).filePath("k.jpg")), kept);
    EXPECT_EQ(read(a), photo);
    EXPECT_EQ(read(k), kept);
    EXPECT_EQ(entries(in), (QStringList{"a.png", "b.png", "k.jpg", "notes.txt"}));
    EXPECT_TRUE(entries(config).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("home")));
}

TEST_F(CompressCommandTest, WritesIntoTheCurrentFolderWithoutCopyingAKeptOriginalBesideItself)
{
    const QByteArray kept = noisyLowQualityJpeg();
    input("k.jpg", kept);
    input("p.png", PictureFixtures::png(PictureFixtures::quadrants(64, 64)));
    input("p-web.jpg", "a file whose name the result would take");

    const Outcome run = tessary({"-p", "web", "k.jpg", "p.png"}, in);

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("Compressed 1 \u00B7 1 left as they were."));
    EXPECT_TRUE(run.out.contains("k.jpg: left as it was")) << run.out.toStdString();
    EXPECT_EQ(entries(in), (QStringList{"k.jpg", "p-web (2).jpg", "p-web.jpg", "p.png"}));
    EXPECT_EQ(read(QDir(in).filePath("p-web.jpg")), "a file whose name the result would take");
    EXPECT_EQ(read(QDir(in).filePath("k.jpg")), kept);
}

TEST_F(CompressCommandTest, NothingReadableEndsWithStatus3AndNeverHangs)
{
    const QString fifo = QDir(in).filePath("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(in).mkdir("folder.png"));
    const QString text = input("notes.txt", "not a picture\n");
    const QByteArray jpeg = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    const QString cut = input("cut.jpg", jpeg.left(jpeg.size() / 2));

    const Outcome run = tessary({"--preset", "email", "-o", out, fifo, QDir(in).filePath("folder.png"), text, cut,
                                 QDir(in).filePath("missing.png")});

    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("5 couldn\u2019t be read."));
    for (const char* name : {"pipe.jpg", "folder.png", "notes.txt", "cut.jpg", "missing.png"})
        EXPECT_TRUE(run.err.contains(QString(name) + QString::fromUtf8(": couldn\u2019t be read"))) << name;
    EXPECT_TRUE(entries(out).isEmpty());
}

TEST_F(CompressCommandTest, OutputNamesStayInsideTheOutputFolder)
{
    const QByteArray png = PictureFixtures::png(PictureFixtures::quadrants(32, 32));
    const QString hidden = input(".hidden.png", png);
    const QString dashed = input("-dash.png", png);
    ASSERT_TRUE(QDir(in).mkpath("deep/er"));
    const QString roundabout = QDir(in).filePath("deep/er/../../.hidden.png");

    const Outcome run = tessary({"--preset", "retina", "-o", out, "--", hidden, dashed, roundabout});

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(entries(out), (QStringList{"-dash@2x.jpg", "hidden@2x (2).jpg", "hidden@2x.jpg"}));
    EXPECT_EQ(entries(dir.path()), (QStringList{"config", "in", "out"}));
}

TEST_F(CompressCommandTest, UsageErrorsAndUnknownPresetsEndWithStatus2BeforeAnyWork)
{
    const QString picture = input("a.png", PictureFixtures::png(PictureFixtures::quadrants(32, 32)));
    struct Case
    {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no preset given"},
        {{picture}, "no preset given"},
        {{"--preset"}, "option --preset needs a value"},
        {{"--preset=", picture}, "option --preset needs a value"},
        {{"--preset", "web"}, "no FILE given"},
        {{"--preset", "web", "--fast", picture}, "unknown option --fast"},
        {{"--preset", "WEB", "-o", out, picture}, "No preset called WEB."},
        {{"--preset", "ig square", "-o", out, picture}, "No preset called ig square."},
    };
    for (const Case& c : cases) {
        const Outcome run = tessary(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("--help") || run.err.contains("--list-presets")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(CompressCommandTest, HelpAndPresetListGoToStandardOutput)
{
    const Outcome help = tessary({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* part : {"Usage: tessary compress --preset ID", "--output-dir DIR", "--list-presets", "Exit status:",
                             "  0  every FILE", "  3  nothing was done"})
        EXPECT_TRUE(help.out.contains(part)) << part;
    EXPECT_EQ(tessary({"-h", "--preset", "nope"}).out, help.out);

    const Outcome list = tessary({"--list-presets"});
    EXPECT_EQ(list.status, 0);
    const QStringList lines = list.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines.first().simplified(), "web Web \u00B7 JPEG 75, max 2560 px");
    EXPECT_EQ(lines[6].simplified(), "story Story / Reel \u00B7 1080 \u00D7 1920");
    EXPECT_EQ(lines[8].simplified(), "email Email under 1 MB");
}

}
