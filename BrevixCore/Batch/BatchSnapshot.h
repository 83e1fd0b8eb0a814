#pragma once

// The published state of the whole batch at one moment, with the counts and totals the
// interface shows. The engine publishes a new one on every change; views redraw only when it
// differs from the one they hold, so equality here decides redrawing.

#include "BrevixCore/Batch/BatchChanges.h"
#include "BrevixCore/Batch/BatchItem.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

struct BatchSnapshot
{
    QList<BatchItem> items; // in the batch's order
    bool isProcessing = false; // work is running or about to run
    int outputsInTheSet = 0; // extra output rows in the batch settings, ticked or not
    QSet<int> renamePending; // saved pictures whose names the current rule would now change
    // Where its pictures changed since earlier snapshots (BatchChanges.h), as the engine made it;
    // none for a snapshot made elsewhere. Not part of the value: equality ignores it. Whoever
    // changes a snapshot's pictures must drop it (`forgetChanges`): a copy edited after it was
    // detached from the engine's list is caught by its storage and compared whole, but the only
    // holder of a list edits it in place, and nothing can tell that edit from the record.
    struct Changes
    {
        BatchChanges::Ptr record;
        bool operator==(const Changes&) const { return true; }
    };
    Changes changes;

    bool operator==(const BatchSnapshot&) const = default;
    // The places (ascending) whose pictures may differ between `earlierItems`, a snapshot's list
    // with its record `earlier`, and `items` with its record `now`, when the engine made both and
    // the later follows from the earlier by places; none: compare everything. A view of a
    // snapshot's pictures keeps the list with its record for this.
    static std::optional<std::vector<int>> changedPlaces(const QList<BatchItem>& earlierItems, const Changes& earlier,
                                                         const QList<BatchItem>& items, const Changes& now);
    std::optional<std::vector<int>> changedPlacesSince(const BatchSnapshot& earlier) const
    {
        return changedPlaces(earlier.items, earlier.changes, items, changes);
    }
    // The same since the serial of a snapshot a reader made parts of its own from (0: none).
    std::optional<std::vector<int>> changedPlacesSince(quint64 earlierSerial) const;
    // 0 for a snapshot without a record.
    quint64 serial() const { return changes.record ? changes.record->serial() : 0; }
    // Whether the list is still the one its record was made for (as far as its storage tells).
    bool listAsRecorded() const { return changes.record && changes.record->describes(items.constData()); }
    void forgetChanges() { changes = {}; }
    // Equal, its pictures known at once where both copies carry the same version.
    bool sameAs(const BatchSnapshot& other) const;

    int readyCount() const;
    int savedCount() const;
    int queuedCount() const;
    int cancelledCount() const;
    int failedWithoutResultCount() const;
    // Pictures whose diagnosis says compressing them wins, failed ones left out.
    int diagnosedWinCount() const;
    // The first picture, in the batch's order, that is processing, that failed, or whose save
    // failed; none when there is none. Found without walking the pictures before it.
    const BatchItem* firstProcessing() const;
    const BatchItem* firstFailed() const;
    const BatchItem* firstWithSaveFailure() const;
    int redoCount() const;
    int activeCount() const;  // queued or processing
    int processingCount() const;
    int settledCount() const; // neither queued nor processing
    // The settled share of the batch, 0 for an empty batch.
    double progress() const;
    // Outputs of the ready and saved pictures.
    qint64 outputCount() const;
    bool hasSeveralOutputs() const;

    // (original bytes, result bytes) of each ready or saved picture whose result is known.
    QList<std::pair<qint64, qint64>> finishedPairs() const;
    qint64 totalOriginalBytes() const;
    qint64 totalResultBytes() const;
    // What the pictures that shrank saved; pictures that grew add nothing.
    qint64 savedBytes() const;
    // The whole per cent saved over the finished pictures; none when nothing was saved.
    std::optional<int> savedPercent() const;
    // The three finished figures above, and the settled count, in one pass: for a view that
    // shows several of them on every refresh of a batch of thousands.
    struct Figures
    {
        qint64 originalBytes = 0;
        qint64 resultBytes = 0;
        qint64 savedBytes = 0;
        int settled = 0;
        std::optional<int> savedPercent() const;
    };
    Figures figures() const;
    // The originals of every picture but those that failed without any result.
    qint64 originalBytesInPlay() const;

private:
    struct Tally;
    // This snapshot's counts, kept for the snapshot tallied last on the calling thread.
    static const Tally& followedTally(const BatchSnapshot& snapshot);

public:
    // The one source format of the batch, "N formats", or none.
    std::optional<QString> sourceFormats() const;
};
