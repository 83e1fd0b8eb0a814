// The real `tessary` killed (SIGKILL, as a crash or a power cut ends it) while an output is being
// written into its destination, then started again: the next start leaves the output alone in
// the destination, never the hidden temporary file the killed write was filling.
//
// Where the file system offers unnamed files Tessary writes an output with no name until it is
// complete, and a kill leaves nothing to find. So the killed run is Tessary as on a file system
// without them (tests/helpers/NoUnnamedFiles.cpp, preloaded), every output written under a
// hidden name first, killed the moment inotify sees that name appear; the next start runs as it
// does here, where no hidden name ever shows.

#include "LiveDesktop.h"
#include "LiveFiles.h"
#include "LiveWatchFolder.h"

#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/KillAtTemporary.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using LiveFiles::entriesOf;
using LiveFiles::largePhoto;
using LiveFiles::onOneFileSystem;

class KilledWriteLiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString failure = desktop.start(QSize(1400, 900)); !failure.isEmpty())
            FAIL() << failure.toStdString();
        PictureFixtures::write(desktop.path(QStringLiteral("large.jpg")), largePhoto());
    }

    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    // As on a file system without unnamed files; `temporary` replaces TMPDIR when given.
    QProcessEnvironment withoutUnnamedFiles(const QString& temporary = {}) const
    {
        return LiveFiles::withoutUnnamedFiles(temporary);
    }

    std::optional<LiveDesktop::Frame> launch(const QProcessEnvironment& environment)
    {
        desktop.launch(tessary, {}, environment);
        return desktop.window(QStringLiteral("Tessary"));
    }

    // Waits for the kill that `killer` sends; true when Tessary ended by it while the temporary
    // file it was writing stood in the folder.
    bool killedMidWrite(const KillAtTemporary& killer, int timeoutMs)
    {
        const bool ended = waitFor([&] { return tessary.state() == QProcess::NotRunning; }, timeoutMs);
        EXPECT_TRUE(ended) << "Tessary was never killed: no temporary file appeared";
        EXPECT_TRUE(killer.fired());
        EXPECT_EQ(tessary.exitStatus(), QProcess::CrashExit);
        // Reproducing the report needs the kill to have come before the file got its name.
        EXPECT_TRUE(QFile::exists(killer.temporary())) << "the kill came too late: " << killer.temporary().toStdString();
        return ended && killer.fired() && QFile::exists(killer.temporary());
    }

    // Waits until `folder` holds exactly one entry, a picture that is not one of our temporaries.
    void expectOutputAlone(const QString& folder, int timeoutMs)
    {
        const bool alone = waitFor([&] {
            const QStringList entries = entriesOf(folder);
            return entries.size() == 1 && !SafeFileOps::isTemporaryName(entries.first());
        }, timeoutMs);
        ASSERT_TRUE(alone) << entriesOf(folder).join(QLatin1Char(' ')).toStdString();
        const QString output = FilePaths::joined(folder, entriesOf(folder).first());
        // Whole by the time it has its name.
        EXPECT_TRUE(ImageSource::open(output).has_value()) << output.toStdString();
    }

    // Drops the files on the window's stage, left of the rail, as a file manager does.
    void dropOnStage(const LiveDesktop::Frame& frame, const QStringList& files)
    {
        const QPoint at(frame.frame.left() + (frame.frame.width() - 300) / 2, frame.frame.center().y());
        const LiveDesktop::Answer answer = desktop.helper(
            QStringList{QStringLiteral("drag"), QString::number(at.x()), QString::number(at.y())} + files);
        EXPECT_EQ(answer.status, 0) << answer.err.toStdString();
    }

    LiveDesktop desktop;
    QProcess tessary;
};

TEST_F(KilledWriteLiveTest, AWatchOutputKilledWhileWrittenIsDoneAgainAndLeavesNoTemporaryFile)
{
    std::optional<WatchFolder> watched = LiveWatchFolder::inbox(desktop);
    ASSERT_TRUE(watched) << "the watched folders could not be made";
    WatchFolder& folder = *watched;
    {
        FileDefaultsStore preferences(desktop.path(QStringLiteral("config/tessary/preferences.json")));
        DefaultsWatchFolderStore(preferences).save({folder});
        preferences.flush();
    }

    ASSERT_TRUE(launch(withoutUnnamedFiles())) << "the main window never came up";
    {
        KillAtTemporary killer(folder.destination, pid_t(tessary.processId()), SIGKILL);
        ASSERT_TRUE(killer.isWatching());
        ASSERT_TRUE(QFile::rename(desktop.path(QStringLiteral("large.jpg")), folder.folder + QStringLiteral("/large.jpg")));
        ASSERT_TRUE(killedMidWrite(killer, 180000));
    }

    // The next start does the picture again and clears what the killed write left.
    desktop.launch(tessary);
    const KillAtTemporary hidden(folder.destination, pid_t(tessary.processId()), 0);
    ASSERT_TRUE(desktop.window(QStringLiteral("Tessary"))) << "the main window never came up again";
    expectOutputAlone(folder.destination, 180000);
    EXPECT_FALSE(hidden.fired()) << "a hidden file showed where unnamed files are at hand";
    EXPECT_TRUE(QFile::exists(folder.folder + QStringLiteral("/large.jpg"))) << "the original was moved or removed";
}

TEST_F(KilledWriteLiveTest, AWindowSaveKilledWhileCopiedAcrossFileSystemsLeavesNoTemporaryFile)
{
    // The window's compressed copies wait in the temporary folder; saved to another file system,
    // each is copied into the destination under a hidden name first.
    QTemporaryDir memory(QStringLiteral("/dev/shm/tessary-live-XXXXXX"));
    const QString saved = desktop.path(QStringLiteral("Saved"));
    ASSERT_TRUE(QDir().mkpath(saved));
    if (!memory.isValid() || onOneFileSystem(memory.path(), saved))
        GTEST_SKIP() << "no memory file system apart from the test's folders";
    desktop.setPreferences(QStringLiteral(R"({"saveLocationMode": "fixed", "saveLocationPath": "%1"})").arg(saved).toUtf8());
    const QString picture = desktop.path(QStringLiteral("large.jpg"));

    std::optional<LiveDesktop::Frame> window = launch(withoutUnnamedFiles(memory.path()));
    ASSERT_TRUE(window) << "the main window never came up";
    dropOnStage(*window, {picture});
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 180000)) << "the window never ended its run";
    {
        KillAtTemporary killer(saved, pid_t(tessary.processId()), SIGKILL);
        ASSERT_TRUE(killer.isWatching());
        const LiveDesktop::Answer save = desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+s")});
        ASSERT_EQ(save.status, 0) << save.err.toStdString();
        ASSERT_TRUE(killedMidWrite(killer, 60000));
    }

    // Started again, the picture compressed and saved once more: the output alone.
    QProcessEnvironment again;
    again.insert(QStringLiteral("TMPDIR"), memory.path());
    window = launch(again);
    const KillAtTemporary hidden(saved, pid_t(tessary.processId()), 0);
    ASSERT_TRUE(window) << "the main window never came up again";
    dropOnStage(*window, {picture});
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(2); }, 180000)) << "the window never ended its second run";
    const LiveDesktop::Answer save = desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+s")});
    ASSERT_EQ(save.status, 0) << save.err.toStdString();
    expectOutputAlone(saved, 60000);
    EXPECT_FALSE(hidden.fired()) << "a hidden file showed where unnamed files are at hand";
}

} // namespace
