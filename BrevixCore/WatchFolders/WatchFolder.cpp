/*
 * Converts a watch folder to and from its stored JSON, supplies its user-facing wording, and
 * decides whether its places clash with each other or with other folders. Reading is strict about
 * the two paths, which go through `folderPath`, while absent optional values fall back to the
 * struct's defaults. The place checks start with the record's own two paths and then compare it
 * with the other enabled folders, relying on `isWithin` throughout. Reading does not run these
 * checks, so a decoded record may still be one that cannot be watched.
 */
#include "BrevixCore/WatchFolders/WatchFolder.h"

#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/WatchFolders/WatchFolderRules.h"

#include "Platform/SecurityScope/Bookmark.h"

#include <QDir>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace {

std::string fileURLText(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
}

// A file URL or an absolute path; anything else (relative paths, other schemes) is no folder of
// ours and fails the record rather than being guessed at.
std::optional<QString> folderPath(const nlohmann::json* value)
{
    if (!value || !value->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value->get<std::string>());
    // Plain paths are taken before any URL parsing, so a "%" or "#" in a folder name stays
    // literal.
    if (text.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(text);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
        return std::nullopt;
    const QString path = url.toLocalFile();
    // A URL such as "file:a/b" counts as local but gives the relative path "a/b", which is refused
    // here.
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return QDir::cleanPath(path);
}

std::string base64(const QByteArray& bytes)
{
    return bytes.toBase64().toStdString();
}

}

QString WatchFolder::title(Afterwards afterwards)
{
    // There is no default case, so compilers can warn when a new enumerator is left out; the empty
    // text below is reached only by a value outside the enumeration.
    switch (afterwards) {
    case Afterwards::leaveInPlace:
        return QStringLiteral("Leave the original in place");
    case Afterwards::moveToDone:
        return QStringLiteral("Move it to a “Done” folder");
    }
    return {};
}

QString WatchFolder::message(Problem problem)
{
    switch (problem) {
    case Problem::destinationInsideWatchedFolder:
        return QStringLiteral("Output can’t go inside the folder being watched. It would compress its own results, over and over.");
    case Problem::outputWouldOverwriteOriginal:
        return QStringLiteral("Keeping the original name here would overwrite your originals. Add a suffix, or choose another destination.");
    case Problem::destinationInsideAnotherWatchedFolder:
        return QStringLiteral("Output can’t go inside another folder being watched. The two would compress each other’s results, over and over.");
    case Problem::overlapsAnotherWatchedFolder:
        return QStringLiteral("This folder is inside, or contains, a folder already being watched. Every picture would be compressed twice. Watch one or the other.");
    }
    return {};
}

QList<WatchFolder::Afterwards> WatchFolder::allAfterwards()
{
    return {Afterwards::leaveInPlace, Afterwards::moveToDone};
}

QList<WatchFolder::Problem> WatchFolder::allProblems()
{
    return {Problem::destinationInsideWatchedFolder, Problem::outputWouldOverwriteOriginal,
            Problem::destinationInsideAnotherWatchedFolder, Problem::overlapsAnotherWatchedFolder};
}

std::optional<WatchFolder::Problem> WatchFolder::problem(const QString& text)
{
    return fromStoredName<Problem>(text);
}

QString WatchFolder::idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

nlohmann::json WatchFolder::toJson() const
{
    // The `::` before `toJson(afterwards)` is needed because this member function hides the free
    // function of the same name.
    nlohmann::json object = {
        {"id", idText(id).toStdString()},
        {"folder", fileURLText(folder)},
        {"destination", fileURLText(destination)},
        {"settings", settings.toJson()},
        {"waitUntilStable", waitUntilStable},
        {"isEnabled", isEnabled},
        {"afterwards", ::toJson(afterwards)},
    };
    if (folderBookmark)
        object["folderBookmark"] = base64(*folderBookmark);
    if (destinationBookmark)
        object["destinationBookmark"] = base64(*destinationBookmark);
    return object;
}

std::optional<WatchFolder> WatchFolder::fromJson(const nlohmann::json& value)
{
    JsonReader in(value);
    std::optional<QUuid> id;
    in.read("id", id);
    if (!in.ok())
        return std::nullopt;
    const std::optional<QString> folder = folderPath(in.find("folder"));
    const std::optional<QString> destination = folderPath(in.find("destination"));
    if (!folder || !destination)
        return std::nullopt;

    WatchFolder record;
    // The fresh UUID is made anew on each read, so a record stored without an id has a lasting one
    // only after the list is saved again.
    record.id = id ? *id : QUuid::createUuid();
    record.folder = *folder;
    record.destination = *destination;
    // Values absent from the JSON leave the fields as constructed, for example `waitUntilStable`
    // at true. The reader remembers a failure, so one test after the chain covers all six reads.
    in.read("settings", record.settings)
        .read("waitUntilStable", record.waitUntilStable)
        .read("isEnabled", record.isEnabled)
        .read("afterwards", record.afterwards)
        .readBase64("folderBookmark", record.folderBookmark)
        .readBase64("destinationBookmark", record.destinationBookmark);
    if (!in.ok())
        return std::nullopt;
    return record;
}

WatchFolder WatchFolder::refreshingBookmarks() const
{
    WatchFolder copy = *this;
    // Both bookmarks are replaced even when making one fails. `updateBookmarks` in the store skips
    // absent ones, so passing it such a copy leaves the stored bookmark alone.
    copy.folderBookmark = Bookmark::make(folder);
    copy.destinationBookmark = Bookmark::make(destination);
    return copy;
}

// Only one direction is refused: watching "/a" with output in "/a/out", or in "/a" itself, is a
// problem, while watching "/out/in" with output in "/out" is not.
std::optional<WatchFolder::Problem> WatchFolder::checkPlaces() const
{
    // An output inside the watched folder would be picked up and compressed again, whatever the
    // naming rule; that also covers every case where outputs could take their originals' names.
    if (isWithin(destination, folder))
        return Problem::destinationInsideWatchedFolder;
    return std::nullopt;
}

std::optional<WatchFolder::Problem> WatchFolder::check(const QList<WatchFolder>& others) const
{
    // The folder's own clash is reported first, whatever the other folders are.
    if (std::optional<Problem> own = checkPlaces())
        return own;
    for (const WatchFolder& other : others) {
        // Skipping the same id lets an edited copy be checked against a list that still holds its
        // earlier self.
        if (other.id == id || !other.isEnabled)
            continue;
        if (isWithin(destination, other.folder))
            return Problem::destinationInsideAnotherWatchedFolder;
        // Both directions are tested, so "/p" and "/p/q" clash whichever of them is being checked;
        // the same folder watched twice is caught too.
        if (isWithin(folder, other.folder) || isWithin(other.folder, folder))
            return Problem::overlapsAnotherWatchedFolder;
    }
    return std::nullopt;
}
