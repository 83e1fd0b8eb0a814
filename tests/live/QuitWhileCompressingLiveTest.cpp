// The real `tessary` ended while its encoders run: Quit Anyway, a log-out or `kill` (SIGTERM),
// Ctrl+C and a closing terminal (SIGINT, SIGHUP), two signals in a row and a signal under the open
// quit question each end it within a second, though the two lossless PNGs it compresses would take
// many more. What outlives it is whole (the preferences and the history in them), and nothing of
// its own is left: no compressed copy, no work folder, no temporary file. A signal that comes
// while a copy is being saved or the history is being written leaves the copy whole under its
// name or absent, and the old or the new history, whole.

#include "LiveFiles.h"
#include "LiveWatchFolder.h"
#include "LiveHistory.h"
#include "LiveTessaryTest.h"

#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/KillAtTemporary.h"
#include "support/PictureFixtures.h"
#include "support/QStringPrinting.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// How soon the process must be gone once the quit is answered or the signal sent.
constexpr int endBoundMs = 1000;

// A 5120 x 2880 wallpaper of fine noise in seven levels per channel: more colours than a palette
// holds, and bytes that repeat in short runs everywhere, so that its lossless encode works hard
// for many seconds. Written uncompressed, which is quick; once per test program.
QString noiseWallpaper(quint32 seed)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wallpaper-%1.png").arg(seed));
    if (QFile::exists(path))
        return path;
    QImage image(5120, 2880, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 value = random.generate();
            line[x] = qRgb(120 + int(value % 7), 120 + int((value >> 8) % 7), 120 + int((value >> 16) % 7));
        }
    }
    QImageWriter writer(path, "png");
    writer.setQuality(100); // no deflate
    return writer.write(image) ? path : QString();
}

struct WorkingThread
{
    QString name;
    int nice = 0;
    double seconds = 0; // of processor time so far
};

// The threads of process `pid` as the kernel counts them.
QList<WorkingThread> threadsOf(qint64 pid)
{
    const long ticks = ::sysconf(_SC_CLK_TCK);
    QList<WorkingThread> threads;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name stands in parentheses and may hold spaces and parentheses of its own.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (open < 0 || close < open || fields.size() < 17)
            continue;
        WorkingThread thread;
        thread.name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        thread.seconds = double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(ticks);
        thread.nice = fields.at(16).toInt();
        threads.append(thread);
    }
    return threads;
}

// The threads that compress at the batch's priority (nice 19) and have worked at least `seconds`.
int busyBatchThreads(qint64 pid, double seconds)
{
    const QList<WorkingThread> threads = threadsOf(pid);
    return int(std::count_if(threads.begin(), threads.end(),
                             [&](const WorkingThread& thread) { return thread.nice == 19 && thread.seconds >= seconds; }));
}

// The watch runner's thread has worked at least `seconds`.
bool watchRunnerWorked(qint64 pid, double seconds)
{
    const QList<WorkingThread> threads = threadsOf(pid);
    return std::any_of(threads.begin(), threads.end(), [&](const WorkingThread& thread) {
        return thread.name == QLatin1String("WatchRunner") && thread.seconds >= seconds;
    });
}

class QuitWhileCompressingLiveTest : public LiveTessaryTest
{
protected:
    QString preferencesPath() const { return desktop.path(QStringLiteral("config/tessary/preferences.json")); }
    QString temporaryRecords() const { return desktop.path(QStringLiteral("home/.local/state/tessary/Temporary files")); }

    // The preferences a run starts with: `starting` as the starting preset, two finished batches
    // in the history and, when given, a fixed save folder and the watched folders.
    void seedPreferences(const QString& starting, const QString& saveFolder = {}, const QList<WatchFolder>& watched = {})
    {
        QFile::remove(preferencesPath());
        QDir().mkpath(desktop.path(QStringLiteral("config/tessary")));
        FileDefaultsStore preferences(preferencesPath());
        preferences.setString(DefaultsKeys::startingPreset, starting);
        if (!saveFolder.isEmpty()) {
            preferences.setString(DefaultsKeys::saveLocationMode, QStringLiteral("fixed"));
            preferences.setString(DefaultsKeys::saveLocationPath, saveFolder);
        }
        LiveHistory::seedTwoBatches(preferences);
        if (!watched.isEmpty())
            DefaultsWatchFolderStore(preferences).save(watched);
        ASSERT_FALSE(preferences.flush().has_value());
    }

    // The preferences file reads whole, with the starting preset kept; the history's entries.
    int wholeHistory(const QString& starting)
    {
        FileDefaultsStore preferences(preferencesPath());
        EXPECT_TRUE(preferences.loadProblem().isEmpty()) << preferences.loadProblem().toStdString();
        EXPECT_EQ(preferences.stringValue(DefaultsKeys::startingPreset).value_or(QString()), starting);
        return int(SessionHistory::Store::load(preferences).size());
    }

