// `tessary --selftest FOLDER`, run as the built program with a private temporary, home and
// configuration folder, so that the tests also see what the run leaves behind.

#include "Platform/Files/WorkFolders.h"
#include "Platform/ImageIO/ImageSource.h"

#include "support/PictureFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The program sits at the top of the build folder, two levels above the test executables.
QString program()
{
    // The path is built from the running test executable, not the current folder, so the tests can
    // be started from anywhere. With the executable in build/x/y it resolves to build/tessary.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(QStringLiteral("tessary"));
}

// What one run of the program leaves to check: its exit status and all it printed, on either
// channel.
struct Finished
{
    // Stays apart from the 0 and 1 the tests expect, so a run that crashed can match neither.
    int status = -1;
    QString output;
};

// Each test gets its own temporary folder and starts the program as a child process through
// selfTest(), then judges it by exit status, printed text and the files on disk. The pictures go
// in before the run, since the program is only given the folder's path.
class SelfTestCommandTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so dir has to stay above the three
    // paths built from it.
    QString pictures = dir.filePath(QStringLiteral("pictures"));
    QString temporary = dir.filePath(QStringLiteral("tmp"));
    QString home = dir.filePath(QStringLiteral("home"));

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a program that was not
        // built is reported once, by its path, and not as a string of odd outputs.
        ASSERT_TRUE(QFileInfo(program()).isExecutable()) << program().toStdString();
        for (const QString& folder : {pictures, temporary, home})
            QDir().mkpath(folder);
    }

    // Empty bytes write no file, so a fixture that yields nothing for a format merely leaves that
    // picture out. Tests that use many formats must therefore count the files in the folder and
    // not the calls made here.
    void picture(const QString& name, const QByteArray& bytes)
    {
        if (!bytes.isEmpty())
            PictureFixtures::write(QDir(pictures).filePath(name), bytes);
    }

    // Starts from the caller's own environment, clears what could steer the run, points the
    // temporary, home and configuration folders into dir, and applies the test's variables last.
    Finished selfTest(const QStringList& arguments, const QMap<QString, QString>& environment)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Values set in the shell that runs the tests would change format, quality or output
        // folder. They are removed before the test's own entries go in, so a test can still set
        // them.
        for (const char* name : {"SELFTEST_FORMAT", "SELFTEST_QUALITY", "SELFTEST_RECIPE", "SELFTEST_KEEP"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("TMPDIR"), temporary);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        // With both display variables gone, each run has to manage without a screen, on a desktop
        // as on a build machine.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Inserting replaces a value already there, so a test can override even the folders set
        // above, as the one that points TMPDIR at a plain file does.
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            env.insert(it.key(), it.value());
        QProcess process;
        process.setProcessEnvironment(env);
        // Errors and ordinary lines arrive in one string, so tests can compare the whole output
        // without knowing which channel a line was sent to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), arguments);
        // Waits up to four minutes. The ASSERT macros return without a value and so cannot be used
        // in a function that returns one.
        EXPECT_TRUE(process.waitForFinished(240000));
        // The exit code means something only after a normal exit; a crash is turned into -1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll())};
    }

    Finished selfTestWith(const QMap<QString, QString>& environment)
    {
        return selfTest(QStringList{QStringLiteral("--selftest"), pictures}, environment);
    }

    // The work folder the run made in the temporary folder.
    QString workFolder() const
    {
        // Gives a path only when there is exactly one match; none or several give an empty string.
        // It therefore suits tests that start the program once, since a second run in the same
        // temporary folder may add another match.
        const QStringList made = QDir(temporary).entryList({QStringLiteral("brevix-selftest-*")}, QDir::Dirs);
        return made.size() == 1 ? QDir(temporary).filePath(made.first()) : QString();
    }
};

