// One folder the user asked us to watch: new pictures that land in it are compressed with the
// folder's own settings into its destination, and the original stays or is filed into "Done".
// A plain value; the watch-folder store keeps the list of them as JSON in the preferences.
#pragma once

#include "BrevixCore/Json/StoredNames.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>

struct WatchFolder {
    enum class Afterwards { leaveInPlace, moveToDone };

    // Why a folder cannot be watched where it stands. Raised by the place checks below; never
    // stored.
    enum class Problem {
        destinationInsideWatchedFolder,
        outputWouldOverwriteOriginal,
        destinationInsideAnotherWatchedFolder,
        overlapsAnotherWatchedFolder,
    };

    QUuid id;
    QString folder;      // absolute path of the watched folder
    QString destination; // absolute path of the folder that receives the compressed files
    CompressionSettings settings;
    bool waitUntilStable = true;
    bool isEnabled = true;
    Afterwards afterwards = Afterwards::leaveInPlace;
    std::optional<QByteArray> folderBookmark;
    std::optional<QByteArray> destinationBookmark;

    bool operator==(const WatchFolder&) const = default;

    static QString title(Afterwards afterwards);
    static QString message(Problem problem);
    static QList<Afterwards> allAfterwards();
    static QList<Problem> allProblems();
    // The case whose raw value is exactly `text`.
    static std::optional<Problem> problem(const QString& text);

    // The id as stored everywhere: canonical upper-case text with hyphens, 36 characters.
    static QString idText(const QUuid& id);

    // Seven keys always, each bookmark only when present. Folders are written as file URLs.
    nlohmann::json toJson() const;
    // Every key but "folder" and "destination" may be missing or null; a missing "id" gets a fresh
    // UUID. A wrong kind of value, an unknown "afterwards" text or settings that cannot be read
    // fail the whole record. Folders are read from file URLs or absolute paths.
    static std::optional<WatchFolder> fromJson(const nlohmann::json& value);

    // A copy whose bookmarks are made afresh from `folder` and `destination`; one that cannot be
    // made is left absent (an older one is not kept).
    WatchFolder refreshingBookmarks() const;

    // The checks that keep a watch folder from compressing its own results or another folder's.
    // None when the folder may be watched. `others` are the folders already accepted; disabled
    // ones and this folder itself (by id) never count.
    std::optional<Problem> checkPlaces() const;
    std::optional<Problem> check(const QList<WatchFolder>& others) const;
};

template<>
struct StoredNames<WatchFolder::Afterwards> {
    static constexpr std::array table{
        std::pair{WatchFolder::Afterwards::leaveInPlace, std::string_view("leaveInPlace")},
        std::pair{WatchFolder::Afterwards::moveToDone, std::string_view("moveToDone")},
    };
};

template<>
struct StoredNames<WatchFolder::Problem> {
    static constexpr std::array table{
        std::pair{WatchFolder::Problem::destinationInsideWatchedFolder, std::string_view("destinationInsideWatchedFolder")},
        std::pair{WatchFolder::Problem::outputWouldOverwriteOriginal, std::string_view("outputWouldOverwriteOriginal")},
        std::pair{WatchFolder::Problem::destinationInsideAnotherWatchedFolder, std::string_view("destinationInsideAnotherWatchedFolder")},
        std::pair{WatchFolder::Problem::overlapsAnotherWatchedFolder, std::string_view("overlapsAnotherWatchedFolder")},
    };
};
