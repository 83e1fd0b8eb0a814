// `tessary compress` run as the built program, the way a user or a script runs it: without a
// display, with a home and configuration folder of its own that must stay untouched.

#include "Platform/Files/WorkFolders.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/KillAtTemporary.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

class CompressCommandTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString in = dir.filePath("in");
    QString out = dir.filePath("out");
    QString config = dir.filePath("config");
    QString state = dir.filePath("state");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(in));
        ASSERT_TRUE(QDir().mkpath(config));
    }

    Outcome tessary(const QStringList& arguments, const QString& workingFolder = {},
                    const QMap<QString, QString>& extraEnvironment = {})
    {
        return run(TESSARY_BINARY, QStringList{"compress"} + arguments, workingFolder, extraEnvironment);
    }

    // Through the shell, for arguments that are bytes rather than text (QProcess passes only
    // text): the script runs in the test's folder with the program as $0.
    Outcome tessaryInShell(const QString& script)
    {
        return run("/bin/sh", {"-c", script, TESSARY_BINARY});
    }

    // A file under a name given as bytes.
    static void writeRaw(const QByteArray& path, const QByteArray& bytes)
    {
        QFile file;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        ASSERT_TRUE(file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A folder's names as the kernel has them.
    static QList<QByteArray> rawEntries(const QByteArray& folder)
    {
        QList<QByteArray> names;
        if (DIR* listed = ::opendir(folder.constData())) {
            while (const dirent* entry = ::readdir(listed))
                if (entry->d_name[0] != '.')
                    names.append(entry->d_name);
            ::closedir(listed);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    Outcome run(const QString& program, const QStringList& arguments, const QString& workingFolder = {},
                const QMap<QString, QString>& extraEnvironment = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(name);
        for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
            environment.insert(it.key(), it.value());
        environment.insert("HOME", dir.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", config);
        environment.insert("XDG_STATE_HOME", state);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder.isEmpty() ? dir.path() : workingFolder);
        process.start(program, arguments);
        // A generous bound: a hang (say, on a FIFO) fails the test instead of stopping the suite.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tessary compress did not finish";
            return {};
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString input(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(QDir(in).filePath(name), bytes); }
    QStringList slowThenQuick();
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

// The codec libraries of the rarer formats and the PDF renderer bring dozens of libraries with
// them: a run loads them only for a picture that needs them (the loader's own log says which it
// opened), and then the picture still comes out.
TEST_F(CompressCommandTest, LoadsTheRarerFormatsLibrariesOnlyForPicturesThatNeedThem)
{
    const QImage image = PictureFixtures::quadrants(64, 48);
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList loaded;
    } rows[] = {
        {"photo.jpg", PictureFixtures::jpeg(image), {}},
        {"photo.heic", PictureFixtures::heic(image), {"libheif.so.1"}},
        // libtiff reads WebP-compressed pages through libwebp.
        {"photo.tif", PictureFixtures::tiff(image), {"libtiff.so.6", "libwebp.so.7"}},
        {"photo.gif", PictureFixtures::gif(64, 48, 1), {"libgif.so.7"}},
        {"photo.webp", PictureFixtures::webp(image), {"libwebp.so.7", "libwebpdemux.so.2", "libwebpmux.so.3"}},
    };
    const QStringList rare{"libheif.so.1", "libavif.so.15", "libtiff.so.6", "libgif.so.7", "libwebp.so.7",
                           "libwebpdemux.so.2", "libwebpmux.so.3", "libpoppler", "tessary-pdfpages.so",
                           "tessary-window.so"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString target = dir.filePath(QStringLiteral("out-") + row.name);
        const Outcome outcome = tessary({"--preset", "web", "--output-dir", target, input(row.name, row.bytes)}, {},
                                        {{"LD_DEBUG", "files"}});
        EXPECT_EQ(outcome.status, 0) << outcome.err.right(2000).toStdString();
        EXPECT_EQ(entries(target).size(), 1);
        for (const QString& library : rare)
            EXPECT_EQ(outcome.err.contains(QStringLiteral("file=") + library), row.loaded.contains(library))
                << library.toStdString();
    }
}

// A codec library that cannot be loaded (here a damaged file the loader finds before the system's)
// fails only the pictures that need it: each source as a file that does not decode, an output in
// its format with the loader's reason; the others come out.
TEST_F(CompressCommandTest, AnUnloadableCodecLibraryFailsOnlyThePicturesThatNeedIt)
{
    const QString broken = dir.filePath("broken-libraries");
    ASSERT_TRUE(QDir().mkpath(broken));
    for (const char* library : {"libtiff.so.6", "libgif.so.7", "libheif.so.1", "libwebp.so.7"})
        writeRaw(QFile::encodeName(QDir(broken).filePath(library)), "not a library\n");
    const QImage image = PictureFixtures::quadrants(64, 48);
    const QStringList unloadable{input("photo.tif", PictureFixtures::tiff(image)),
                                 input("photo.gif", PictureFixtures::gif(64, 48, 1)),
                                 input("photo.heic", PictureFixtures::heic(image)),
                                 input("photo.webp", PictureFixtures::webp(image))};
    const QString png = input("photo.png", PictureFixtures::png(image));

    Outcome run = tessary(QStringList{"--preset", "web", "--output-dir", out} + unloadable + QStringList{png}, {},
                          {{"LD_LIBRARY_PATH", broken}});

    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("Compressed 1 \u00B7 4 couldn\u2019t be read."));
    for (const QString& file : unloadable)
        EXPECT_TRUE(run.err.contains(file + QString::fromUtf8(": couldn\u2019t be read. This file is not a decodable image.\n")))
            << file.toStdString() << "\n" << run.err.toStdString();
    EXPECT_EQ(entries(out), QStringList{"photo-web.jpg"});

    // The PNG is read; only its encoder is missing: it couldn't be compressed, counted apart.
    const QString webpOut = dir.filePath("out-webp");
    run = tessary({"--preset", "web-webp", "--output-dir", webpOut, png}, {}, {{"LD_LIBRARY_PATH", broken}});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("1 couldn\u2019t be compressed."));
    EXPECT_TRUE(run.err.contains(png + QString::fromUtf8(": couldn\u2019t be compressed: ")
                                 + QStringLiteral("A library this picture needs couldn't be loaded (") + broken
                                 + QStringLiteral("/libwebp.so.7: ")))
        << run.err.toStdString();
    EXPECT_TRUE(entries(webpOut).isEmpty());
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
    const QString empty = input("empty.png", "");
    // Sparse: over the size a source may have, without using the disk.
    const QString huge = input("huge.tif", "II*\0");
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), (qint64(1) << 30) + 1), 0);
    ASSERT_EQ(::symlink("nowhere.jpg", QFile::encodeName(QDir(in).filePath("dangling.jpg")).constData()), 0);
    ASSERT_EQ(::symlink("loop-b.jpg", QFile::encodeName(QDir(in).filePath("loop-a.jpg")).constData()), 0);
    ASSERT_EQ(::symlink("loop-a.jpg", QFile::encodeName(QDir(in).filePath("loop-b.jpg")).constData()), 0);
    const QString giant = input("giant.png", PictureFixtures::pngDeclaring(40000, 40000));
    const QByteArray rw2 = PictureFixtures::dngUnderHeader(64, 48, "IIU\0");
    const QString cutRaw = input("cut.rw2", rw2.left(rw2.size() / 2));
    // A fuzzed HEIC whose picture declares 0 x 0: no picture at all, not one too large.
    QByteArray heic = PictureFixtures::heic(PictureFixtures::quadrants(64, 48));
    for (qsizetype at = heic.indexOf("ispe"); at >= 0; at = heic.indexOf("ispe", at + 4))
        heic.replace(at + 8, 8, QByteArray(8, '\0'));
    const QString nothing = input("nothing.heic", heic);

    const Outcome run = tessary({"--preset", "email", "-o", out, fifo, QDir(in).filePath("folder.png"), text, cut,
                                 QDir(in).filePath("missing.png"), empty, huge, QDir(in).filePath("dangling.jpg"),
                                 QDir(in).filePath("loop-a.jpg"), giant, cutRaw, nothing});

    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("12 couldn\u2019t be read."));
    // Each failure line says why, in the words the application uses for the same trouble.
    const std::pair<const char*, const char*> reasons[] = {
        {"pipe.jpg", "It is not a regular file, so it was not opened."},
        {"folder.png", "It is a folder, not a picture."},
        {"notes.txt", "This file is not a decodable image."},
        {"cut.jpg", "This file is incomplete. Some of it is missing."},
        {"missing.png", "There is no such file."},
        {"empty.png", "The file is empty."},
        {"huge.tif", "The file is too large: pictures over 1.07 GB are not opened."},
        {"dangling.jpg", "It is a link to a file that is not there."},
        {"loop-a.jpg", "It is a link in a loop: following it leads back to itself, never to a file."},
        {"giant.png", "This picture is too large to open: 40000 \u00D7 40000 px."},
        {"cut.rw2", "This file is incomplete. Some of it is missing."},
        {"nothing.heic", "This file is not a decodable image."},
    };
    for (const auto& [name, reason] : reasons)
        EXPECT_TRUE(run.err.contains(QString(name) + QString::fromUtf8(": couldn\u2019t be read. ") + QString::fromUtf8(reason) + '\n'))
            << name << "\n" << run.err.toStdString();
    EXPECT_TRUE(entries(out).isEmpty());
}

