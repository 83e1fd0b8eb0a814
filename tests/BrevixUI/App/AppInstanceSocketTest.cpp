// One instance per user without a session bus: the lock and the socket in the runtime folder,
// a later start's hand-over, a lock left by a killed process, and paths another user owns.

#include "BrevixUI/App/AppInstanceSocket.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct Handed
{
    std::optional<int> status;
    QString error;
};

// Hands over from another thread, as a second process would, while this thread serves.
Handed handOver(const QString& folder, const QStringList& files)
{
    QFuture<Handed> future = QtConcurrent::run([folder, files] {
        Handed handed;
        handed.status = AppInstanceSocket::handOver(folder, files, handed.error);
        return handed;
    });
    EXPECT_TRUE(waitFor([&] { return future.isFinished(); }, 20000));
    return future.result();
}

// What a killed server leaves at its path: a socket file nobody listens on.
void leaveSocketFile(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class AppInstanceSocketTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString lock() const { return dir.filePath(AppInstanceSocket::lockName); }
    QString socket() const { return dir.filePath(AppInstanceSocket::socketName); }

    QStringList opened;
    int raised = 0;
    QString refusal;

    AppInstanceSocket::Handlers handlers()
    {
        return {[this] { ++raised; }, [this](const QStringList& files) {
                    opened += files;
                    return refusal;
                }};
    }
};

TEST_F(AppInstanceSocketTest, ALaterStartHandsItsFilesToTheFirstAndItsAnswerComesBack)
{
    AppInstanceSocket::Claim first = AppInstanceSocket::claim(folder(), handlers());
    ASSERT_TRUE(first.first) << first.alone.toStdString();
    EXPECT_EQ(QFileInfo(socket()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup), 0);

    AppInstanceSocket::Claim second = AppInstanceSocket::claim(folder(), {});
    EXPECT_FALSE(second.first);
    EXPECT_TRUE(second.anotherRuns);
    EXPECT_TRUE(second.alone.isEmpty());

    const QStringList files{"/pictures/a.jpg", "/pictures/with space/é.png", "file:///pictures/%FF.jpg"};
    Handed handed = handOver(folder(), files);
    EXPECT_EQ(handed.status, 0) << handed.error.toStdString();
    EXPECT_EQ(opened, files);

    refusal = "No images in the selection.";
    handed = handOver(folder(), {"/pictures/notes.txt"});
    EXPECT_EQ(handed.status, 1);
    EXPECT_EQ(handed.error, "No images in the selection.");

    // No files: the first instance brings up its window.
    handed = handOver(folder(), {});
    EXPECT_EQ(handed.status, 0);
    EXPECT_EQ(raised, 1);

    // Once the first has gone, the next start is the first.
    first.first.reset();
    EXPECT_FALSE(QFile::exists(socket()));
    EXPECT_EQ(handOver(folder(), {"/pictures/a.jpg"}).status, std::nullopt);
    EXPECT_TRUE(AppInstanceSocket::claim(folder(), handlers()).first);
}

// A process killed with SIGKILL leaves its lock file and its socket behind: the next start takes
// both over and serves.
TEST_F(AppInstanceSocketTest, ALockLeftByAKilledProcessIsTakenOver)
{
    QProcess holder;
    // The shell holds the lock on its descriptor 9 and becomes the sleep: one process, killed below.
    holder.start("sh", {"-c", "exec 9>>\"$0\"; flock --exclusive 9; echo held; exec sleep 600", lock()});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_TRUE(AppInstanceSocket::claim(folder(), {}).anotherRuns);
    EXPECT_EQ(handOver(folder(), {"/pictures/a.jpg"}).status, std::nullopt); // nobody listens yet
    leaveSocketFile(socket());
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(socket()));

    AppInstanceSocket::Claim claim = AppInstanceSocket::claim(folder(), handlers());
    ASSERT_TRUE(claim.first) << claim.alone.toStdString();
    EXPECT_EQ(handOver(folder(), {"/pictures/a.jpg"}).status, 0);
    EXPECT_EQ(opened, QStringList({"/pictures/a.jpg"}));
}

// A lock or socket path that another user owns is never used: this start runs on its own, and a
// later start does not hand its files to whatever listens there.
TEST_F(AppInstanceSocketTest, PathsAnotherUserOwnsAreRefused)
{
    constexpr uid_t someoneElse = 54321;
    QFile file(lock());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    if (::chown(QFile::encodeName(lock()).constData(), someoneElse, someoneElse) != 0)
        GTEST_SKIP() << "handing a file to another user needs root";
    AppInstanceSocket::Claim claim = AppInstanceSocket::claim(folder(), handlers());
    EXPECT_FALSE(claim.first);
    EXPECT_FALSE(claim.anotherRuns);
    EXPECT_TRUE(claim.alone.contains("belongs to another user")) << claim.alone.toStdString();
    ASSERT_TRUE(QFile::remove(lock()));

    // Someone else's socket at our socket's path: neither served over nor talked to.
    QLocalServer theirs;
    ASSERT_TRUE(theirs.listen(socket()));
    ASSERT_EQ(::lchown(QFile::encodeName(socket()).constData(), someoneElse, someoneElse), 0);
    Handed handed = handOver(folder(), {"/pictures/a.jpg"});
    EXPECT_EQ(handed.status, std::nullopt);
    EXPECT_TRUE(handed.error.contains("belongs to another user")) << handed.error.toStdString();
    EXPECT_FALSE(theirs.hasPendingConnections());
    claim = AppInstanceSocket::claim(folder(), handlers());
    EXPECT_FALSE(claim.first);
    EXPECT_TRUE(claim.alone.contains("belongs to another user")) << claim.alone.toStdString();
    EXPECT_TRUE(QFileInfo::exists(socket())); // not ours to remove
}

TEST(AppInstanceSocketFolder, IsTheRuntimeFolderWhenItIsOursAloneElseOurTemporaryFolder)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QString runtime = dir.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));

    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    EXPECT_EQ(AppInstanceSocket::folder(), runtime);

    const QString fallback = QDir::tempPath() + "/tessary-" + QString::number(::geteuid());
    ::chmod(QFile::encodeName(runtime).constData(), 0755);
    EXPECT_EQ(AppInstanceSocket::folder(), fallback);
    qputenv("XDG_RUNTIME_DIR", "relative/runtime");
    EXPECT_EQ(AppInstanceSocket::folder(), fallback);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(AppInstanceSocket::folder(), fallback);
    struct stat entry {};
    ASSERT_EQ(::stat(QFile::encodeName(fallback).constData(), &entry), 0);
    EXPECT_EQ(entry.st_mode & 0777, 0700u);
    EXPECT_EQ(entry.st_uid, ::geteuid());

    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
}

}
