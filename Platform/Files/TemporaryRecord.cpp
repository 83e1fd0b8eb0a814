#include "Platform/Files/TemporaryRecord.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/UniqueFd.h"
#include "Platform/Files/WorkFolders.h"

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A record file is text, one line per change: "+" and the percent-encoded path before a temporary
// file is created, "-" and the path once it is gone. A line cut short by a kill (no line feed)
// counts for nothing. Each process names its record after a new UUID; it is made as "<uuid>.new",
// locked, and only then renamed to "<uuid>.record", so that no sweep ever finds it unlocked.
namespace TemporaryRecord {

namespace {

const QString recordSuffix = QStringLiteral(".record");
const QString newSuffix = QStringLiteral(".new");
// A record that never got its final name is older than this only when its process died making it.
constexpr qint64 unnamedRecordAgeSeconds = 3600;
// No record of ours comes near this; a longer file is read this far.
constexpr qint64 readLimit = qint64(64) << 20;

enum class Mode { off, on, stopped };

struct State {
    std::mutex lock;
    Mode mode = Mode::off;
    UniqueFd file;      // the record, holding its shared lock
    QByteArray path;    // its native path
    QString folder;
    QSet<QByteArray> listed; // the temporary files on the record now
};

// Never destroyed: threads still writing when the process ends find it there.
State& state()
{
    static State* const shared = new State;
    return *shared;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype size = bytes.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

QByteArray line(char sign, const QByteArray& path)
{
    return sign + path.toPercentEncoding("/") + '\n';
}

// Appends one change; with `flush`, on disk before it returns.
bool append(State& s, char sign, const QByteArray& path, bool flush)
{
    const int saved = errno;
    const bool done = writeAll(s.file.get(), line(sign, path)) && (!flush || ::fdatasync(s.file.get()) == 0);
    errno = saved;
    return done;
}

// The paths a record lists, in the order they were added.
QList<QByteArray> listedIn(const QByteArray& content)
{
    QList<QByteArray> listed;
    qsizetype start = 0;
    for (qsizetype end = content.indexOf('\n'); end >= 0; start = end + 1, end = content.indexOf('\n', start)) {
        const QByteArray entry = content.mid(start, end - start);
        if (entry.size() < 2 || (entry.front() != '+' && entry.front() != '-'))
            continue;
        const QByteArray path = QByteArray::fromPercentEncoding(entry.mid(1));
        if (path.isEmpty() || path.contains('\0'))
            continue;
        listed.removeAll(path);
        if (entry.front() == '+')
            listed.append(path);
    }
    return listed;
}

QByteArray readAll(int fd)
{
    QByteArray content;
    char buffer[65536];
    while (content.size() < readLimit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, got);
    }
    return content;
}

enum class Outcome { removed, gone, keptForLater };

// One listed path: removed when it is one of our temporary files; forgotten when nothing of
// ours is there (gone, its folder gone, or the name holds something else); kept for a later
// start when it cannot be looked at or removed now.
Outcome removeListed(const QByteArray& path)
{
    if (!SafeFileOps::isTemporaryName(NativeNames::decode(path)))
        return Outcome::gone;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Outcome::gone : Outcome::keptForLater;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return Outcome::gone;
    if (::unlink(path.constData()) == 0)
        return Outcome::removed;
    return errno == ENOENT ? Outcome::gone : Outcome::keptForLater;
}

// One record file of the folder; the number of files removed.
int sweepRecord(const QByteArray& path)
{
    UniqueFd fd(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {}, named {};
    if (!fd.isValid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid())
        return 0;
    // Held by a running process (this one's own included): its files are in use.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return 0;
    // Another start's sweep may have dealt with it since it was opened here.
    if (::lstat(path.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return 0;
    int removed = 0;
    QList<QByteArray> kept;
    for (const QByteArray& listed : listedIn(readAll(fd.get()))) {
        switch (removeListed(listed)) {
        case Outcome::removed:
            ++removed;
            break;
        case Outcome::keptForLater:
            kept.append(listed);
            break;
        case Outcome::gone:
            break;
        }
    }
    if (kept.isEmpty()) {
        ::unlink(path.constData());
        return removed;
    }
    QByteArray rest;
    for (const QByteArray& listed : kept)
        rest += line('+', listed);
    if (::ftruncate(fd.get(), 0) == 0 && ::lseek(fd.get(), 0, SEEK_SET) == 0 && writeAll(fd.get(), rest))
        ::fdatasync(fd.get());
    return removed;
}

// A record its process never got to name (killed while beginning it) lists nothing.
void sweepUnnamedRecord(const QByteArray& path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && info.st_mtim.tv_sec < QDateTime::currentSecsSinceEpoch() - unnamedRecordAgeSeconds)
        ::unlink(path.constData());
}

}

QString defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tessary/Temporary files");
}

namespace {

// The record file, made at the first temporary file it lists: a run that never writes one (where
// every file system at hand has unnamed files) leaves nothing in the folder.
bool ensureFile(State& s)
{
    if (s.file.isValid())
        return true;
    if (WorkFolders::ensurePrivateFolder(s.folder))
        return false;
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray made = FilePaths::nativePath(FilePaths::joined(s.folder, name + newSuffix));
    const QByteArray path = FilePaths::nativePath(FilePaths::joined(s.folder, name + recordSuffix));
    if (made.isEmpty() || path.isEmpty())
        return false;
    UniqueFd file(::open(made.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isValid())
        return false;
    if (::flock(file.get(), LOCK_SH | LOCK_NB) != 0 || ::rename(made.constData(), path.constData()) != 0) {
        ::unlink(made.constData());
        return false;
    }
    SafeFileOps::syncFolder(s.folder);
    s.file = std::move(file);
    s.path = path;
    return true;
}

}

bool begin(const QString& folder)
{
    State& s = state();
    std::lock_guard guard(s.lock);
    if (s.mode == Mode::on)
        return true;
    if (folder.isEmpty() || FilePaths::nativePath(folder).isEmpty())
        return false;
    s.folder = folder;
    s.listed.clear();
    s.mode = Mode::on;
    return true;
}

void end()
{
    State& s = state();
    std::lock_guard guard(s.lock);
    if (s.file.isValid() && s.listed.isEmpty())
        ::unlink(s.path.constData());
    s.file.reset();
    s.path.clear();
    s.folder.clear();
    s.listed.clear();
    s.mode = Mode::off;
}

QString folder()
{
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.folder;
}

int createListed(const QByteArray& path, int mode)
{
    const auto create = [&] { return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode)); };
    State& s = state();
    // Held while the file is created, so that removeAllAndStop never misses one being made.
    std::lock_guard guard(s.lock);
    if (s.mode == Mode::stopped) {
        errno = ECANCELED;
        return -1;
    }
    if (s.mode == Mode::off || s.listed.contains(path))
        return create();
    // A record that cannot be written leaves this one write unrecorded rather than failed.
    if (!ensureFile(s) || !append(s, '+', path, true))
        return create();
    const int fd = create();
    if (fd >= 0) {
        s.listed.insert(path);
        return fd;
    }
    // Not ours (taken by another file) or never made: off the record before anyone could read
    // it as ours.
    append(s, '-', path, true);
    return -1;
}

void unlist(const QByteArray& path)
{
    State& s = state();
    std::lock_guard guard(s.lock);
    if (s.mode != Mode::on || !s.file.isValid() || !s.listed.remove(path))
        return;
    const int saved = errno;
    // Nothing listed: the record starts afresh, so that a long run keeps it small. Neither needs
    // to reach the disk at once: a name left listed by a power cut names nothing any more.
    if (s.listed.isEmpty()) {
        if (::ftruncate(s.file.get(), 0) != 0)
            append(s, '-', path, false);
    } else {
        append(s, '-', path, false);
    }
    errno = saved;
}

void removeAllAndStop()
{
    State& s = state();
    std::lock_guard guard(s.lock);
    for (const QByteArray& path : std::as_const(s.listed))
        ::unlink(path.constData());
    s.listed.clear();
    if (s.file.isValid())
        ::unlink(s.path.constData());
    s.file.reset();
    s.mode = Mode::stopped;
}

int sweep(const QString& folder)
{
    const std::optional<QStringList> names = FilePaths::entryNames(folder);
    if (!names)
        return 0;
    int removed = 0;
    for (const QString& name : *names) {
        const QByteArray path = FilePaths::nativePath(FilePaths::joined(folder, name));
        if (path.isEmpty())
            continue;
        if (name.endsWith(recordSuffix))
            removed += sweepRecord(path);
        else if (name.endsWith(newSuffix))
            sweepUnnamedRecord(path);
    }
    return removed;
}

int sweepLeftovers()
{
    const QString recordFolder = folder();
    return recordFolder.isEmpty() ? 0 : sweep(recordFolder);
}

}
