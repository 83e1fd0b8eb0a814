#include "Platform/FileEvents/FileEventStream.h"

#include "Platform/FileEvents/EventIdClock.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/FilePaths.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// File systems whose changes made elsewhere never reach inotify: NFS, SMB/CIFS (both
// generations) and 9p. Their trees are polled.
bool reportsNoChanges(const QString& folder)
{
    struct statfs info {};
    if (::statfs(FilePaths::nativePath(folder).constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:
    case 0x517BUL:
    case 0xFF534D42UL:
    case 0xFE534D42UL:
    case 0x01021997UL:
        return true;
    default:
        return false;
    }
}

// One report per path (with its latest id), in the order the paths were first reported;
// flagged reports pass unchanged.
FileEventBatch coalesced(const FileEventBatch& batch)
{
    FileEventBatch out;
    QHash<QString, qsizetype> at;
    for (const FileEvent& event : batch) {
        if (event.flags != FileEvent::none || event.path.isEmpty()) {
            out.append(event);
            continue;
        }
        const auto found = at.constFind(event.path);
        if (found == at.constEnd()) {
            at.insert(event.path, out.size());
            out.append(event);
        } else {
            out[*found].id = std::max(out[*found].id, event.id);
            out[*found].changed = std::max(out[*found].changed, event.changed);
        }
    }
    return out;
}

using FilePaths::joined;

}