// Pictures of a row or a few, or a few columns, and a long side past what HEIC's encoder takes in
// its smallest coding blocks: each comes out a HEIC of its own size.
TEST_F(CompressCommandTest, VeryThinPicturesBecomeHeicFilesOfTheirOwnSize)
{
    const QSize sizes[] = {{5000, 1}, {5000, 8}, {3, 5000}};
    QStringList files;
    for (const QSize size : sizes)
        files.append(input(QString::number(size.width()) + "x" + QString::number(size.height()) + ".png",
                           PictureFixtures::png(PictureFixtures::quadrants(size.width(), size.height()))));

    const Outcome run = tessary(QStringList{"--preset", "archive", "-o", out} + files);

    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("Compressed 3."));
    for (const QSize size : sizes) {
        const QString name = QString::number(size.width()) + "x" + QString::number(size.height()) + "-web.heic";
        const auto written = ImageSource::open(QDir(out).filePath(name));
        ASSERT_TRUE(written) << name.toStdString();
        EXPECT_EQ(QSize(written->pixelWidth(), written->pixelHeight()), size) << name.toStdString();
        EXPECT_TRUE(written->decode()) << name.toStdString();
    }
}

// A picture cut short in any format, at half its length or a few bytes short of its end, is
// named as incomplete and nothing is written for it, while the whole files beside it are compressed.
TEST_F(CompressCommandTest, CutFilesOfEveryFormatAreIncompleteAndNothingIsWrittenForThem)
{
    QStringList files;
    QStringList cut;
    for (const auto& [extension, whole] : PictureFixtures::everyInputFormat()) {
        files.append(input(QStringLiteral("whole.") + extension, whole));
        cut.append(input(QStringLiteral("half.") + extension, whole.left(whole.size() / 2)));
        cut.append(input(QStringLiteral("short.") + extension, whole.left(whole.size() - 3)));
    }

    const Outcome run = tessary(QStringList{"--preset", "web", "-o", out} + files + cut);

    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // The whole JPEG comes out no smaller at the preset's quality and is left as it was.
    EXPECT_EQ(lastLine(run.out), QString::fromUtf8("Compressed 9 \u00B7 1 left as they were \u00B7 20 couldn\u2019t be read."))
        << run.out.toStdString();
    for (const QString& file : cut)
        EXPECT_TRUE(run.err.contains(file + QString::fromUtf8(": couldn\u2019t be read. This file is incomplete. Some of it is missing.\n")))
            << file.toStdString() << "\n" << run.err.toStdString();
    for (const QString& name : entries(out))
        EXPECT_TRUE(name.startsWith("whole")) << name.toStdString();
}

