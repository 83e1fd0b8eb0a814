/*
 * Answers whether one location lies inside another and files finished originals into the "Done"
 * subfolder. The path questions all come down to `isWithin`, which compares canonical paths part
 * by part. Filing tries one name after another until a move succeeds or fails for a reason other
 * than a taken name.
 */
#include "BrevixCore/WatchFolders/WatchFolderRules.h"

#include "Platform/Files/FileErrors.h"
#include "Platform/Files/FilePaths.h"

#include <QDir>

namespace {

QStringList components(const QString& location)
{
    // Skipping empty parts drops the one before the leading slash, so "/" gives an empty list and
    // every absolute path counts as inside it.
    return canonicalURL(location).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}

QString canonicalURL(const QString& location)
{
    return FilePaths::canonicalPath(location);
}

bool isWithin(const QString& location, const QString& folder)
{
    const QStringList inner = components(location);
    const QStringList outer = components(folder);
    if (inner.size() < outer.size())
        return false;
    // Comparing whole parts rather than text prefixes keeps "/a/bc" out of "/a/b", while "/a/b/c"
    // is inside it.
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}

bool destinationIsOutside(const QString& destination, const QString& watchedFolder)
{
    return !isWithin(destination, watchedFolder);
}

bool keepsOriginalsApart(const NamingRule& rule, const QString& destination, const QString& folder)
{
    return rule.addsAffix() || !isWithin(destination, folder);
}

namespace WatchFolderRules {

std::optional<QString> watchedFolder(const QString& location, const QStringList& watchedFolders)
{
    for (const QString& folder : watchedFolders) {
        if (isWithin(location, folder))
            return folder;
    }
    return std::nullopt;
}

QString watchFolderMessage(const QString& watchedFolder)
{
    return QStringLiteral("“") + FilePaths::lastComponent(watchedFolder)
        + QStringLiteral("” is a watch folder, so anything saved there would be compressed again. Pick somewhere else.");
}

FileResult<QString> moveToDone(const QString& original, const QString& watchedFolder, const FileManager& fileManager)
{
    const QString done = QDir::cleanPath(watchedFolder + QLatin1Char('/') + doneFolderName);
    if (auto error = fileManager.createFolder(done))
        return *error;
    const QString first = done + QLatin1Char('/') + FilePaths::lastComponent(original);
    QString candidate = first;
    // The first pass tries the plain name; `n` is the number for the next candidate, so counting
    // starts at 2.
    for (qint64 n = 2;; ++n) {
        if (!fileManager.fileExists(candidate)) {
            // The move itself refuses a name taken since the look (or held by a dangling link);
            // that is no failure, only a reason to try the next number.
            const auto error = fileManager.moveItem(original, candidate);
            if (!error)
                return candidate;
            // Any other error would recur with each new number, so it ends the loop instead of
            // letting it run on.
            if (!FileErrors::isNameTaken(*error))
                return *error;
        }
        // Numbering starts from `first` each time, so "a (2).jpg" is followed by "a (3).jpg" and
        // the numbers do not pile up.
        candidate = FilePaths::numberedPath(first, n);
    }
}

}
