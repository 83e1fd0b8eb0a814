#pragma once

// The published state of the whole batch at one moment, with the counts and totals the
// interface shows. The engine publishes a new one on every change; views redraw only when it
// differs from the one they hold, so equality here decides redrawing.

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

    bool operator==(const BatchSnapshot&) const = default;
    // Equal, its pictures known at once where both copies carry the same version.
    bool sameAs(const BatchSnapshot& other) const;

    int readyCount() const;
    int savedCount() const;
    int redoCount() const;
    int activeCount() const;  // queued or processing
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
    // The one source format of the batch, "N formats", or none.
    std::optional<QString> sourceFormats() const;
};
