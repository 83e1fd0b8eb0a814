// `tessary compress` over many files at once, run as the built program: several files run
// together, yet the files and lines come out as one file at a time gives them, and bad files
// among good ones stop nothing.

#include "support/PictureFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the compress command as a child process on pictures made in memory and checks its exit
// status, its two output streams and the files it leaves. The free functions build the picture
// bytes, and the fixture writes them to a temporary folder, starts the program and hands back an
// Outcome. One test takes single-file runs as the expected result for a batch, so it needs no
// stored reference output. The other mixes bad inputs with good ones and checks by position that
// lines keep input order.
struct Outcome
{
    // Stays -1 when a run does not finish, which matches neither status the tests expect (0 and
    // 1).
    int status = -1;
    QString out;
    QString err;
};

// The CRC-32 that PNG chunks carry, worked bit by bit: 0u - (crc & 1u) is all ones when the low
// bit is set and zero otherwise, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG whose header claims width x height: far beyond what the decoder agrees to allocate.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png = PictureFixtures::png(PictureFixtures::quadrants(16, 16));
    // Writes big-endian, as PNG stores its integers: 200000 (0x00030D40) becomes the bytes 00 03
    // 0D 40.
    auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(value >> (24 - 8 * i));
    };
    put(16, width); // IHDR's data starts after the signature (8), length (4) and type (4)
    put(20, height);
    // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12, and is
    // stored right after them at 29. It has to come after both sizes are in place, or the header
    // would fail as corrupt before its size mattered.
    put(29, crc32(png.mid(12, 17)));
    return png;
}

// Gradients in red and green with random blue from 96 to 159. The same seed gives the same pixels,
// so a run can be repeated.
QImage noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, int(random.bounded(64u)) + 96));
    return image;
}

class CompressBatchCommandTest : public ::testing::Test {
protected:
    // Must stay declared before `in`, whose initializer uses it.
    QTemporaryDir dir;
    QString in = dir.filePath("in");

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(in)); }

    // The home and configuration folders point into the temporary folder, so the settings of
    // whoever runs the tests have no influence.
    Outcome tessary(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", dir.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(TESSARY_BINARY, QStringList{"compress"} + arguments);
        // Also false when the program could not be started. ADD_FAILURE is used because ASSERT
        // macros cannot return from a function that yields a value.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tessary compress did not finish";
            return {};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString input(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(QDir(in).filePath(name), bytes); }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CompressBatchCommandTest, ABatchGivesTheFilesAndLinesOfOneFileAtATime)
{
    QStringList files;
    // Odd numbers give PNGs, even ones JPEGs: i = 1 is 580 x 320, i = 4 is 280 x 380.
    for (int i = 0; i < 5; ++i) {
        // Sizes that differ a lot, so that later files finish before earlier ones.
        const QImage picture = noise(i % 2 ? 640 - 60 * i : 120 + 40 * i, 300 + 20 * i, quint32(i));
        files.append(i % 2 ? input(QStringLiteral("w%1.png").arg(i), PictureFixtures::png(picture))
                           : input(QStringLiteral("p%1.jpg").arg(i), PictureFixtures::jpeg(picture, 92)));
    }
    // The same base name twice: the second result takes the next free name, in input order.
    files.append(input("p0.png", PictureFixtures::png(noise(90, 60, 99))));

    const QString together = dir.filePath("together");
    const Outcome batch = tessary(QStringList{"--preset", "web", "--output-dir", together} + files);
    ASSERT_EQ(batch.status, 0) << batch.err.toStdString();

    const QString alone = dir.filePath("alone");
    QString lines;
    // The runs share one output folder, so p0.png finds the name from p0.jpg taken, just as it
    // does within the batch.
    for (const QString& file : files) {
        const Outcome one = tessary({"--preset", "web", "--output-dir", alone, file});
        ASSERT_EQ(one.status, 0) << one.err.toStdString();
        // "line\nCompressed 1.\n" splits into the line, the summary and an empty last part; ending
        // at -3 keeps only the line.
        lines += one.out.section('\n', 0, -3) + '\n'; // without its summary line
    }
    // The lines name the output path, so the folder must be swapped before the texts can be equal.
    lines.replace(alone, together);
    EXPECT_EQ(batch.out, lines + QString::fromUtf8("Compressed 6.\n"));

    const QStringList names = QDir(together).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, QDir(alone).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(names.size(), 6);
    for (const QString& name : names)
        EXPECT_EQ(read(QDir(together).filePath(name)), read(QDir(alone).filePath(name))) << name.toStdString();
}

TEST_F(CompressBatchCommandTest, UnreadableHugeAndCutFilesAmongGoodOnesStopNothing)
{
    const QByteArray jpeg = PictureFixtures::jpeg(noise(200, 150, 1), 92);
    // The good files sit at 0, 3 and 5 and the bad ones at 1, 2 and 4; the checks below rely on
    // these positions.
    const QStringList files{
        input("good1.jpg", jpeg),
        input("garbage.jpg", "no picture in here"),
        input("huge.png", pngDeclaring(200000, 200000)),
        input("good2.png", PictureFixtures::png(noise(160, 120, 2))),
        input("cut.jpg", jpeg.left(jpeg.size() / 2)),
        input("good3.jpg", PictureFixtures::jpeg(noise(120, 200, 3), 92)),
    };
    const QString out = dir.filePath("out");
    const Outcome run = tessary(QStringList{"--preset", "web", "--output-dir", out} + files);

    EXPECT_EQ(run.status, 1);
    const QStringList lines = run.out.trimmed().split('\n');
    // Fatal, because the lines are indexed next: three results and the summary.
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(files[0] + QString::fromUtf8(" \u2192 ")));
    EXPECT_TRUE(lines[1].startsWith(files[3] + QString::fromUtf8(" \u2192 ")));
    EXPECT_TRUE(lines[2].startsWith(files[5] + QString::fromUtf8(" \u2192 ")));
    EXPECT_EQ(lines[3], QString::fromUtf8("Compressed 3 \u00B7 3 couldn\u2019t be read."));
    const QStringList problems = run.err.trimmed().split('\n');
    ASSERT_EQ(problems.size(), 3) << run.err.toStdString();
    EXPECT_TRUE(problems[0].contains(files[1]));
    EXPECT_TRUE(problems[1].contains(files[2]));
    EXPECT_TRUE(problems[2].contains(files[4]));
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3);
}

} // namespace
