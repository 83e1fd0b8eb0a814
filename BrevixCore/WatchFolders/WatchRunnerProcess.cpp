// The runner's work on one folder's files: readying a folder, compressing each file with each
// delivery, keeping originals that would not get smaller, and the records. Runs on the runner's
// thread.
#include "BrevixCore/WatchFolders/WatchRunner.h"

#include "BrevixCore/Engine/OriginalKeeping.h"
#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/WatchFolders/WatchFolderRules.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/SecurityScope/Bookmark.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 sizeOf(const QString& path)
{
    struct stat info {};
    if (::stat(FilePaths::nativePath(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_size);
}

using FilePaths::joined;

// The folder a delivery's files go to: the destination, or its named subfolder there.
FileResult<QString> outputFolder(const Delivery& delivery, const WatchFolder& folder)
{
    QString out = folder.destination;
    if (delivery.folderName) {
        const QString cleaned = Naming::cleanedName(*delivery.folderName);
        if (!cleaned.isEmpty())
            out = joined(out, cleaned);
    }
    if (auto error = SafeFileOps::createFolder(out))
        return *error;
    return out;
}

QString outputName(const QString& file, const Delivery& delivery, const NamingRule& naming, const QString& extension)
{
    return Naming::fittedBaseName(Naming::baseName(file, naming, std::nullopt, delivery.suffix), extension)
        + QLatin1Char('.') + extension;
}

bool drawsMark(const CompressionSettings& settings)
{
    return settings.watermark && !settings.watermark->isBlank();
}

QString lowerExtensionOf(const QString& file)
{
    return FilePaths::extensionOf(file).toLower();
}

}

bool WatchRunner::isInTrash(const QString& path)
{
    const QString standard = FilePaths::standardized(path);
    for (const QString& component : standard.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component == QLatin1String(".Trash") || component == QLatin1String(".Trashes")
            || component.startsWith(QLatin1String(".Trash-")))
            return true;
    }
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !dataHome.isEmpty() && isWithin(path, joined(dataHome, QStringLiteral("Trash")));
}

std::optional<WatchFolder> WatchRunner::prepare(const WatchFolder& folder)
{
    WatchFolder ready = folder;
    // Bookmarks on Linux are canonical paths: they resolve while the folder exists and never go
    // stale, so there is nothing to renew and `rebookmarked` stays empty.
    if (folder.folderBookmark) {
        const std::optional<QString> resolved = Bookmark::resolve(*folder.folderBookmark);
        if (!resolved || isInTrash(*resolved)) {
            m_unreachable.append({folder.id, folder.folder, false});
            return std::nullopt;
        }
        m_access.begin(*resolved);
        ready.folder = *resolved;
    }
    if (folder.destinationBookmark) {
        const std::optional<QString> resolved = Bookmark::resolve(*folder.destinationBookmark);
        if (!resolved) {
            m_unreachable.append({folder.id, folder.destination, true});
            return std::nullopt;
        }
        m_access.begin(*resolved);
        ready.destination = *resolved;
    }
    return ready;
}

// Progress is recorded file by file and put on disk before the next file starts: whatever stops
// the process, only the file in progress is done again. A file already done (handed over once
// more after a reconfiguration, say) is passed over; an output already written for it is not
// written a second time. Once interrupted, the files not yet begun are told left.
void WatchRunner::handleNow(const QStringList& files, const WatchFolder& folder,
    const FolderWatcher::Progress& progress)
{
    const QList<Delivery> deliveries = Delivery::all(folder.settings);
    const NamingRule naming = folder.settings.hasOutputs() ? OutputRows::forOutputs(folder.settings.naming)
                                                           : folder.settings.naming;
    for (const QString& file : files) {
        const bool begins = !m_interrupted.load();
        if (begins && progress.begun)
            progress.begun(file);
        const bool done = begins && handleFile(file, deliveries, naming, folder);
        const auto& tell = done ? progress.done : progress.left;
        if (tell)
            tell(file);
    }
}