TEST_F(SelfTestCommandTest, PicturesOfEverySourceFormatPassAndNothingOutsideTheWorkFolderIsTouched)
{
    const QImage image = PictureFixtures::quadrants(160, 120);
    picture(QStringLiteral("a.jpg"), PictureFixtures::jpeg(image, 98));
    picture(QStringLiteral("b.png"), PictureFixtures::png(image));
    picture(QStringLiteral("c.gif"), PictureFixtures::gif(64, 48, 1));
    picture(QStringLiteral("d.tiff"), PictureFixtures::tiff(image));
    picture(QStringLiteral("e.bmp"), PictureFixtures::bmp(image));
    picture(QStringLiteral("f.webp"), PictureFixtures::webp(image));
    picture(QStringLiteral("g.avif"), PictureFixtures::avif(image));
    picture(QStringLiteral("h.heic"), PictureFixtures::heic(image));
    picture(QStringLiteral("i.jxl"), PictureFixtures::jxl(image));
    picture(QStringLiteral("j.dng"), PictureFixtures::dng(64, 48));
    picture(QStringLiteral("k.gif"), PictureFixtures::gif(64, 48, 3)); // animated: kept whole
    picture(QStringLiteral(".hidden.jpg"), PictureFixtures::jpeg(image));
    picture(QStringLiteral("notes.txt"), "not a picture");
    // Without QDir::Hidden the listing leaves out .hidden.jpg, which the run is expected to skip
    // too. With every fixture written there are 12 visible files, a to k and notes.txt, so count
    // is 11.
    const int count = int(QDir(pictures).entryList(QDir::Files).size()) - 1; // not notes.txt
    // The snapshot does include hidden files and notes.txt: files the run does not compress must
    // stay unchanged as well.
    const QMap<QString, QByteArray> before = [&] {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(pictures).entryList(QDir::Files | QDir::Hidden)) {
            QFile f(QDir(pictures).filePath(name));
            f.open(QIODevice::ReadOnly);
            files.insert(name, f.readAll());
        }
        return files;
    }();

    const Finished run = selfTestWith({});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("SELF TEST: ") + QString::number(count)
                                      + QStringLiteral(" files, working on a copy in brevix-selftest-")))
        << run.output.toStdString();
    // Both numbers have to equal count, so a picture that was skipped shows up just as one that
    // was altered does.
    EXPECT_TRUE(run.output.contains(QStringLiteral("\n  originals intact    ") + QString::number(count) + QLatin1Char('/')
                                    + QString::number(count) + QLatin1Char('\n')));
    EXPECT_TRUE(run.output.contains(QStringLiteral("\n  written             SaveOutcome(written: ")));
    EXPECT_TRUE(run.output.contains(QStringLiteral("\n  kept as-is          1\n"))) << "the animated GIF";
    EXPECT_FALSE(run.output.contains(QStringLiteral("  failed  "))) << run.output.toStdString();
    EXPECT_TRUE(run.output.endsWith(
        QStringLiteral("PASS. Every original intact, every output a real image, nothing overwritten.\n")));

    // The folder given is only read; the run's files stay in its work folder, named on the first
    // line, and nowhere else: the copies and one output for each picture not kept as-is.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QFile f(QDir(pictures).filePath(it.key()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), it.value()) << it.key().toStdString();
    }
    // The loop above finds changed or deleted files; comparing the number of entries also finds
    // added ones.
    EXPECT_EQ(QDir(pictures).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), before.size());
    const QString work = workFolder();
    ASSERT_FALSE(work.isEmpty());
    EXPECT_TRUE(run.output.section('\n', 0, 0).endsWith(QFileInfo(work).fileName())) << run.output.toStdString();
    EXPECT_EQ(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    // With 11 pictures that is 11 copies and 10 outputs, 21 entries, because k.gif is kept as it
    // is and gets no output.
    EXPECT_EQ(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2 * count - 1);
    // The configuration, cache and data folders all lie under home, so this one listing covers
    // them too.
    EXPECT_TRUE(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Linux names are bytes: a picture whose name is not UTF-8 is copied, compressed and checked under
// its own bytes, and its output carries them too.
TEST_F(SelfTestCommandTest, ANameThatIsNotUtf8IsTestedByteForByte)
{
    // The bytes FF and FE occur in no valid UTF-8 text, so this name cannot pass through a QString
    // and come back the same.
    const QByteArray name("caf\xFF\xFE.jpg");
    const QByteArray jpeg = PictureFixtures::jpeg(PictureFixtures::quadrants(160, 120), 98);
    {
        // The file is made with the system call because picture() takes its name as a QString.
        // O_EXCL makes the call fail if the name is already there.
        const int fd = ::open((QFile::encodeName(pictures) + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, jpeg.constData(), size_t(jpeg.size())), jpeg.size());
        ::close(fd);
    }
    // Only the path is chosen here; the folder is not created before the run.
    const QString keep = dir.filePath(QStringLiteral("keep"));
    const Finished run = selfTestWith({{QStringLiteral("SELFTEST_KEEP"), keep}});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("SELF TEST: 1 files"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("\n  smaller             1\n"))) << run.output.toStdString();
    // Read with readdir so that the names arrive as raw bytes; a QDir listing would decode them
    // and hide a changed byte.
    DIR* kept = ::opendir(QFile::encodeName(keep).constData());
    ASSERT_TRUE(kept);
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(kept))
        if (entry->d_name[0] != '.')
            names.append(entry->d_name);
    ::closedir(kept);
    EXPECT_EQ(names, QList<QByteArray>{QByteArray("caf\xFF\xFE-web.jpg")});
    EXPECT_FALSE(workFolder().isEmpty());
    WorkFolders::removeTree(dir.path()); // QTemporaryDir cannot reach names that are not UTF-8
}

TEST_F(SelfTestCommandTest, AJunkTiffGetsAFailedLineAndOnlyJunkFails)
{
    picture(QStringLiteral("scan.TIFF"), "this is no TIFF at all");
    Finished run = selfTestWith({});
    EXPECT_EQ(run.status, 1) << "nothing was compressed: " << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("\n  failed  scan.TIFF: "))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("FAIL: 1 problem:\n  \u00B7 every picture failed\n")))
        << run.output.toStdString();

    // The junk file is still in the folder, so the second run sees one good picture and one bad:
    // the bad one keeps its failed line, but the status becomes 0.
    picture(QStringLiteral("photo.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(160, 120), 98));
    run = selfTestWith({});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("\n  failed  scan.TIFF: ")));
}