// Linux names are bytes: a name that is not UTF-8 is read, written and printed byte-exactly, and
// a name holding control characters is printed quoted so that the terminal shows it safely.
TEST_F(CompressCommandTest, NamesThatAreNotUtf8AreCarriedByteForByte)
{
    const QByteArray photo = PictureFixtures::png(PictureFixtures::quadrants(64, 48));
    writeRaw(QFile::encodeName(in) + "/a\xFF\xFE.png", photo);
    writeRaw(QFile::encodeName(in) + "/b\nline\xFF.txt", "not a picture");

    const Outcome run = tessaryInShell("exec \"$0\" compress --preset web -o out in/*");

    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_EQ(rawEntries(QFile::encodeName(out)), QList<QByteArray>{"a\xFF\xFE-web.jpg"});
    EXPECT_TRUE(run.out.startsWith(QString::fromUtf8("$'in/a\\xff\\xfe.png' \u2192 $'out/a\\xff\\xfe-web.jpg' (")))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8("$'in/b\\nline\\xff.txt': couldn\u2019t be read. This file is not a decodable image.")))
        << run.err.toStdString();
    EXPECT_EQ(rawEntries(QFile::encodeName(in)), (QList<QByteArray>{"a\xFF\xFE.png", "b\nline\xFF.txt"}));
    WorkFolders::removeTree(dir.path()); // QTemporaryDir cannot reach names that are not UTF-8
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
                             "  0  every FILE", "  3  nothing was done", "drops details such as the location",
                             "the result is written even if it comes out larger", "printed quoted as $'...'"})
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

