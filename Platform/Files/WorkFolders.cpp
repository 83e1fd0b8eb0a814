/*
 * Makes folders that other users cannot enter, marks the ones in use, and deletes those left
 * behind. A held folder carries a shared flock, which other processes can test, and an entry in a
 * process-wide set of paths, which lets this process delete its folders without reaching their
 * owners. The sweep asks for an exclusive flock before it deletes a folder, so a live holder
 * anywhere makes it pass on. The set has its own mutex, held for set operations and not during
 * deletion.
 */
#include "Platform/Files/WorkFolders.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WorkFolders {

namespace {

const QString lead = QStringLiteral("Couldn’t use the private folder");

PlatformError refusal(int errnoValue, const QString& path, const QString& reason)
{
    PlatformError error = FileErrors::make(errnoValue, lead, path);
    error.text = lead + QStringLiteral(" “") + FileErrors::shownName(path) + QStringLiteral("”. ") + reason;
    return error;
}

// Uses lstat, so a symbolic link is judged as itself and not by the folder it points to. Type and
// owner are settled before chmod, which would follow a link.
std::optional<PlatformError> checkOwnFolder(const QString& path, const QByteArray& native)
{
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return FileErrors::make(errno, lead, path);
    if (S_ISLNK(info.st_mode))
        return refusal(ELOOP, path, QStringLiteral("It is a symbolic link."));
    if (!S_ISDIR(info.st_mode))
        return refusal(ENOTDIR, path, QStringLiteral("It isn’t a folder."));
    if (info.st_uid != ::geteuid())
        return refusal(EPERM, path, QStringLiteral("It belongs to another user."));
    // The mask takes in the setuid, setgid and sticky bits too: a folder with mode 02700 is also
    // reset to 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return FileErrors::make(errno, lead, path);
    return std::nullopt;
}

}

std::optional<PlatformError> ensurePrivateFolder(const QString& path)
{
    const QString target = FilePaths::standardized(path);
    const QByteArray native = FilePaths::nativePath(target);
    if (native.isEmpty())
        return FileErrors::make(EINVAL, lead, path);
    // mkdir makes one level only, so the parent has to be there first.
    if (auto error = SafeFileOps::createFolder(FilePaths::parentFolder(target)))
        return error;
    // Creating first and inspecting only on EEXIST leaves no gap between a check and the creation
    // in which another user could take the name.
    if (::mkdir(native.constData(), 0700) == 0)
        return std::nullopt;
    if (errno != EEXIST)
        return FileErrors::make(errno, lead, path);
    return checkOwnFolder(target, native);
}

FileResult<QString> userTemporaryFolder()
{
    const QString shared = QDir::tempPath() + QStringLiteral("/tessary-") + QString::number(::geteuid());
    const auto sharedError = ensurePrivateFolder(shared);
    if (!sharedError)
        return shared;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return *sharedError;
    const QString own = cache + QStringLiteral("/tessary/work");
    // When the fallback fails as well, the caller gets the error of the first choice, the shared
    // temporary directory.
    if (ensurePrivateFolder(own))
        return *sharedError;
    return own;
}

FileResult<QString> createUniqueFolder(const QString& parent, const QString& prefix)
{
    const QString path = parent + QLatin1Char('/') + prefix
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QByteArray native = FilePaths::nativePath(path);
    if (native.isEmpty())
        return FileErrors::make(EINVAL, QStringLiteral("Couldn’t create the folder"), path);
    // mkdir fails on any existing name, a link included, so a folder returned from here is always
    // a new one.
    if (::mkdir(native.constData(), 0700) != 0)
        return FileErrors::make(errno, QStringLiteral("Couldn’t create the folder"), path);
    return path;
}

namespace {

// The folders this process holds. Never destroyed: an end that abandons running work removes
// them while static objects may already be going.
struct HeldPaths
{
    std::mutex lock;
    QSet<QString> paths;
};

HeldPaths& heldPaths()
{
    static HeldPaths* const shared = new HeldPaths;
    return *shared;
}

}

// An empty path stands for holding nothing and stays out of the set.
HeldFolder::HeldFolder(QString path, UniqueFd lock)
    : m_path(std::move(path)), m_lock(std::move(lock))
{
    if (m_path.isEmpty())
        return;
    HeldPaths& held = heldPaths();
    std::lock_guard guard(held.lock);
    held.paths.insert(m_path);
}