FileEventStream::FileEventStream(Options options, Handler handler, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_handler(std::move(handler))
{
    m_window.setSingleShot(true);
    m_window.setInterval(std::max(0, m_options.latencyMs));
    connect(&m_window, &QTimer::timeout, this, &FileEventStream::windowEnded);
    m_pollTimer.setInterval(std::max(10, m_options.pollIntervalMs));
    connect(&m_pollTimer, &QTimer::timeout, this, &FileEventStream::poll);
}

FileEventStream::~FileEventStream()
{
    stop();
}

void FileEventStream::start()
{
    stop();
    m_running = true;
    m_roots.clear();
    FileEventBatch batch;
    bool polling = m_options.polling;
    for (const QString& path : m_options.roots) {
        Root root{FilePaths::standardized(path)};
        m_roots.append(root);
        struct stat info {};
        if (::stat(FilePaths::nativePath(root.path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            rootLost(m_roots.last(), batch);
            continue;
        }
        m_roots.last().device = info.st_dev;
        m_roots.last().inode = info.st_ino;
        polling = polling || reportsNoChanges(root.path);
    }
    if (polling)
        fallBackToPolling();
    else
        openInotify();
    m_pollTimer.start();
    if (!batch.isEmpty())
        post(batch);
    if (m_options.since != sinceNow) {
        const quint64 since = m_options.since;
        QMetaObject::invokeMethod(this, [this, since] { replay(since); }, Qt::QueuedConnection);
    }
}

void FileEventStream::stop()
{
    m_running = false;
    dropNotifier();
    m_watches.close();
    m_window.stop();
    m_windowOpen = false;
    m_pending.clear();
    m_pollTimer.stop();
    m_snapshot.clear();
    m_written.clear();
    m_polling = false;
}

void FileEventStream::openInotify()
{
    if (!m_watches.open()) {
        fallBackToPolling();
        return;
    }
    for (const Root& root : std::as_const(m_roots)) {
        if (root.lost)
            continue;
        if (m_watches.addTree(root.path) == InotifyWatches::Added::outOfWatches) {
            fallBackToPolling();
            return;
        }
    }
    m_notifier = new QSocketNotifier(m_watches.fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FileEventStream::readInotify);
}

// The notifier may be the one whose signal is being handled: it goes once control is back in
// the event loop.
void FileEventStream::dropNotifier()
{
    if (!m_notifier)
        return;
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
}

void FileEventStream::fallBackToPolling()
{
    const bool wasWatching = m_notifier != nullptr;
    dropNotifier();
    m_watches.close();
    m_polling = true;
    takeSnapshot();
    // Changes between the last inotify report and the snapshot would otherwise be lost.
    if (wasWatching)
        post({FileEvent{QString(), EventIdClock::nextNow(), FileEvent::mustScanSubDirs}});
}

void FileEventStream::readInotify()
{
    alignas(inotify_event) char buffer[64 * 1024];
    FileEventBatch batch;
    while (m_notifier) {
        const ssize_t got = ::read(m_watches.fd(), buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto* record = reinterpret_cast<const inotify_event*>(buffer + at);
            // Names are bytes: decoded so that encoding gives the same bytes back.
            const QString name = record->len ? NativeNames::decode(record->name) : QString();
            handleRecord(record->wd, record->mask, name, batch);
            at += sizeof(inotify_event) + record->len;
        }
    }
    checkRoots(batch);
    post(batch);
}

void FileEventStream::handleRecord(int wd, quint32 mask, const QString& name, FileEventBatch& batch)
{
    if (mask & IN_Q_OVERFLOW) {
        batch.append({QString(), EventIdClock::nextNow(), FileEvent::mustScanSubDirs});
        return;
    }
    const std::optional<QString> folder = m_watches.folder(wd);
    if (name.isEmpty()) {
        // Events about a watched folder itself: only a root's matter.
        if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
            for (Root& root : m_roots)
                if (folder && root.path == *folder)
                    rootLost(root, batch);
        }
        if (mask & IN_IGNORED)
            m_watches.forget(wd);
        return;
    }
    if (!folder)
        return;
    const QString path = joined(*folder, name);
    if (mask & IN_ISDIR) {
        if (mask & (IN_CREATE | IN_MOVED_TO))
            addFolder(path, batch);
        else if (mask & (IN_MOVED_FROM | IN_DELETE))
            m_watches.removeTree(path);
        return;
    }
    // A close after writing counts only when something was written: touch opens a file for
    // writing and closes it again without changing a byte.
    if (mask & (IN_CREATE | IN_MODIFY))
        m_written.insert(path);
    const bool wroteAndClosed = (mask & IN_CLOSE_WRITE) && m_written.remove(path);
    if ((mask & (IN_CREATE | IN_MOVED_TO | IN_MODIFY)) || wroteAndClosed)
        batch.append({path, EventIdClock::nextNow(), FileEvent::none, TreeScan::changeMicros(path)});
    if (mask & (IN_DELETE | IN_MOVED_FROM))
        m_written.remove(path);
}

void FileEventStream::addFolder(const QString& folder, FileEventBatch& batch)
{
    // Watch first, then list: a file landing in between is reported twice rather than never.
    const InotifyWatches::Added added = m_watches.addTree(folder);
    // Files that came in with the folder keep their old times: the folder's own change time is
    // the one a replay would find them by.
    const quint64 folderChanged = TreeScan::changeMicros(folder);
    for (const ScannedFile& file : TreeScan::files(folder))
        batch.append({file.path, EventIdClock::nextNow(), FileEvent::none, std::max(file.changeMicros, folderChanged)});
    if (added == InotifyWatches::Added::outOfWatches)
        fallBackToPolling();
}

void FileEventStream::checkRoots(FileEventBatch& batch)
{
    for (Root& root : m_roots) {
        if (root.lost)
            continue;
        struct stat info {};
        const bool there = ::stat(FilePaths::nativePath(root.path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && quint64(info.st_dev) == root.device && quint64(info.st_ino) == root.inode;
        if (!there)
            rootLost(root, batch);
    }
}

void FileEventStream::rootLost(Root& root, FileEventBatch& batch)
{
    if (root.lost)
        return;
    root.lost = true;
    if (m_watches.fd() >= 0)
        m_watches.removeTree(root.path);
    batch.append({root.path, EventIdClock::nextNow(), FileEvent::rootChanged});
}

void FileEventStream::poll()
{
    FileEventBatch batch;
    checkRoots(batch);
    if (m_polling) {
        QHash<QString, Version> now;
        for (const Root& root : std::as_const(m_roots)) {
            if (root.lost)
                continue;
            for (const ScannedFile& file : TreeScan::files(root.path)) {
                const Version version{file.size, file.inode};
                const auto before = m_snapshot.constFind(file.path);
                // File number and size, as in a file's signature: a touch or chmod is no change.
                const bool changed = before == m_snapshot.constEnd() || before->size != version.size
                    || before->inode != version.inode;
                if (changed)
                    batch.append({file.path, EventIdClock::nextNow(), FileEvent::none, file.changeMicros});
                now.insert(file.path, version);
            }
        }
        m_snapshot = std::move(now);
    }
    post(batch);
}

void FileEventStream::takeSnapshot()
{
    m_snapshot.clear();
    for (const Root& root : std::as_const(m_roots)) {
        if (root.lost)
            continue;
        for (const ScannedFile& file : TreeScan::files(root.path))
            m_snapshot.insert(file.path, {file.size, file.inode});
    }
}

void FileEventStream::replay(quint64 since)
{
    if (!m_running)
        return;
    FileEventBatch batch;
    const quint64 now = EventIdClock::now();
    for (const Root& root : std::as_const(m_roots)) {
        if (root.lost)
            continue;
        for (const ScannedFile& file : TreeScan::changedSince(root.path, since)) {
            // The id follows the change time, so that a folder whose own mark lies above the
            // change skips the file; a change at the mark itself is included (file times are
            // coarse, and a file changed in the same tick as the last one dealt with may not
            // have been), and the finished records keep it from being done twice.
            const quint64 id = std::max(since + 1, std::min(file.changeMicros + 1, now));
            batch.append({file.path, id, FileEvent::none, file.changeMicros});
        }
    }
    batch.append({QString(), EventIdClock::nextNow(), FileEvent::historyDone});
    post(batch);
}

void FileEventStream::post(FileEventBatch batch)
{
    if (batch.isEmpty() || !m_running)
        return;
    if (m_windowOpen) {
        m_pending.append(batch);
        return;
    }
    m_windowOpen = true;
    m_window.start();
    deliver(coalesced(batch));
}

void FileEventStream::windowEnded()
{
    if (m_pending.isEmpty()) {
        m_windowOpen = false;
        return;
    }
    const FileEventBatch batch = coalesced(std::exchange(m_pending, {}));
    m_window.start();
    deliver(batch);
}

void FileEventStream::deliver(const FileEventBatch& batch)
{
    if (m_running && m_handler)
        m_handler(batch);
}