// Many files at once: several run together, yet files and lines come out as one file at a time
// gives them, and bad files among good ones stop nothing.

quint32 pngCrc(const QByteArray& bytes)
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
    auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = char(value >> (24 - 8 * i));
    };
    put(16, width); // IHDR's data starts after the signature (8), length (4) and type (4)
    put(20, height);
    put(29, pngCrc(png.mid(12, 17)));
    return png;
}

QImage noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, int(random.bounded(64u)) + 96));
    return image;
}

TEST_F(CompressCommandTest, ABatchGivesTheFilesAndLinesOfOneFileAtATime)
{
    QStringList files;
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
    for (const QString& file : files) {
        const Outcome one = tessary({"--preset", "web", "--output-dir", alone, file});
        ASSERT_EQ(one.status, 0) << one.err.toStdString();
        lines += one.out.section('\n', 0, -3) + '\n'; // without its summary line
    }
    lines.replace(alone, together);
    EXPECT_EQ(batch.out, lines + QString::fromUtf8("Compressed 6.\n"));

    // Hidden too: nothing written ahead of its turn is left behind unnamed.
    const QStringList names = QDir(together).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(names, QDir(alone).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(names.size(), 6);
    for (const QString& name : names)
        EXPECT_EQ(read(QDir(together).filePath(name)), read(QDir(alone).filePath(name))) << name.toStdString();
}

TEST_F(CompressCommandTest, UnreadableHugeAndCutFilesAmongGoodOnesStopNothing)
{
    const QByteArray jpeg = PictureFixtures::jpeg(noise(200, 150, 1), 92);
    const QStringList files{
        input("good1.jpg", jpeg),
        input("garbage.jpg", "no picture in here"),
        input("huge.png", pngDeclaring(200000, 200000)),
        input("good2.png", PictureFixtures::png(noise(160, 120, 2))),
        input("cut.jpg", jpeg.left(jpeg.size() / 2)),
        input("good3.jpg", PictureFixtures::jpeg(noise(120, 200, 3), 92)),
    };
    const Outcome run = tessary(QStringList{"--preset", "web", "--output-dir", out} + files);

    EXPECT_EQ(run.status, 1);
    const QStringList lines = run.out.trimmed().split('\n');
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

// ---- Ended while writing ------------------------------------------------------------------------

// `tessary compress` started without waiting for it, as on a file system without unnamed files:
// every output is written under a hidden name first. Its process id, or -1.
// `ignored`: a signal it is started with ignored, as nohup starts a program with SIGHUP.
pid_t spawnWithoutUnnamedFiles(const QStringList& arguments, const QMap<QString, QString>& environment,
                               int ignored = 0)
{
    QList<QByteArray> words{QByteArray(TESSARY_BINARY), "compress"};
    for (const QString& argument : arguments)
        words.append(QFile::encodeName(argument));
    QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        inherited.remove(name);
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        inherited.insert(it.key(), it.value());
    inherited.insert("LD_PRELOAD", TESSARY_NO_UNNAMED_FILES);
    // The sanitizers' runtime would otherwise refuse a library loaded before it.
    inherited.insert("ASAN_OPTIONS", inherited.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    QList<QByteArray> variables;
    for (const QString& entry : inherited.toStringList())
        variables.append(entry.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // Its own lines are of no interest; the signals it is sent take their usual course.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, usual;
    sigemptyset(&none);
    sigemptyset(&usual);
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        if (number != ignored)
            sigaddset(&usual, number);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &usual);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    if (ignored)
        sigaction(ignored, &ignore, &before);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        child = -1;
    if (ignored)
        sigaction(ignored, &before, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return child;
}

// How the process ended: the signal that ended it, or none (with its status in `status`).
std::optional<int> endingSignal(pid_t child, int& status)
{
    int raw = 0;
    const bool ended = waitFor([&] { return ::waitpid(child, &raw, WNOHANG) == child; }, 120000);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &raw, 0);
        ADD_FAILURE() << "tessary compress did not end";
    }
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return WIFSIGNALED(raw) ? std::optional<int>(WTERMSIG(raw)) : std::nullopt;
}

// A large picture, then a small one: the small one's output is written ahead and waits, hidden,
// until the large one's is named, so there is a temporary file in the folder for a while.
QStringList CompressCommandTest::slowThenQuick()
{
    return {input("large.jpg", PictureFixtures::jpeg(noise(4000, 3000, 5), 100)),
            input("small.jpg", PictureFixtures::jpeg(noise(64, 48, 6), 100))};
}

// Ctrl+C or a `kill` while writing: what was being written goes, and the run ends by the signal
// (the status a shell reads as 130 or 143).
TEST_F(CompressCommandTest, InterruptedOrTerminatedWhileWritingItLeavesNoTemporaryFile)
{
    const QStringList files = slowThenQuick();
    for (const int number : {SIGINT, SIGTERM}) {
        const QString folder = dir.filePath(QStringLiteral("out-%1").arg(number));
        ASSERT_TRUE(QDir().mkpath(folder));
        const pid_t child = spawnWithoutUnnamedFiles(QStringList{"--preset", "retina", "--output-dir", folder} + files,
                                                     {{"HOME", dir.filePath("home")}, {"XDG_STATE_HOME", state}});
        ASSERT_GT(child, 0);
        const KillAtTemporary killer(folder, child, number);
        ASSERT_TRUE(killer.isWatching());
        int status = -1;
        const std::optional<int> signal = endingSignal(child, status);
        ASSERT_TRUE(killer.fired()) << number;
        EXPECT_EQ(signal, number) << "status " << status;
        EXPECT_TRUE(entries(folder).isEmpty()) << entries(folder).join(' ').toStdString();
        EXPECT_TRUE(QDir(state + "/tessary/Temporary files").isEmpty()) << "its record is gone too";
    }
}

// Started with SIGHUP ignored, as nohup starts it: a hang-up changes nothing.
TEST_F(CompressCommandTest, ASignalItWasStartedIgnoringStaysIgnored)
{
    const QStringList files = slowThenQuick();
    ASSERT_TRUE(QDir().mkpath(out));
    const pid_t child = spawnWithoutUnnamedFiles(QStringList{"--preset", "retina", "--output-dir", out} + files,
                                                 {{"HOME", dir.filePath("home")}, {"XDG_STATE_HOME", state}}, SIGHUP);
    ASSERT_GT(child, 0);
    const KillAtTemporary hangUp(out, child, SIGHUP);
    int status = -1;
    EXPECT_EQ(endingSignal(child, status), std::nullopt);
    EXPECT_TRUE(hangUp.fired());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(entries(out), (QStringList{"large@2x.jpg", "small@2x.jpg"}));
}

// A kill (a crash, a power cut) leaves the temporary file: the next run removes it, and nothing
// else named like it.
TEST_F(CompressCommandTest, ATemporaryFileAKilledRunLeftGoesWithTheNextRun)
{
    const QStringList files = slowThenQuick();
    ASSERT_TRUE(QDir().mkpath(out));
    const QString usersOwn = PictureFixtures::write(QDir(out).filePath(".tessary-0123.part"), "the user's own");
    const pid_t child = spawnWithoutUnnamedFiles(QStringList{"--preset", "retina", "--output-dir", out} + files,
                                                 {{"HOME", dir.filePath("home")}, {"XDG_STATE_HOME", state}});
    ASSERT_GT(child, 0);
    QString left;
    {
        const KillAtTemporary killer(out, child, SIGKILL);
        int status = -1;
        EXPECT_EQ(endingSignal(child, status), SIGKILL);
        ASSERT_TRUE(killer.fired());
        left = killer.temporary();
    }
    ASSERT_TRUE(QFile::exists(left)) << "the kill came after the file got its name";

    const Outcome next = tessary({"--preset", "retina", "--output-dir", dir.filePath("elsewhere"), files.last()});
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(entries(out), QStringList{".tessary-0123.part"});
    EXPECT_EQ(read(usersOwn), "the user's own");
    EXPECT_TRUE(QDir(state + "/tessary/Temporary files").isEmpty());
}

}
