/*
 * Loads the stored preferences once, at construction, and writes them back after a delay. A change
 * sets m_dirty and starts a single-shot timer; the timer, the destructor or a direct caller then
 * runs flush(), which rewrites the whole file from the current stored values. m_writeMutex guards
 * m_dirty and keeps two flushes from overlapping. After a failed read, m_fileIsUnreadable makes
 * the next flush that has changes move the old file away before it writes.
 */
#include "Platform/Defaults/FileDefaultsStore.h"

#include "Platform/Defaults/DefaultsJson.h"
#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/WorkFolders.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(defaultsLog, "tessary.defaults")

// Reads at most `limit` bytes of a regular file; none when it cannot, with `problem` saying why.
std::optional<QByteArray> readBounded(const QString& path, qint64 limit, QString& problem)
{
    UniqueFd fd;
    if (const int error = FilePaths::openRegularFile(path, fd)) {
        // A missing file is the normal first start: `problem` stays empty, and load() takes that
        // to mean nothing is wrong.
        if (error != ENOENT)
            problem = FileErrors::make(error, QStringLiteral("Couldn’t open"), path, false).text;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || info.st_size > limit) {
        problem = QStringLiteral("The preferences file is larger than a preferences file can be.");
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qint64 filled = 0;
    // read() may deliver fewer bytes than asked for, so it is repeated until the buffer is full.
    // Bytes added to the file after fstat() are not read, which keeps the limit valid.
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = FileErrors::make(errno, QStringLiteral("Couldn’t read"), path, false).text;
            return std::nullopt;
        }
        // The file shrank after fstat(); the truncate below cuts off the part of the buffer that
        // was never filled.
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(qsizetype(filled));
    return bytes;
}

}

QString FileDefaultsStore::userStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tessary/preferences.json");
}

FileDefaultsStore::FileDefaultsStore(const QString& path, QObject* parent)
    : DefaultsStore(parent)
    , m_path(path)
{
    m_writeTimer.setSingleShot(true);
    m_writeTimer.setInterval(500);
    connect(&m_writeTimer, &QTimer::timeout, this, [this] {
        if (auto error = flush())
            qCWarning(defaultsLog) << "preferences not saved:" << error->text;
    });
    load();
}

FileDefaultsStore::~FileDefaultsStore()
{
    // Saves what a pending timer has not written yet. This has to happen in the destructor body,
    // while the members here and the base class's stored values still exist.
    if (auto error = flush())
        qCWarning(defaultsLog) << "preferences not saved:" << error->text;
}

void FileDefaultsStore::load()
{
    const auto bytes = readBounded(m_path, maximumFileBytes, m_loadProblem);
    if (!bytes) {
        m_fileIsUnreadable = !m_loadProblem.isEmpty();
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    // Covers broken JSON and valid JSON of another shape, such as [1]; parseError tells the two
    // apart for the message.
    if (!document.isObject()) {
        m_loadProblem = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                      : QStringLiteral("The preferences file holds no JSON object.");
        m_fileIsUnreadable = true;
        return;
    }
    QVariantMap values;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // An entry that does not decode is skipped without affecting the others.
        if (auto value = DefaultsJson::decode(it.value()))
            values.insert(it.key(), *value);
    }
    loadStoredValues(values);
}

void FileDefaultsStore::storedValuesChanged()
{
    {
        // Changes may come from any thread, so the flag is set under the same lock that flush()
        // holds.
        QMutexLocker lock(&m_writeMutex);
        m_dirty = true;
    }
    // A running timer is left to run: restarting it at every change would put the write off for
    // as long as changes keep coming (a watch folder recording each file of a long burst).
    auto schedule = [this] {
        if (!m_writeTimer.isActive())
            m_writeTimer.start();
    };
    // A QTimer can be started only from the thread it lives in, so a change made elsewhere queues
    // the start to that thread's event loop.
    if (QThread::currentThread() == thread())
        schedule();
    else
        QMetaObject::invokeMethod(&m_writeTimer, schedule, Qt::QueuedConnection);
}

std::optional<PlatformError> FileDefaultsStore::setUnreadableFileAside()
{
    const QString aside = FilePaths::parentFolder(m_path) + QStringLiteral("/preferences-unreadable.json");
    auto moved = SafeFileOps::moveToFreeName(m_path, aside);
    // If the file has vanished in the meantime there is nothing to keep, so ENOENT counts as
    // success.
    if (!moved && FileErrors::posixCode(moved.error()) != ENOENT)
        return moved.error();
    return std::nullopt;
}

std::optional<PlatformError> FileDefaultsStore::flush()
{
    // Held until the file is in place: a change made during the write waits to set m_dirty, so it
    // is not lost when the flag is cleared below.
    QMutexLocker lock(&m_writeMutex);
    if (!m_dirty)
        return std::nullopt;
    // A folder we make is private; one that exists is the user's to keep as it is.
    const QString folder = FilePaths::parentFolder(m_path);
    if (!FilePaths::isDirectory(folder)) {
        if (auto error = WorkFolders::ensurePrivateFolder(folder))
            return error;
    }
    // Must come before the replacement, which would otherwise overwrite the unreadable file. On an
    // error the flag stays set and nothing is written, so the next flush tries the move again.
    if (m_fileIsUnreadable) {
        if (auto error = setUnreadableFileAside())
            return error;
        m_fileIsUnreadable = false;
    }
    QJsonObject object;
    const QVariantMap values = storedValues();
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), DefaultsJson::encode(it.value()));
    if (auto error = SafeFileOps::replaceFileAtomically(m_path, QJsonDocument(object).toJson(QJsonDocument::Indented)))
        return error;
    // Cleared only after a successful write; every error return above leaves the changes pending
    // for a later flush.
    m_dirty = false;
    return std::nullopt;
}
