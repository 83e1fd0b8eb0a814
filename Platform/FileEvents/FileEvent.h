// One change reported by the file-event stream: the path it concerns, the event id it was given,
// when the file changed and what kind of report it is. The flag values are the ones the folder watcher tests for.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

struct FileEvent {
    enum Flag : quint32 {
        none = 0,
        // Events were lost (the kernel queue overflowed): the receiver must scan its folders.
        mustScanSubDirs = 0x01,
        // The start-up replay of changes since the requested id is complete.
        historyDone = 0x10,
        // A watched root folder was deleted, moved away or unmounted; the path is that root.
        rootChanged = 0x20,
    };

    QString path;      // absolute; empty for reports that concern no single item
    quint64 id = 0;
    quint32 flags = none;
    // When the file last changed as the file system tells it (microseconds since 1970; the
    // folder's change time for a file that came in with a whole folder); 0 when unknown. Ids
    // order the reports; this is what the start-up replay compares with a mark, so a resume
    // mark kept below it is sure to bring the file back.
    quint64 changed = 0;

    bool operator==(const FileEvent&) const = default;
};

using FileEventBatch = QList<FileEvent>;