    // Waits at most the bound for the end that has just been asked for: gone, as a run that ends
    // in order is (status 0).
    void expectGoneWithinTheBound()
    {
        QElapsedTimer since;
        since.start();
        const bool gone = tessary.waitForFinished(endBoundMs);
        ASSERT_TRUE(gone) << "still running " << since.elapsed() << " ms after the end was asked for";
        EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tessary.exitCode(), 0);
    }

    // Nothing of Tessary's in `workFolders` (its private temporary folder) and no record of
    // temporary files left for the next start.
    void expectNoWorkLeft(const QString& workFolders)
    {
        EXPECT_EQ(LiveFiles::entriesOf(workFolders), QStringList()) << "left in the private temporary folder";
        EXPECT_EQ(LiveFiles::entriesOf(temporaryRecords()), QStringList()) << "a record of temporary files was left";
    }
};

enum class Ending { quitAnyway, terminate, terminateTwice, interruptThenHangUp, terminateUnderTheQuestion };

TEST_F(QuitWhileCompressingLiveTest, QuitAnywayOrASignalEndsTheRunWithinASecondWhileTwoLosslessEncodesRun)
{
    const struct
    {
        Ending ending;
        const char* what;
    } cases[] = {
        {Ending::quitAnyway, "Ctrl+Q, Quit Anyway"},
        {Ending::terminate, "SIGTERM"},
        {Ending::terminateTwice, "SIGTERM twice in a row"},
        {Ending::interruptThenHangUp, "SIGINT, then SIGHUP"},
        {Ending::terminateUnderTheQuestion, "SIGTERM while the quit question is open"},
    };
    const QStringList originals{QStringLiteral("wallpaper-1.png"), QStringLiteral("wallpaper-2.png")};
    const QStringList made{noiseWallpaper(1), noiseWallpaper(2)};
    ASSERT_FALSE(made.contains(QString())) << "the wallpapers could not be written";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The originals in the folder the copies would be saved beside.
        const QString folder = desktop.path(QStringLiteral("wallpapers"));
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList opened;
        for (qsizetype i = 0; i < originals.size(); ++i) {
            opened.append(folder + QLatin1Char('/') + originals.at(i));
            ASSERT_TRUE(QFile::copy(made.at(i), opened.last()));
        }
        seedPreferences(QStringLiteral("lossless"));
        desktop.launch(tessary, QStringList{QStringLiteral("--open")} + opened);
        const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
        ASSERT_TRUE(main) << "the main window never came up";

        // Both encoders at work, and neither near its end: no compressed copy yet.
        ASSERT_TRUE(waitFor([&] { return busyBatchThreads(tessary.processId(), 1.5) >= 2; }, 120000))
            << "the two pictures never compressed side by side";
        ASSERT_EQ(desktop.staged(), 0) << "an encode ended before the quit: the pictures are too easy";

        switch (c.ending) {
        case Ending::quitAnyway:
        case Ending::terminateUnderTheQuestion: {
            ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+q")}).status, 0);
            const LiveDesktop::Answer question = desktop.helper({QStringLiteral("dialog")});
            ASSERT_EQ(question.status, 0) << "Ctrl+Q asked nothing: " << question.err.toStdString();
            if (c.ending == Ending::quitAnyway)
                ASSERT_EQ(desktop.helper({QStringLiteral("keys"), question.out, QStringLiteral("Return")}).status, 0);
            else
                ::kill(pid_t(tessary.processId()), SIGTERM);
            break;
        }
        case Ending::terminate:
            ::kill(pid_t(tessary.processId()), SIGTERM);
            break;
        case Ending::terminateTwice:
            ::kill(pid_t(tessary.processId()), SIGTERM);
            ::kill(pid_t(tessary.processId()), SIGTERM);
            break;
        case Ending::interruptThenHangUp:
            ::kill(pid_t(tessary.processId()), SIGINT);
            ::kill(pid_t(tessary.processId()), SIGHUP);
            break;
        }
        expectGoneWithinTheBound();

        EXPECT_EQ(wholeHistory(QStringLiteral("lossless")), 2);
        QStringList left = LiveFiles::entriesOf(folder);
        left.sort();
        EXPECT_EQ(left, originals) << "a copy or a temporary file was left beside the originals";
        expectNoWorkLeft(desktop.workFolders());
    }
}

