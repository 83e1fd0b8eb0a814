/*
 * A second thread polls an inotify descriptor and tests each new name in the folder. The first
 * temporary name makes it send the signal, store the path and end. The descriptor is opened before
 * that thread starts and closed after it is joined, so the thread does not read a closed one. A
 * mutex guards the path, and two atomic flags carry "stop" in and "done" out.
 */
#include "support/KillAtTemporary.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/SafeFileOps.h"

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

KillAtTemporary::KillAtTemporary(const QString& folder, pid_t process, int signalNumber)
    : m_folder(folder), m_process(process), m_signal(signalNumber)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && ::inotify_add_watch(m_fd, FilePaths::nativePath(folder).constData(), IN_CREATE | IN_MOVED_TO) < 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0)
        m_thread = std::thread([this] { watch(); });
}

KillAtTemporary::~KillAtTemporary()
{
    m_stopping.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

QString KillAtTemporary::temporary() const
{
    std::lock_guard guard(m_lock);
    return m_temporary;
}

void KillAtTemporary::watch()
{
    alignas(struct inotify_event) char buffer[16384];
    while (!m_stopping.load() && !m_fired.load()) {
        struct pollfd ready {m_fd, POLLIN, 0};
        // The 20 ms limit lets the loop notice m_stopping, so the destructor's join does not hang
        // in a quiet folder.
        if (::poll(&ready, 1, 20) <= 0)
            continue;
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        for (ssize_t at = 0; got > 0 && at < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            if (event->len == 0)
                continue;
            const QString path = FilePaths::joined(m_folder, NativeNames::decode(QByteArray(event->name)));
            if (!SafeFileOps::isTemporaryName(path))
                continue;
            ::kill(m_process, m_signal);
            {
                std::lock_guard guard(m_lock);
                m_temporary = path;
            }
            // Set after the path is stored, so whoever sees fired() return true also finds
            // temporary() filled.
            m_fired.store(true);
            return;
        }
    }
}
