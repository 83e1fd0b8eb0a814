/*
 * Turns a preset into the bytes of a file and back, and works out the name and content type such a
 * file goes by. Writing always builds the bytes first, then either replaces the destination
 * atomically or goes through a hidden file and a rename that will not overwrite. Reading passes
 * through a size-capped read, the JSON parser and the preset's own reader, and stops at the first
 * that fails.
 */
#include "BrevixCore/Presets/PresetFile.h"

#include "BrevixCore/Json/JsonText.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Types/UniformType.h"

#include <QFile>
#include <QStringList>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace PresetFile {

namespace {

const QString jsonType = QStringLiteral("public.json");

// Gives nothing when opening, fstat or reading fails or the cap is passed, so a caller never gets
// part of a file. An empty file is a success with no bytes, which leaves it to the JSON step to
// judge.
std::optional<QByteArray> readBounded(const QString& path)
{
    UniqueFd fd;
    if (FilePaths::openRegularFile(path, fd) != 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || info.st_size > maximumFileBytes)
        return std::nullopt;
    // The size is only a hint (the file may grow while we read): the cap holds either way.
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        // A signal that arrives before any byte was read is no failure, so the read is tried
        // again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        // Checked before appending, so the bytes held never pass the cap; a file of exactly 64 MiB
        // is still accepted.
        if (bytes.size() + got > maximumFileBytes)
            return std::nullopt;
        bytes.append(buffer, qsizetype(got));
    }
}

// Errors about the hidden file are reported against the file the user asked for.
PlatformError savingError(const PlatformError& error, const QString& path)
{
    // An error that maps to no POSIX code gives 0 here; EIO stands in so that the result still
    // names a failure.
    const int code = FileErrors::posixCode(error);
    return FileErrors::make(code ? code : EIO, QStringLiteral("Couldn’t save"), path);
}

}

QString suggestedFileName(const QString& presetName)
{
    // For example "a/../b:c" becomes "a/../b/c", its pieces are "a", "..", "b" and "c", the ".."
    // is dropped, and the name is "a-b-c.brevixpreset".
    QString text = presetName;
    text.replace(QLatin1Char('\\'), QLatin1Char('/')).replace(QLatin1Char(':'), QLatin1Char('/'));
    for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    // Every piece of a path-like name that names a folder step ("..", ".") goes.
    QStringList pieces;
    for (const QString& piece : text.split(QLatin1Char('/'))) {
        const QString trimmed = piece.trimmed();
        // Pieces that are empty or made of dots alone have as many dots as characters and fall out
        // here; "v1.2" has one dot in four characters and stays.
        if (trimmed.count(QLatin1Char('.')) < trimmed.size())
            pieces.append(trimmed);
    }
    QString base = pieces.join(QLatin1Char('-'));
    // Dots and spaces are skipped together because they can alternate: ". .logo" must end as
    // "logo", not as ".logo".
    qsizetype lead = 0;
    while (lead < base.size() && (base.at(lead) == QLatin1Char('.') || base.at(lead).isSpace()))
        ++lead;
    base = base.mid(lead).trimmed();
    // A file name holds at most 255 bytes, the extension included; a character is never split.
    const qsizetype room = 255 - 1 - fileExtension.toUtf8().size();
    // The extension takes 12 bytes, so 242 remain. A UTF-16 unit needs at least one byte in UTF-8,
    // so nothing that could have fitted is lost here, and the loop below has at most 242 units to
    // shorten.
    if (base.size() > room)
        base.truncate(base.at(room - 1).isHighSurrogate() ? room - 1 : room);
    // Counts real UTF-8 bytes: 242 letters of two bytes each are 484 bytes and shrink to 121
    // letters.
    while (base.toUtf8().size() > room) {
        // A low surrogate at the end goes together with its high half, since half a pair is not
        // valid text.
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
        base = base.trimmed();
    }
    if (base.isEmpty())
        base = QStringLiteral("Preset");
    return base + QLatin1Char('.') + fileExtension;
}

bool hasFileExtension(const QString& path)
{
    // The character before the ending must exist and not be a slash, so "x.BREVIXPRESET" passes
    // while ".brevixpreset" and "folder/.brevixpreset" do not.
    const QString ending = QLatin1Char('.') + fileExtension;
    return path.endsWith(ending, Qt::CaseInsensitive) && path.size() > ending.size()
        && path.at(path.size() - ending.size() - 1) != QLatin1Char('/');
}

QString withFileExtension(const QString& path)
{
    return hasFileExtension(path) ? path : path + QLatin1Char('.') + fileExtension;
}

QString contentType()
{
    // Looked up once, on the first call, and kept for the life of the process.
    static const QString type = [] {
        const std::optional<QString> known = UniformType::fromFilenameExtension(fileExtension);
        return known && UniformType::conforms(*known, jsonType) ? *known : jsonType;
    }();
    return type;
}

QString text(Problem problem)
{
    switch (problem) {
    case Problem::unreadable: return QStringLiteral("The file could not be read.");
    case Problem::notAPreset: return QStringLiteral("It is not a preset file.");
    }
    return {};
}

QByteArray data(const CustomPreset& preset)
{
    return jsonText(preset.toJson(), JsonLayout::pretty);
}

std::optional<PlatformError> write(const CustomPreset& preset, const QString& path, Existing existing)
{
    const QByteArray bytes = data(preset);
    if (existing == Existing::replace)
        return SafeFileOps::replaceFileAtomically(path, bytes, 0644);

    // A hidden name of our own first, so that the destination appears only complete, and then a
    // rename that refuses to replace whatever holds the destination by then.
    const QString hidden = FilePaths::parentFolder(FilePaths::standardized(path)) + QStringLiteral("/.")
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".") + fileExtension;
    // The path actually written is taken from the result, so the move and the clean-up below use
    // that and not the name proposed here.
    const FileResult<QString> written = SafeFileOps::writeToFreeName(bytes, hidden);
    if (!written)
        return savingError(written.error(), path);
    if (std::optional<PlatformError> error = SafeFileOps::move(written.value(), path)) {
        // The destination was not taken, so the hidden file is removed instead of being left
        // beside it.
        QFile::remove(written.value());
        return savingError(*error, path);
    }
    return std::nullopt;
}

std::variant<CustomPreset, Problem> read(const QString& path)
{
    const std::optional<QByteArray> bytes = readBounded(path);
    if (!bytes)
        return Problem::unreadable;
    const std::optional<nlohmann::json> value = parseJsonText(*bytes);
    if (!value)
        return Problem::notAPreset;
    std::optional<CustomPreset> preset = CustomPreset::fromJson(*value);
    if (!preset)
        return Problem::notAPreset;
    return std::move(*preset);
}

}