// False when the file was left: not begun, or abandoned on the way.
bool WatchRunner::handleFile(const QString& file, const QList<Delivery>& deliveries, const NamingRule& naming,
    const WatchFolder& folder)
{
    if (deliveries.isEmpty())
        return true;
    const QString signature = FolderWatcher::signature(file);
    if (isDone(file, signature, folder))
        return true;
    // Gone before its turn (deleted or moved away meanwhile): nothing to compress, nothing failed.
    if (!FilePaths::exists(file))
        return true;
    if (m_watermarks)
        m_watermarks->settleClaims(file, folder.id);
    Attempt attempt{file, signature, m_watermarks ? m_watermarks->written(file, signature, folder.id)
                                                  : QHash<QString, QString>()};
    bool succeeded = true;
    bool givenUp = false;
    for (const Delivery& delivery : deliveries) {
        const Outcome outcome = process(attempt, delivery, deliveries.last(), naming, folder);
        if (outcome == Outcome::left) {
            if (m_watermarks)
                m_watermarks->sync();
            return false;
        }
        succeeded = succeeded && outcome == Outcome::succeeded;
        givenUp = givenUp || outcome == Outcome::givenUp;
    }
    if (!m_watermarks)
        return true;
    // The count clears only when every output is there: one that keeps failing beside others
    // that were written still gives the file up at its second failure.
    if (succeeded)
        m_watermarks->clearFailure(file, folder.id);
    if (succeeded || givenUp) {
        m_watermarks->recordDone(file, signature, folder.id);
        // After the done record: a kill between the two leaves a list no attempt will look at,
        // never a done file whose outputs could be counted again.
        m_ledger->fileDone(folder.id, file);
    }
    m_watermarks->sync();
    return true;
}

// Each name an output is about to get is on disk first, with its temporary file (where it has
// one) and the file's identity: a process killed around the naming finds out at its next start
// whether the output is there, instead of writing a second copy beside it, or taking a file that
// already had the name for its output.
SafeFileOps::ClaimNotice WatchRunner::claimNotice(const Attempt& attempt, const QString& key, const WatchFolder& folder)
{
    if (!m_watermarks)
        return {};
    return [this, &attempt, key, id = folder.id](const SafeFileOps::Claim& claim) {
        m_watermarks->recordClaim(attempt.file, attempt.signature, key, claim, id);
        m_watermarks->sync();
    };
}

bool WatchRunner::isDone(const QString& file, const QString& signature, const WatchFolder& folder) const
{
    if (!m_watermarks)
        return false;
    const std::optional<QString> done = m_watermarks->doneSignature(file, folder.id);
    // Gone from its place after it was done: filed into "Done" by the earlier hand-over.
    return done && (*done == signature || !FilePaths::exists(file));
}

WatchRunner::Outcome WatchRunner::process(const Attempt& attempt, const Delivery& delivery, const Delivery& last,
    const NamingRule& naming, const WatchFolder& folder)
{
    const QString& file = attempt.file;
    if (m_abandoned.load())
        return Outcome::left;
    const qint64 originalBytes = sizeOf(file);
    const QString earlier = attempt.written.value(delivery.id);
    if (!earlier.isEmpty() && FilePaths::exists(earlier))
        return finishWritten(attempt, delivery, last, folder, earlier, originalBytes, sizeOf(earlier));
    const CompressionSettings& settings = delivery.settings;
    Codec::Stamp stamp;
    stamp.fileName = FilePaths::splitName(FilePaths::lastComponent(file)).base;
    const CodecOutcome<Codec::Result> encoded
        = Codec::encode(file, settings, CropChoice::centred(), Orientation::upright(), stamp, 0.0);
    // Abandoned while encoding: nothing of this file is written, reported or counted as a failure.
    if (m_abandoned.load())
        return Outcome::left;
    if (!encoded) {
        if (encoded.error().kind != CodecError::Kind::wouldLoseFrames)
            return recordFailure({folder.id, file, encoded.error().description(), false});
        if (const auto error = keepOriginal(attempt, delivery, last, naming, folder))
            return recordFailure({folder.id, file, *error, false});
        recordKept({folder.id, file, Kept::Reason::animation});
        return Outcome::succeeded;
    }
    const Codec::Result& result = encoded.value();
    const QByteArray& bytes = result.data;
    if (keepsOriginal(file, settings, result, originalBytes)) {
        if (const auto error = keepOriginal(attempt, delivery, last, naming, folder))
            return recordFailure({folder.id, file, *error, false});
        recordKept({folder.id, file, Kept::Reason::alreadySmallest});
        return Outcome::succeeded;
    }
    if (bytes.isEmpty())
        return recordFailure({folder.id, file, CodecError::encodingFailed().description(), false});
    const FileResult<QString> out = outputFolder(delivery, folder);
    if (!out)
        return recordFailure({folder.id, file, out.error().text, false});
    // The write claims the first free name itself, so a name taken meanwhile is never replaced.
    const QString extension = fileExtension(settings.format);
    const FileResult<QString> written = SafeFileOps::writeToFreeName(
        bytes, joined(out.value(), outputName(file, delivery, naming, extension)), claimNotice(attempt, delivery.id, folder));
    if (!written)
        return recordFailure({folder.id, file, written.error().text, false});
    if (m_watermarks)
        m_watermarks->recordWritten(file, attempt.signature, delivery.id, written.value(), folder.id);
    return finishWritten(attempt, delivery, last, folder, written.value(), originalBytes, qint64(bytes.size()));
}

