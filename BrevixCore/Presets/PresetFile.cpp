#include "BrevixCore/Presets/PresetFile.h"

#include "BrevixCore/Json/JsonText.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Types/UniformType.h"

#include <QFile>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace PresetFile {

namespace {

const QString jsonType = QStringLiteral("public.json");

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
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        if (bytes.size() + got > maximumFileBytes)
            return std::nullopt;
        bytes.append(buffer, qsizetype(got));
    }
}

// Errors about the hidden file are reported against the file the user asked for.
PlatformError savingError(const PlatformError& error, const QString& path)
{
    const int code = FileErrors::posixCode(error);
    return FileErrors::make(code ? code : EIO, QStringLiteral("Couldn’t save"), path);
}

}

QString contentType()
{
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
    const FileResult<QString> written = SafeFileOps::writeToFreeName(bytes, hidden);
    if (!written)
        return savingError(written.error(), path);
    if (std::optional<PlatformError> error = SafeFileOps::move(written.value(), path)) {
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
