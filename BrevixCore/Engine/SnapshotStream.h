#pragma once
// One subscriber's stream of batch snapshots. It lives on the subscriber's thread and emits
// `received` for every snapshot in the order the engine published it, starting with the batch as
// it was when the stream was made; nothing is dropped or merged. Deleting the stream ends the
// subscription.

#include "BrevixCore/Batch/BatchSnapshot.h"

#include <QObject>

#include <memory>

using BatchSnapshotPtr = std::shared_ptr<const BatchSnapshot>;

class SnapshotStream : public QObject
{
    Q_OBJECT
public:
    explicit SnapshotStream(QObject* parent = nullptr) : QObject(parent) {}

    // The last snapshot received, or none before the first.
    const BatchSnapshotPtr& latest() const { return m_latest; }
    int receivedCount() const { return m_count; }

    void deliver(const BatchSnapshotPtr& snapshot)
    {
        m_latest = snapshot;
        ++m_count;
        emit received(snapshot);
    }

signals:
    void received(const BatchSnapshotPtr& snapshot);

private:
    BatchSnapshotPtr m_latest;
    int m_count = 0;
};

// The engine's end of one stream: lives on the engine's thread; its queued signal carries each
// snapshot across in order.
class SnapshotSender : public QObject
{
    Q_OBJECT
signals:
    void send(const BatchSnapshotPtr& snapshot);
};
