// Sends a signal to a process the moment one of Tessary's hidden temporary files appears in a
// folder: the file is being written then, and a SIGKILL there is what a crash or a power cut
// does to a write. The folder is watched with inotify on a thread of its own, so the signal goes
// out at once whatever the test's own thread is busy with.
#pragma once

#include <QString>

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <thread>

class KillAtTemporary
{
public:
    // Watches `folder` from now on; `process` gets `signalNumber` once, at the first temporary file
    // (0 only notes that one appeared).
    KillAtTemporary(const QString& folder, pid_t process, int signalNumber);
    ~KillAtTemporary();
    KillAtTemporary(const KillAtTemporary&) = delete;
    KillAtTemporary& operator=(const KillAtTemporary&) = delete;

    // False when the folder could not be watched.
    bool isWatching() const { return m_fd >= 0; }
    bool fired() const { return m_fired.load(); }
    // The path of the temporary file the signal was sent at.
    QString temporary() const;

private:
    void watch();

    QString m_folder;
    pid_t m_process;
    int m_signal;
    int m_fd = -1;
    std::atomic<bool> m_fired{false};
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_lock;
    QString m_temporary; // guarded by m_lock
    std::thread m_thread;
};
