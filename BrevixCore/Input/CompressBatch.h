#pragma once
// Compresses many files with one built-in preset, several at once, for `tessary compress`: each
// file goes through ShortcutRun exactly as it would alone, on a pool of threads as large as the
// engine's, and a file starts only when the engine's memory rule admits its picture beside those
// running. Among the files that may run ahead of the first one not handed back yet, the largest
// pictures start first, so that no large picture keeps the batch waiting at its end; the largest
// one refused holds back the smaller ones until a running one ends. Each
// file's result is handed back on the calling thread in input order, as soon as it and every file
// before it are done, so a caller writes and reports in the order it was given the files and gets
// the bytes a run of one file at a time gives.

#include "BrevixCore/Input/ShortcutRun.h"

#include <functional>
#include <optional>

namespace CompressBatch {

struct Options
{
    std::optional<int> poolSize;        // none: the engine's automatic pool
    std::optional<qint64> memoryBudget; // none: the engine's automatic budget
    // Pixels of a file's picture, none when unknown (then counted as 0). Unset: the engine's probe.
    std::function<std::optional<qint64>(const QString&)> pixelProbe;
    ShortcutRun::Encoder encoder; // unset: the pipeline's
};

// Called once for each file, in input order, on the thread that called run().
using Deliver = std::function<void(const QString& file, const ShortcutRun::Run& run)>;

// Refuses an unknown preset before any file is opened; otherwise every file is delivered. A file
// whose compression throws is delivered among the unreadable ones; the others go on.
std::optional<ShortcutRun::UnknownPreset> run(const QStringList& files, const QString& presetID,
                                              const Deliver& deliver, const Options& options = {});

}
