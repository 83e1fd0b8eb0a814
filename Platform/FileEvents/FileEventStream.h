// The file-event stream over a set of folder trees: what the folder watcher reads to learn that
// files appeared or changed. Linux's inotify stands underneath: one instance with a watch per
// folder. Folders that appear while watching (made, or moved in) get watches and are scanned at
// once, because files can land in them before their watch exists.
//
// Delivery: the first change after a quiet spell is delivered at once; later ones are gathered
// for the latency (0.6 s) and delivered together, each path once with its latest id. Ids come
// from EventIdClock.
//
// Start-up replay: asked to start from an earlier id, the stream first reports what changed below
// the roots from that id's moment on (TreeScan::changedSince: files written, files and whole
// folders moved in or renamed, but no status change alone), with ids that follow the change
// times, and then one "history done" report.
//
// Every file report carries the file's change time as the file system has it. The ids order the
// reports; the change time is what a replay compares, so a resume mark kept below a file's
// change time is sure to bring the file back after a restart, whatever the file system's clock
// granularity.
//
// Lost events (a kernel queue overflow) are one "must scan" report; a root that is deleted,
// moved away or unmounted is one "root changed" report carrying the root's path. Where watches
// run out (fs.inotify.max_user_watches) or a root lies on a file system that does not report
// changes (network shares), the stream polls the trees instead.
//
// The stream lives on the thread it is made on (the watcher's queue): it is started, stopped and
// delivers there. It never calls the handler after stop() or after it is destroyed.
#pragma once

#include "Platform/FileEvents/FileEvent.h"
#include "Platform/FileEvents/InotifyWatches.h"
#include "Platform/FileEvents/TreeScan.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <limits>

class QSocketNotifier;

class FileEventStream : public QObject {
    Q_OBJECT
public:
    // "Only what happens from now on": no replay.
    static constexpr quint64 sinceNow = std::numeric_limits<quint64>::max();

    struct Options {
        QStringList roots;
        quint64 since = sinceNow;
        int latencyMs = 600;
        int pollIntervalMs = 2000;
        bool polling = false; // poll even where inotify would work
    };
    using Handler = std::function<void(const FileEventBatch&)>;

    FileEventStream(Options options, Handler handler, QObject* parent = nullptr);
    ~FileEventStream() override;

    void start();
    void stop();

    bool isPolling() const { return m_polling; }

private:
    struct Root {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
        bool lost = false;
    };
    struct Version {
        qint64 size = 0;
        quint64 inode = 0;
    };

    void openInotify();
    void dropNotifier();
    void fallBackToPolling();
    void readInotify();
    void handleRecord(int wd, quint32 mask, const QString& name, FileEventBatch& batch);
    void addFolder(const QString& folder, FileEventBatch& batch);
    void checkRoots(FileEventBatch& batch);
    void rootLost(Root& root, FileEventBatch& batch);
    void poll();
    void takeSnapshot();
    void replay(quint64 since);
    void post(FileEventBatch batch);
    void windowEnded();
    void deliver(const FileEventBatch& batch);

    Options m_options;
    Handler m_handler;
    QList<Root> m_roots;
    InotifyWatches m_watches;
    QSocketNotifier* m_notifier = nullptr; // a child of the stream
    bool m_polling = false;
    bool m_running = false;
    QTimer m_window;      // the coalescing latency
    bool m_windowOpen = false;
    FileEventBatch m_pending;
    QTimer m_pollTimer;   // polling, and the check that the roots are still in place
    QHash<QString, Version> m_snapshot;
    QSet<QString> m_written; // files written to since they were last closed
};
