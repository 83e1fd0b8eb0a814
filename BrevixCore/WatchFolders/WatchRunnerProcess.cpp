// The runner's work on one folder's files: readying a folder, compressing each file with each
// delivery, keeping originals that would not get smaller, and the records. Runs on the runner's
// thread.
#include "BrevixCore/WatchFolders/WatchRunner.h"

#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/WatchFolders/WatchFolderRules.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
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

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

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

QString extensionOf(const QString& file)
{
    return FilePaths::splitName(FilePaths::lastComponent(file)).extension.toLower();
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
        m_access.append(*resolved);
        ready.folder = *resolved;
    }
    if (folder.destinationBookmark) {
        const std::optional<QString> resolved = Bookmark::resolve(*folder.destinationBookmark);
        if (!resolved) {
            m_unreachable.append({folder.id, folder.destination, true});
            return std::nullopt;
        }
        m_access.append(*resolved);
        ready.destination = *resolved;
    }
    return ready;
}

void WatchRunner::handleNow(const QStringList& files, const WatchFolder& folder)
{
    const QList<Delivery> deliveries = Delivery::all(folder.settings);
    if (deliveries.isEmpty())
        return;
    const NamingRule naming = folder.settings.hasOutputs() ? OutputRows::forOutputs(folder.settings.naming)
                                                           : folder.settings.naming;
    for (const QString& file : files)
        for (const Delivery& delivery : deliveries)
            process(file, delivery, deliveries.last(), naming, folder);
}

void WatchRunner::process(const QString& file, const Delivery& delivery, const Delivery& last,
    const NamingRule& naming, const WatchFolder& folder)
{
    const qint64 originalBytes = sizeOf(file);
    const CompressionSettings& settings = delivery.settings;
    Codec::Stamp stamp;
    stamp.fileName = FilePaths::splitName(FilePaths::lastComponent(file)).base;
    const CodecOutcome<Codec::Result> encoded
        = Codec::encode(file, settings, CropChoice::centred(), Orientation::upright(), stamp, 0.0);
    if (!encoded) {
        if (encoded.error().kind != CodecError::Kind::wouldLoseFrames) {
            recordFailure({folder.id, file, encoded.error().description(), false});
        } else if (const auto error = keepOriginal(file, delivery, last, naming, folder)) {
            recordFailure({folder.id, file, *error, false});
        } else {
            recordKept({folder.id, file, Kept::Reason::animation});
        }
        return;
    }
    const QByteArray& bytes = encoded.value().data;
    const bool sameFormat = !differsFromExtension(settings.format, extensionOf(file));
    if (sameFormat && !drawsMark(settings) && originalBytes != 0 && bytes.size() >= originalBytes) {
        if (const auto error = keepOriginal(file, delivery, last, naming, folder))
            recordFailure({folder.id, file, *error, false});
        else
            recordKept({folder.id, file, Kept::Reason::alreadySmallest});
        return;
    }
    if (bytes.isEmpty()) {
        recordFailure({folder.id, file, CodecError::encodingFailed().description(), false});
        return;
    }
    const FileResult<QString> out = outputFolder(delivery, folder);
    if (!out) {
        recordFailure({folder.id, file, out.error().text, false});
        return;
    }
    // The write claims the first free name itself, so a name taken meanwhile is never replaced.
    const QString extension = fileExtension(settings.format);
    const FileResult<QString> written
        = SafeFileOps::writeToFreeName(bytes, joined(out.value(), outputName(file, delivery, naming, extension)));
    if (!written) {
        recordFailure({folder.id, file, written.error().text, false});
        return;
    }
    if (folder.afterwards == WatchFolder::Afterwards::moveToDone && delivery.id == last.id) {
        const FileResult<QString> moved = WatchFolderRules::moveToDone(file, folder.folder);
        if (!moved) {
            recordFailure({folder.id, file, moved.error().text, false});
            return;
        }
    }
    const Run run{folder.id, file, written.value(), originalBytes, qint64(bytes.size())};
    if (m_watermarks)
        m_watermarks->clearFailure(file, folder.id);
    m_runs.append(run);
    if (m_callbacks.onRun)
        m_callbacks.onRun(run);
}

std::optional<QString> WatchRunner::keepOriginal(const QString& file, const Delivery& delivery, const Delivery& last,
    const NamingRule& naming, const WatchFolder& folder)
{
    if (folder.afterwards != WatchFolder::Afterwards::moveToDone)
        return std::nullopt;
    const FileResult<QString> out = outputFolder(delivery, folder);
    if (!out)
        return out.error().text;
    const QString extension = extensionOf(file);
    const QString name = extension.isEmpty()
        ? Naming::baseName(file, naming, std::nullopt, delivery.suffix)
        : outputName(file, delivery, naming, extension);
    const FileResult<QString> copied = SafeFileOps::copyToFreeName(file, joined(out.value(), name));
    if (!copied)
        return copied.error().text;
    if (delivery.id == last.id) {
        const FileResult<QString> moved = WatchFolderRules::moveToDone(file, folder.folder);
        if (!moved)
            return moved.error().text;
    }
    return std::nullopt;
}

void WatchRunner::recordFailure(Failure failure)
{
    if (m_watermarks)
        failure.givenUp = m_watermarks->recordFailure(failure.source, failure.folderID) > 1;
    m_failures.append(failure);
    if (m_callbacks.onFailure)
        m_callbacks.onFailure(failure);
}

void WatchRunner::recordKept(const Kept& kept)
{
    if (m_watermarks)
        m_watermarks->clearFailure(kept.source, kept.folderID);
    m_kepts.append(kept);
    if (m_callbacks.onKept)
        m_callbacks.onKept(kept);
}
