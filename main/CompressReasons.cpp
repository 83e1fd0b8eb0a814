/*
 * Turns a failed compression into one sentence for the user, drawing on two sources. The encoder
 * that Recorder wraps stores each error by path as it happens, under a mutex shared with reset()
 * and reason(). Afterwards reason() first probes the file on disk through fileProblem(), and turns
 * to the stored error only when that finds nothing wrong. So the encoder has to run before
 * reason() is asked, with no reset() in between.
 */
#include "main/CompressReasons.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Text/ByteCountFormatter.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace CompressReasons {

namespace {

bool isDanglingLink(const QString& path)
{
    struct stat info {};
    const QByteArray native = FilePaths::nativePath(path);
    // lstat describes the link itself, where stat would follow it and fail on the missing target.
    return !native.isEmpty() && ::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Links that lead back to one another (or too many links in a row): following them never ends.
bool isLinkLoop(const QString& path)
{
    struct stat info {};
    const QByteArray native = FilePaths::nativePath(path);
    return !native.isEmpty() && ::stat(native.constData(), &info) != 0 && errno == ELOOP;
}

}

std::optional<QString> fileProblem(const QString& path)
{
    if (!FilePaths::exists(path)) {
        // Loops are tested first because lstat succeeds on a looping link too, so the other order
        // would report a missing target.
        if (isLinkLoop(path))
            return QStringLiteral("It is a link in a loop: following it leads back to itself, never to a file.");
        return isDanglingLink(path) ? QStringLiteral("It is a link to a file that is not there.")
                                    : QStringLiteral("There is no such file.");
    }
    if (FilePaths::isDirectory(path))
        return QStringLiteral("It is a folder, not a picture.");
    if (!FilePaths::isRegularFile(path))
        return QStringLiteral("It is not a regular file, so it was not opened.");
    UniqueFd fd;
    if (const int error = FilePaths::openRegularFile(path, fd))
        return QStringLiteral("The file could not be read: ") + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    // Without a stamp both size tests are passed over, and a size exactly at the limit is
    // accepted.
    const std::optional<FilePaths::FileStamp> stamp = FilePaths::stamp(path);
    if (stamp && stamp->size == 0)
        return QStringLiteral("The file is empty.");
    if (stamp && stamp->size > ImageLimits::kMaxSourceBytes)
        return QStringLiteral("The file is too large: pictures over ") + ByteCountFormatter::fileString(ImageLimits::kMaxSourceBytes)
            + QStringLiteral(" are not opened.");
    return std::nullopt;
}

ShortcutRun::Encoder Recorder::encoder()
{
    // The returned function holds a pointer to this recorder, which must therefore outlive it.
    return [this](const QString& path, const CompressionSettings& settings) {
        CodecOutcome<Codec::Result> outcome = m_inner(path, settings);
        if (!outcome) {
            // Taken only after the encode has finished, so threads wait for one another just for
            // the insert.
            const std::lock_guard<std::mutex> hold(m_lock);
            m_failures.insert(path, outcome.error());
        }
        return outcome;
    };
}

void Recorder::reset()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    m_failures.clear();
}

QString Recorder::reason(const QString& path) const
{
    if (const auto problem = fileProblem(path))
        return *problem;
    // Copied out so that the text is built after the lock is released.
    std::optional<CodecError> failure;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (const auto found = m_failures.constFind(path); found != m_failures.constEnd())
            failure = *found;
    }
    if (!failure)
        return CodecError::encodingFailed().description();
    // The bytes could be read, so a file without an image source holds no picture we know.
    if (failure->kind == CodecError::Kind::unreadable)
        return CodecError::undecodable().description();
    return failure->description();
}

}