// A watched folder's picture in hand at the end keeps its own bound (5 s): the end waits that long
// for it and no longer, then comes within the second as above. The picture, not finished, stays
// where it is for the next start, and nothing of it is written.
TEST_F(QuitWhileCompressingLiveTest, AWatchedPictureInHandHasItsFiveSecondsAndNoMore)
{
    std::optional<WatchFolder> watched = LiveWatchFolder::inbox(desktop);
    ASSERT_TRUE(watched) << "the watched folders could not be made";
    WatchFolder& folder = *watched;
    folder.settings = Preset::withID(QStringLiteral("lossless"))->settings();
    seedPreferences(QStringLiteral("web"), {}, {folder});
    desktop.launch(tessary);
    ASSERT_TRUE(desktop.window(QStringLiteral("Tessary"), true)) << "the main window never came up";

    // Moved in whole, as a file manager moves a picture.
    const QString arriving = desktop.path(QStringLiteral("wallpaper.png"));
    ASSERT_TRUE(QFile::copy(noiseWallpaper(1), arriving));
    ASSERT_TRUE(QFile::rename(arriving, folder.folder + QStringLiteral("/wallpaper.png")));
    ASSERT_TRUE(waitFor([&] { return watchRunnerWorked(tessary.processId(), 1.5); }, 120000))
        << "the watched folder never took the picture in hand";
    ASSERT_EQ(LiveFiles::entriesOf(folder.destination), QStringList()) << "the picture was done before the end";

    ::kill(pid_t(tessary.processId()), SIGTERM);
    QElapsedTimer since;
    since.start();
    ASSERT_TRUE(tessary.waitForFinished(5000 + endBoundMs)) << "still running " << since.elapsed() << " ms after SIGTERM";
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessary.exitCode(), 0);

    EXPECT_EQ(wholeHistory(QStringLiteral("web")), 2);
    EXPECT_EQ(LiveFiles::entriesOf(folder.destination), QStringList()) << "the abandoned picture wrote something";
    EXPECT_EQ(LiveFiles::entriesOf(folder.folder), QStringList{QStringLiteral("wallpaper.png")});
    expectNoWorkLeft(desktop.workFolders());
}

// Saved to another file system, a copy is written under a hidden name in its folder first (as on
// a file system without unnamed files: tests/helpers/NoUnnamedFiles.cpp, preloaded). SIGTERM the
// moment that name appears, and again the moment the preferences are being replaced after the
// save: the copy is whole under its name or absent, no hidden file stays, and the history is the
// old one or the new one, whole.
TEST_F(QuitWhileCompressingLiveTest, ASignalWhileACopyIsSavedOrTheHistoryWrittenLeavesEachWholeOrAsItWas)
{
    QTemporaryDir memory(QStringLiteral("/dev/shm/tessary-live-XXXXXX"));
    const QString saved = desktop.path(QStringLiteral("Saved"));
    ASSERT_TRUE(QDir().mkpath(saved));
    if (!memory.isValid() || LiveFiles::onOneFileSystem(memory.path(), saved))
        GTEST_SKIP() << "no memory file system apart from the test's folders";
    const QString picture = desktop.path(QStringLiteral("large.jpg"));
    PictureFixtures::write(picture, LiveFiles::largePhoto());
    const QProcessEnvironment environment = LiveFiles::withoutUnnamedFiles(memory.path());
    const QString workFolders = memory.filePath(QStringLiteral("tessary-")) + QString::number(::geteuid());

    const struct
    {
        QString watched;
        const char* what;
    } cases[] = {
        {saved, "SIGTERM as the copy is written"},
        {desktop.path(QStringLiteral("config/tessary")), "SIGTERM as the preferences are replaced after the save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : LiveFiles::entriesOf(saved))
            QFile::remove(saved + QLatin1Char('/') + name);
        seedPreferences(QStringLiteral("web"), saved);
        const int runs = desktop.dock().runsEnded() + 1;
        desktop.launch(tessary, {QStringLiteral("--open"), picture}, environment);
        const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
        ASSERT_TRUE(main) << "the main window never came up";
        ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(runs); }, 180000)) << "the window never ended its run";

        KillAtTemporary killer(c.watched, pid_t(tessary.processId()), SIGTERM);
        ASSERT_TRUE(killer.isWatching());
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+s")}).status, 0);
        ASSERT_TRUE(waitFor([&] { return killer.fired(); }, 60000)) << "no hidden file appeared";
        expectGoneWithinTheBound();

        for (const QString& name : LiveFiles::entriesOf(saved)) {
            EXPECT_FALSE(SafeFileOps::isTemporaryName(name)) << "a hidden file stayed: " << name.toStdString();
            EXPECT_TRUE(ImageSource::open(FilePaths::joined(saved, name)).has_value()) << "not whole: " << name.toStdString();
        }
        for (const QString& name : LiveFiles::entriesOf(desktop.path(QStringLiteral("config/tessary"))))
            EXPECT_FALSE(SafeFileOps::isTemporaryName(name)) << "a hidden file stayed: " << name.toStdString();
        const int entries = wholeHistory(QStringLiteral("web"));
        EXPECT_TRUE(entries == 2 || entries == 3) << entries << " entries";
        expectNoWorkLeft(workFolders);
    }
}

} // namespace
