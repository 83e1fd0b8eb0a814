#pragma once
// Compresses many files with one built-in preset, several at once, for `tessary compress`: each
// file goes through ShortcutRun exactly as it would alone, on a pool of threads as large as the
// engine's, and a file starts only when the engine's memory rule admits its picture beside those
// running. Among the files that may run ahead of the first one not handed back yet, those expected
// to take the most work start first (expectedWork), so that no long picture keeps the batch
// waiting at its end while the other cores idle; the first one refused holds back the others
// until a running one ends, so that a large picture is never passed over for good. Each file's
// result is handed back on the calling thread in input order, as soon as it and every file
// before it are done, so a caller writes and reports in the order it was given the files and gets
// the bytes a run of one file at a time gives.

#include "BrevixCore/Input/ShortcutRun.h"

#include <QSize>

#include <functional>
#include <optional>

namespace CompressBatch {

struct Options
{
    std::optional<int> poolSize;        // none: the engine's automatic pool
    std::optional<qint64> memoryBudget; // none: the engine's automatic budget
    // The stored size of a file's picture, none when unknown (then it counts as no work and no
    // memory). Unset: the real probe, which reads only as far as the headers.
    std::function<std::optional<QSize>(const QString&)> sizeProbe;
    ShortcutRun::Encoder encoder; // unset: the pipeline's
    // Called on a pool thread with a file's run as soon as it is done, before it waits for the
    // files ahead of it to be handed back: for the part of a caller's work on a result that need
    // not keep the input order (its bytes written to disk, say). `index` is the file's place in the
    // list; what the call leaves in the run is what is handed back. Whatever it throws is ignored.
    std::function<void(qsizetype index, ShortcutRun::Run& run)> prepare;
    // Called on the calling thread once the files handed back one after the other are all done
    // with, before the batch waits for the next one (and after the last): for a caller that ends
    // its work on such a group at once (its files' folder flushed to disk, say) before it reports.
    std::function<void()> caughtUp;
};

// Called once for each file, in input order, on the thread that called run().
using Deliver = std::function<void(const QString& file, const ShortcutRun::Run& run)>;

// Refuses an unknown preset before any file is opened; otherwise every file is delivered. A file
// whose compression throws is delivered among the unreadable ones; the others go on.
std::optional<ShortcutRun::UnknownPreset> run(const QStringList& files, const QString& presetID,
                                              const Deliver& deliver, const Options& options = {});

// The work a picture stored at `size` is expected to take under `settings`, in units of source
// pixels, for the order files start in (0 when the size is unknown). Measured on photographs and
// wallpapers, what comes out weighs about five times what goes in: a 4-megapixel photograph that
// keeps its size takes longer than a 9-megapixel wallpaper brought down to 2560 pixels.
qint64 expectedWork(const std::optional<QSize>& size, const CompressionSettings& settings);

}
