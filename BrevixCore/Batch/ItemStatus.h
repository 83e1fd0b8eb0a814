#pragma once

// Where one picture of the batch stands. Statuses move queued → processing → ready or failed,
// ready → saved, queued or processing → cancelled, and back to queued when the picture is
// resumed, edited or retried; the engine makes every move.

#include <QString>

struct ItemStatus
{
    enum class Kind {
        queued,     // waiting for a job
        processing, // a job is running
        ready,      // outputs staged, not yet saved
        saved,      // outputs saved
        cancelled,  // called off because the batch was stopped
        failed,     // with a reason shown to the user
    };

    Kind kind = Kind::queued;
    QString reason; // failed only
    // Failed only: the picture was read, but its file could not be made (an encoder failed or
    // refused it), so it is said to be one that couldn't be compressed rather than read.
    bool inEncoding = false;

    static ItemStatus queued() { return {Kind::queued, {}}; }
    static ItemStatus processing() { return {Kind::processing, {}}; }
    static ItemStatus ready() { return {Kind::ready, {}}; }
    static ItemStatus saved() { return {Kind::saved, {}}; }
    static ItemStatus cancelled() { return {Kind::cancelled, {}}; }
    static ItemStatus failed(const QString& reason) { return {Kind::failed, reason}; }
    static ItemStatus failedInEncoding(const QString& reason) { return {Kind::failed, reason, true}; }

    // The reason of a file that is not a picture this system can read; the engine never queues
    // an item that failed with exactly this reason again.
    static QString unsupportedReason() { return QStringLiteral("Not a supported image type"); }
    bool isUnsupported() const { return kind == Kind::failed && reason == unsupportedReason(); }

    bool is(Kind k) const { return kind == k; }
    bool isQueuedOrProcessing() const { return kind == Kind::queued || kind == Kind::processing; }
    bool isReadyOrSaved() const { return kind == Kind::ready || kind == Kind::saved; }

    // Same case, and for failed the same reason and stage; a reason left on any other case is
    // ignored.
    bool operator==(const ItemStatus& other) const
    {
        return kind == other.kind && (kind != Kind::failed || (reason == other.reason && inEncoding == other.inEncoding));
    }
};