// The set is keyed by path, not by object, so a move leaves it untouched; emptying the source's
// path keeps its destructor from taking the entry out.
HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, QString())), m_lock(std::move(other.m_lock))
{
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    if (this != &other) {
        // The folder held until now leaves the set and loses its lock before its members are
        // overwritten.
        release();
        m_path = std::exchange(other.m_path, QString());
        m_lock = std::move(other.m_lock);
    }
    return *this;
}

HeldFolder::~HeldFolder()
{
    release();
}

void HeldFolder::release()
{
    if (!m_path.isEmpty()) {
        HeldPaths& held = heldPaths();
        std::lock_guard guard(held.lock);
        held.paths.remove(m_path);
    }
    m_path.clear();
    m_lock.reset();
}

void removeHeldFolders()
{
    QSet<QString> paths;
    {
        HeldPaths& held = heldPaths();
        std::lock_guard guard(held.lock);
        // Works on a copy, so that owners can release their folders while the slow deletion runs
        // without the mutex.
        paths = held.paths;
    }
    for (const QString& path : std::as_const(paths)) {
        // Work still running in the folder may name a file in it while it goes; a few rounds
        // take that too.
        struct stat info {};
        // removeTree also answers false for a folder that is already gone, so ENOENT ends the
        // rounds early.
        for (int round = 0; round < 3 && !removeTree(path); ++round) {
            if (::lstat(FilePaths::nativePath(path).constData(), &info) != 0 && errno == ENOENT)
                break;
        }
    }
}

FileResult<HeldFolder> createHeldFolder(const QString& parent, const QString& prefix)
{
    auto created = createUniqueFolder(parent, prefix);
    if (!created)
        return created.error();
    const QString& path = created.value();
    // A shared lock is enough to make the sweep's exclusive request fail. Until it is taken, the
    // folder's recent modification time is what keeps a sweep with a positive age limit away.
    UniqueFd lock(::open(FilePaths::nativePath(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!lock.isValid() || ::flock(lock.get(), LOCK_SH | LOCK_NB) != 0) {
        // Kept before the clean-up, because rmdir may overwrite errno.
        const int error = errno;
        ::rmdir(FilePaths::nativePath(path).constData());
        return FileErrors::make(error, QStringLiteral("Couldn’t create the folder"), path);
    }
    return HeldFolder(path, std::move(lock));
}

namespace {

// True when the entry may go: ours, not a link, old enough, and (for a folder) held by no one.
// A folder that may go is returned locked in `lock`, so no instance starts using it meanwhile.
bool isStale(const QString& path, qint64 cutoffSeconds, UniqueFd& lock)
{
    const QByteArray native = FilePaths::nativePath(path);
    struct stat info {};
    if (native.isEmpty() || ::lstat(native.constData(), &info) != 0)
        return false;
    // The cutoff itself is still too young: at time 10000 with a limit of 3600 the cutoff is 6400,
    // so an entry modified at 6400 stays and one at 6399 may go.
    if (S_ISLNK(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtim.tv_sec >= cutoffSeconds)
        return false;
    // Leaves `lock` invalid, which tells the sweep to delete the entry as a file.
    if (!S_ISDIR(info.st_mode))
        return true;
    lock = UniqueFd(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // flock locks belong to the open file description, so this fails even for a folder held by
    // this same process.
    return lock.isValid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0;
}

}

int sweepStaleFolders(const QString& parent, const QString& prefix, qint64 olderThanSeconds)
{
    const qint64 cutoff = QDateTime::currentSecsSinceEpoch() - olderThanSeconds;
    int removed = 0;
    QDirIterator entries(parent, {prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // Declared inside the loop so that the exclusive lock lasts until the entry is removed and
        // is dropped before the next one.
        UniqueFd lock;
        if (!isStale(path, cutoff, lock))
            continue;
        // removeRecursively deletes links inside as links; it never follows them out.
        const bool gone = lock.isValid() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (gone)
            ++removed;
    }
    return removed;
}

bool removeTree(const QString& folder)
{
    const QByteArray native = FilePaths::nativePath(folder);
    if (native.isEmpty())
        return false;
    // nftw passes no user data to its callback, so the result travels through a static; one per
    // thread keeps simultaneous removals apart.
    static thread_local bool failed = false;
    failed = false;
    const auto removeOne = [](const char* path, const struct stat*, int, struct FTW*) {
        if (::remove(path) != 0)
            failed = true;
        return 0; // go on: remove as much as can be removed
    };
    // FTW_DEPTH visits the contents before their folder, which remove() could not delete while it
    // is full; FTW_PHYS keeps the walk from following links. At most 16 directories are open at
    // once.
    if (::nftw(native.constData(), removeOne, 16, FTW_DEPTH | FTW_PHYS) != 0)
        return false;
    return !failed;
}

}
