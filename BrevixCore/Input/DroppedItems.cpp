/*
 * Resolves each input to files and passes them through one Taker, whose set of standardized paths
 * lasts for the whole call. A picture reached twice, say directly and again through a link or its
 * folder, is therefore taken once, at its first place. Folders are walked and sorted first, then
 * their candidates go through the same tests as single files.
 */
#include "BrevixCore/Input/DroppedItems.h"

#include "BrevixCore/Engine/CodecFileChecks.h"
#include "BrevixCore/Input/FolderWalk.h"
#include "Platform/Files/FilePaths.h"

#include <QSet>

#include <algorithm>
#include <sys/stat.h>

namespace {

bool isSymbolicLink(const QString& path)
{
    const QByteArray native = FilePaths::nativePath(path);
    struct stat info {};
    return !native.isEmpty() && ::lstat(native.constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QStringList components(const QString& standardizedPath)
{
    return standardizedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

class Taker
{
public:
    explicit Taker(DroppedItems::Resolved& result)
        : m_result(result)
    {
    }

    // One item met, from a dropped file (no root) or inside the dropped folder `root`.
    void take(const QString& item, const QString& root = {})
    {
        // The target is what callers receive; the standardized key serves only for comparing and
        // for looking up subpaths.
        const QString target = DroppedItems::resolvedTarget(item);
        const QString key = FilePaths::standardized(target);
        if (m_taken.contains(key))
            return;
        // Recorded before the test, so a refused file met again is not named twice in `skipped`.
        m_taken.insert(key);
        if (!isTakeable(target)) {
            m_result.skipped.append(FilePaths::lastComponent(item));
            return;
        }
        m_result.images.append(target);
        if (!root.isEmpty())
            recordSubpath(key, root);
    }

private:
    // Only regular files are opened as pictures: something else under a picture's name (a FIFO, a
    // device, a folder reached through a link) is refused here. A name that leads nowhere goes on
    // to the picture test, which decides it by its extension.
    static bool isTakeable(const QString& target)
    {
        if (FilePaths::exists(target) && !FilePaths::isRegularFile(target))
            return false;
        return Codec::isPicture(target);
    }

    void recordSubpath(const QString& key, const QString& root)
    {
        const QStringList rootParts = components(FilePaths::standardized(root));
        QStringList parentParts = components(key);
        parentParts.removeLast();
        // Skips pictures at the top level and link targets outside the root. With root /pics, the
        // key /pics/2024/June/a.jpg gives "2024/June". Whole components are compared, so /pics2
        // does not count as inside /pics.
        if (parentParts.size() <= rootParts.size() || parentParts.mid(0, rootParts.size()) != rootParts)
            return;
        m_result.subpaths.insert(key, parentParts.mid(rootParts.size()).join(QLatin1Char('/')));
    }

    DroppedItems::Resolved& m_result;
    QSet<QString> m_taken;
};

}

QString DroppedItems::resolvedTarget(const QString& path)
{
    if (!isSymbolicLink(path))
        return path;
    const QString candidate = FilePaths::canonicalPath(path);
    return FilePaths::exists(candidate) ? candidate : path;
}

bool DroppedItems::pathOrderLess(const QString& a, const QString& b)
{
    // Composing first makes both spellings of an accented letter equal. Comparing UTF-16 units
    // instead would put characters above U+FFFF, stored as surrogates, before those from U+E000 to
    // U+FFFF.
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

DroppedItems::Resolved DroppedItems::resolve(const QStringList& inputs, bool lookInsideSubfolders)
{
    Resolved result;
    Taker taker(result);
    for (const QString& input : inputs) {
        if (!FilePaths::exists(input)) {
            result.skipped.append(FilePaths::lastComponent(input));
            continue;
        }
        if (!FilePaths::isDirectory(input)) {
            taker.take(input);
            continue;
        }
        ++result.foldersWalked;
        FolderWalk::Found found = FolderWalk::walk(input, lookInsideSubfolders);
        result.skipped.append(found.placeholders);
        // Sorting must precede taking: when two links lead to one picture, the first in this order
        // decides its place in `images`.
        std::sort(found.candidates.begin(), found.candidates.end(), pathOrderLess);
        for (const QString& candidate : std::as_const(found.candidates))
            taker.take(candidate, input);
    }
    return result;
}