// The original gives way only when the output would change nothing the user asked for besides
// the encoding, by the same rule as the engine and the command line: a same-format output that
// is no smaller, from settings that draw nothing and drop none of the metadata the original holds.
bool WatchRunner::keepsOriginal(const QString& file, const CompressionSettings& settings, const Codec::Result& result,
    qint64 originalBytes)
{
    if (differsFromExtension(settings.format, lowerExtensionOf(file)) || drawsMark(settings) || originalBytes == 0
        || result.data.size() < originalBytes)
        return false;
    return !OriginalKeeping::asksForChange(file, settings, Orientation::upright(), 0.0,
        QSize(result.pixelWidth, result.pixelHeight));
}

// After the output is in place: the original into "Done" after the last delivery, and the run.
WatchRunner::Outcome WatchRunner::finishWritten(const Attempt& attempt, const Delivery& delivery,
    const Delivery& last, const WatchFolder& folder, const QString& output, qint64 originalBytes, qint64 outputBytes)
{
    const QString& file = attempt.file;
    const Run run{folder.id, file, output, originalBytes, outputBytes};
    const QString destination = FilePaths::lastComponent(folder.destination);
    const QDateTime at = QDateTime::currentDateTimeUtc();
    // An output that a failed attempt at the file's other deliveries already reported counts once,
    // and so does one that an attempt killed before the file's end had counted.
    const bool reported = m_reported.contains(output);
    if (folder.afterwards == WatchFolder::Afterwards::moveToDone && delivery.id == last.id) {
        // Once moved, the original is never handed over again: its count waits on disk first, so
        // that a start after a kill between the two still counts the output (settleMoves).
        if (m_ledger && !reported) {
            m_ledger->expectMove(run, attempt.signature, destination, at);
            m_watermarks->sync();
        }
        FaultPoints::at("watch.moveToDone");
        const FileResult<QString> moved = WatchFolderRules::moveToDone(file, folder.folder);
        if (!moved) {
            if (m_ledger)
                m_ledger->dropMove(folder.id, file);
            return recordFailure({folder.id, file, moved.error().text, false});
        }
        FaultPoints::at("watch.movedToDone");
    }
    if (reported)
        return Outcome::succeeded;
    m_reported.insert(output);
    if (m_ledger && !m_ledger->count(run, attempt.signature, destination, at))
        return Outcome::succeeded;
    m_runs.append(run);
    if (m_callbacks.onRun)
        m_callbacks.onRun(run);
    return Outcome::succeeded;
}

std::optional<QString> WatchRunner::keepOriginal(const Attempt& attempt, const Delivery& delivery,
    const Delivery& last, const NamingRule& naming, const WatchFolder& folder)
{
    const QString& file = attempt.file;
    if (folder.afterwards != WatchFolder::Afterwards::moveToDone)
        return std::nullopt;
    // A copy made by an earlier attempt whose move into "Done" failed is not made again.
    const QString keptKey = QStringLiteral("kept:") + delivery.id;
    const QString earlier = attempt.written.value(keptKey);
    if (earlier.isEmpty() || !FilePaths::exists(earlier)) {
        const FileResult<QString> out = outputFolder(delivery, folder);
        if (!out)
            return out.error().text;
        const QString extension = lowerExtensionOf(file);
        const QString name = extension.isEmpty()
            ? Naming::baseName(file, naming, std::nullopt, delivery.suffix)
            : outputName(file, delivery, naming, extension);
        const FileResult<QString> copied
            = SafeFileOps::copyToFreeName(file, joined(out.value(), name), claimNotice(attempt, keptKey, folder));
        if (!copied)
            return copied.error().text;
        if (m_watermarks)
            m_watermarks->recordWritten(file, attempt.signature, keptKey, copied.value(), folder.id);
    }
    if (delivery.id == last.id) {
        const FileResult<QString> moved = WatchFolderRules::moveToDone(file, folder.folder);
        if (!moved)
            return moved.error().text;
    }
    return std::nullopt;
}

WatchRunner::Outcome WatchRunner::recordFailure(Failure failure)
{
    if (m_watermarks)
        failure.givenUp = m_watermarks->recordFailure(failure.source, failure.folderID) > 1;
    m_failures.append(failure);
    if (m_callbacks.onFailure)
        m_callbacks.onFailure(failure);
    return failure.givenUp ? Outcome::givenUp : Outcome::failed;
}

void WatchRunner::recordKept(const Kept& kept)
{
    m_kepts.append(kept);
    if (m_callbacks.onKept)
        m_callbacks.onKept(kept);
}
