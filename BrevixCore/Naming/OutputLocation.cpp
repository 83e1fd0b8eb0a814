/*
 * Chooses the folder and the first free file name for an output. outputURL() settles the folder,
 * forms the name and compares it with the original's, since that comparison can send the output
 * into the "Compressed" subfolder. Only then is the name shortened and tried with rising numbers.
 * Folders are created along the way, so they may remain even when the call ends in an error.
 */
#include "BrevixCore/Naming/Naming.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"

#include <cerrno>
#include <climits>

namespace Naming {

namespace {

// Room kept in a file name for the largest " (N)" the search below can reach.
constexpr qsizetype numberRoom = 10;
// Past this a folder that claims every name is broken (or lying); stop rather than spin.
constexpr qint64 lastNumberTried = 99999;

using FilePaths::joined;

// The kept extension comes from the original's own name, so it cannot hold a "/"; dropping one
// anyway keeps the output's name a single component whatever a caller passes.
QString usableExtension(const QString& extension)
{
    // Lower case here lets the later comparison with the original's extension ignore case, and
    // also means a kept "JPG" is written as "jpg".
    QString cleaned = extension.toLower();
    cleaned.remove(QLatin1Char('/'));
    cleaned.remove(QChar(0));
    return cleaned;
}

QString withExtension(const QString& name, const QString& extension)
{
    // An original without an extension keeps none, rather than gaining a trailing dot.
    return extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
}

bool goesIntoCompressed(const OutputRequest& request, bool inDeliveryFolder, bool looksLikeOriginal)
{
    // A delivery folder settles the matter first. A chosen folder avoids the subfolder only if it
    // differs from the source's own folder, compared in canonical form.
    if (inDeliveryFolder)
        return false;
    if (request.destination) {
        const QString sourceFolder = FilePaths::parentFolder(FilePaths::standardized(request.source));
        if (FilePaths::canonicalPath(*request.destination) != FilePaths::canonicalPath(sourceFolder))
            return false;
    }
    return request.rule.style == NamingRule::Style::original || looksLikeOriginal;
}

}

QString fittedBaseName(const QString& base, const QString& extension)
{
    // File name limits count bytes, not characters, and the extra one is the dot. With a NAME_MAX
    // of 255 and "jpg", the base may take 255 - 10 - 4 = 241 bytes.
    const qsizetype extensionBytes = extension.isEmpty() ? 0 : extension.toUtf8().size() + 1;
    const qsizetype budget = NAME_MAX - numberRoom - extensionBytes;
    if (base.toUtf8().size() <= budget || budget < 1)
        return base;
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < base.size()) {
        // A surrogate pair is measured and kept as one unit, because cutting between its halves
        // would leave invalid text. With 241 bytes and three-byte characters, 80 fit and the 81st
        // would reach 243.
        const bool pair = base.at(end).isHighSurrogate() && end + 1 < base.size() && base.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const qsizetype charBytes = base.mid(end, width).toUtf8().size();
        if (bytes + charBytes > budget)
            break;
        bytes += charBytes;
        end += width;
    }
    return base.left(end);
}

FileResult<QString> outputURL(const OutputRequest& request, const FileManager& files)
{
    QString folder = request.destination ? *request.destination
                                         : FilePaths::parentFolder(FilePaths::standardized(request.source));
    const QString deliveryFolder = request.folderName ? cleanedName(*request.folderName) : QString();
    const bool inDeliveryFolder = !deliveryFolder.isEmpty();
    if (inDeliveryFolder)
        folder = joined(folder, deliveryFolder);
    // Beside the original with no delivery folder, the source's own folder is used as it stands
    // and nothing is created.
    if (request.destination || inDeliveryFolder) {
        if (std::optional<PlatformError> error = files.createFolder(folder))
            return *error;
    }

    const NameParts original = FilePaths::splitName(FilePaths::lastComponent(request.source));
    const QString name = baseName(request.source, request.rule, request.customName, request.suffix);
    const QString extension = usableExtension(request.keptExtension ? *request.keptExtension
                                                                    : fileExtension(request.format));
    // The full name is compared, before any shortening. Photo.JPG kept under an unchanged name
    // matches, since only the extension ignores case.
    const bool looksLikeOriginal = name == original.base && original.extension.toLower() == extension;

    if (goesIntoCompressed(request, inDeliveryFolder, looksLikeOriginal)) {
        folder = joined(folder, compressedFolderName);
        if (std::optional<PlatformError> error = files.createFolder(folder))
            return *error;
    }

    // Shortening once, with room for a number, gives every candidate the same base.
    const QString fitted = fittedBaseName(name, extension);
    const QString first = joined(folder, withExtension(fitted, extension));
    QString candidate = first;
    // `n` numbers the next candidate, not the one being tested: at 2 the plain name is checked,
    // and the last pass checks " (99999)".
    for (qint64 n = 2; n <= lastNumberTried + 1; ++n) {
        // The file being renamed does not block its own name, so a rename that changes nothing
        // returns the same path.
        if (!files.fileExists(candidate) || isSameFile(candidate, request.replacing, files))
            return candidate;
        const QString numbered = fitted + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        candidate = joined(folder, withExtension(numbered, extension));
    }
    // The error carries the unnumbered path, the name that was wanted, and not the last one tried.
    return FileErrors::make(EEXIST, QStringLiteral("Couldn’t find a free name for"), first);
}

}
