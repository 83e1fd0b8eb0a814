// The user's preferences kept as one JSON object in a file of our own, by default
// $XDG_CONFIG_HOME/tessary/preferences.json. Changes are written shortly after they are made
// (at most the write delay after the first unwritten change, however many follow, and at the
// latest when the store goes away), each time as a whole new file put in place in
// one step, so the file is never half-written.
//
// A file that cannot be read, or is not a JSON object, reads as no stored values and is left as
// it is; the first write after that keeps it beside the new file as
// "preferences-unreadable.json" rather than destroying what the user may want back.
#pragma once

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Errors/PlatformError.h"

#include <QTimer>

class FileDefaultsStore : public DefaultsStore {
    Q_OBJECT

public:
    // Files larger than this are not ours; they read as unreadable.
    static constexpr qint64 maximumFileBytes = 32 * 1024 * 1024;

    static QString userStorePath();

    // Reads the file at `path` (which need not exist yet).
    explicit FileDefaultsStore(const QString& path, QObject* parent = nullptr);
    ~FileDefaultsStore() override;

    QString path() const { return m_path; }
    // Why the file did not read, when it existed and did not; empty otherwise.
    QString loadProblem() const { return m_loadProblem; }

    // Writes pending changes now.
    std::optional<PlatformError> flush();
    // How long after a change the file is written; 0 writes at the next turn of the event loop.
    void setWriteDelay(int milliseconds) { m_writeTimer.setInterval(milliseconds); }

protected:
    void storedValuesChanged() override;

private:
    void load();
    std::optional<PlatformError> setUnreadableFileAside();

    QString m_path;
    QString m_loadProblem;
    QTimer m_writeTimer;
    QMutex m_writeMutex;
    bool m_dirty = false;
    bool m_fileIsUnreadable = false;
};