TEST_F(SelfTestCommandTest, AFormatAndQualityFromTheEnvironmentWriteThatFormat)
{
    picture(QStringLiteral("a.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(160, 120), 98));
    picture(QStringLiteral("b.png"), PictureFixtures::png(PictureFixtures::quadrants(160, 120)));
    const QString keep = dir.filePath(QStringLiteral("keep"));
    const Finished run = selfTestWith({{QStringLiteral("SELFTEST_FORMAT"), QStringLiteral("webp")},
                              {QStringLiteral("SELFTEST_QUALITY"), QStringLiteral("0.8")},
                              {QStringLiteral("SELFTEST_KEEP"), keep}});
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    const QStringList kept = QDir(keep).entryList(QDir::Files);
    // QDir sorts by name unless told otherwise, so the expected order is fixed.
    EXPECT_EQ(kept, (QStringList{QStringLiteral("a-web.webp"), QStringLiteral("b-web.webp")}));
    for (const QString& name : kept) {
        const auto source = ImageSource::open(QDir(keep).filePath(name));
        ASSERT_TRUE(source) << name.toStdString();
        EXPECT_EQ(source->format(), PictureFormat::webp) << name.toStdString();
    }
}

TEST_F(SelfTestCommandTest, UnusableInputEndsWithStatusOne)
{
    picture(QStringLiteral(".only-hidden.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(32, 32)));
    Finished run = selfTestWith({});
    EXPECT_EQ(run.status, 1);
    // Comparing the whole output, not a part, also shows that nothing else was printed.
    EXPECT_EQ(run.output, QStringLiteral("no images in ") + pictures + QLatin1Char('\n'));

    const QString missing = dir.filePath(QStringLiteral("missing"));
    run = selfTest({QStringLiteral("--selftest"), missing}, {});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, QStringLiteral("cannot read ") + missing + QLatin1Char('\n'));

    // A visible picture is needed from here on, or the run would end with "no images" before
    // showing how it treats the recipe.
    picture(QStringLiteral("a.jpg"), PictureFixtures::jpeg(PictureFixtures::quadrants(32, 32)));
    // This is well-formed JSON, so it is the content, a word given for quality, that has to be
    // refused.
    const QString recipe = PictureFixtures::write(dir.filePath(QStringLiteral("recipe.json")), R"({"quality": "high"})");
    run = selfTestWith({{QStringLiteral("SELFTEST_RECIPE"), recipe}});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.endsWith(QStringLiteral("SELFTEST_RECIPE could not be read as a recipe\n")));

    // No fixed shared name in place of its own folder: without one there is no run.
    const QString notAFolder = PictureFixtures::write(dir.filePath(QStringLiteral("plain-file")), "x");
    // A plain file can hold no folder, so making the work folder fails whatever rights the user
    // running the tests has.
    run = selfTestWith({{QStringLiteral("TMPDIR"), notAFolder}});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("cannot make a work folder in ") + notAFolder + QStringLiteral(": ")))
        << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("SELF TEST")));
    // "--selftest" with no folder after it is no self test: the process entry's decision table
    // starts the application instead.
}

TEST_F(SelfTestCommandTest, ARecipeWithATextWatermarkDrawsItWithoutADisplay)
{
    // A flat PNG is tiny; with a mark drawn on it the output is larger, which is what was asked.
    QImage flat(400, 300, QImage::Format_RGB32);
    // One colour throughout compresses to very little, so the drawn text is bound to add bytes.
    flat.fill(QColor(40, 90, 160));
    picture(QStringLiteral("a.png"), PictureFixtures::png(flat));
    const QString recipe = PictureFixtures::write(dir.filePath(QStringLiteral("recipe.json")),
        R"({"format": "png", "watermark": {"kind": "text", "text": "© Tessary", "widthShare": 0.4, "opacity": 1}})");
    const QString keep = dir.filePath(QStringLiteral("keep"));
    const Finished run = selfTestWith({{QStringLiteral("SELFTEST_RECIPE"), recipe}, {QStringLiteral("SELFTEST_KEEP"), keep},
        {QStringLiteral("QT_QPA_PLATFORM"), QString()}}); // no platform named: the run picks one without a display
    EXPECT_EQ(run.status, 0) << run.output.toStdString();
    // This is the picture's own line; the next check is for the summary, which counts the growth
    // under its reason and not as a failure.
    EXPECT_TRUE(run.output.contains(QStringLiteral(", changed as asked (a watermark)\n"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("\n  grew as asked       1  (1 a watermark)\n"))) << run.output.toStdString();
    const QStringList kept = QDir(keep).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1) << run.output.toStdString();
    const auto marked = ImageSource::open(QDir(keep).filePath(kept.first()));
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->format(), PictureFormat::png);
}

} // namespace
