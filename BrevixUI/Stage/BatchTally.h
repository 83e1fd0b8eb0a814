#pragma once
// The hero's figures for a whole batch, from a snapshot alone: which mode the batch is in and its
// payload, the saving range of a batch with several outputs per picture, the line of one picture,
// the batch told as one picture line, and the output lines under a list row. Pure functions of
// their arguments, so proofs and snapshots build them from sample data without a model.
//
// Per cents are computed in double precision from byte counts and rounded half away from zero.
// Nothing here divides by a sum below 1 byte; byte sums saturate instead of wrapping.

#include "BrevixUI/Stage/HeroBlockMode.h"
#include "BrevixUI/Stage/OutputChild.h"

#include "BrevixUI/AppModel/AppModelTypes.h"

#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QList>
#include <QString>

#include <optional>

namespace Stage {

// The batch's mode: working, a set of several outputs, saved, keep or nowin for pictures that
// are already as small as they get, grown (saved with a "+N%" growth) for a finished batch whose
// results are larger, else queued.
HeroBlock::Mode batchTally(const BatchSnapshot& snapshot);

// The saving of each output row over the finished pictures: "−40% each", "−60% to −20%",
// "−20% to +5%", or "measuring" while no row has a measured output.
QString eachLine(const QList<BatchItem>& items);

// The line of one picture. `resultBytes` is the size to show for its result (none while there is
// none); a picture that grew, saved under 1 % or is already optimal shows only its original.
HeroBlock::Mode filesLine(const BatchItem& item, const QString& format, std::optional<qint64> resultBytes,
                          bool isStale, bool working);

// The batch told as one picture line while the grid shows the batch total. `shownProcessing` is
// whether the batch as the user sees it is being compressed; `held` the totals of the last fully
// measured batch, kept on screen (stale) while the same pictures are compressed again.
HeroBlock::Mode batchTotalMode(const BatchSnapshot& snapshot, const QString& format, bool shownProcessing,
                               const std::optional<AppModelTypes::BatchTotals>& held);

// False when no picture counts; otherwise whether every counted picture is measured.
bool countMatching(const QList<BatchItem>& items);

// The extra outputs under a picture's list row, in the picture's output order; none for a
// picture with at most one output.
QList<OutputChild> outputChildren(const BatchItem& item, const CompressionSettings& settings);

}
