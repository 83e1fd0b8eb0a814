// The crash-reports folder: "crash.txt", the report of the current run (empty unless it crashed);
// "pending", reports of earlier runs not yet offered or answered; "sent", the reports of the last
// batch the user agreed to send. The folder and its subfolders are private (0700). Whatever else
// the folder may hold is never followed: a link named like one of ours is not our folder.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace CrashFolder {

QString reportFile(const QString& directory);
QString pendingFolder(const QString& directory);
QString sentFolder(const QString& directory);

// "Crash report 2025-01-31 09.15.00.txt": the local time, in the same form whatever the locale.
QString reportName(const QDateTime& when);

// True for a real folder (not a link) owned by this user.
bool isOwnFolder(const QString& path);

// Moves a non-empty "crash.txt" left by the run before into "pending" under the name of its last
// change (the next " (2)" name when taken: no report replaces another). Returns where it went;
// none when there was nothing to move or it could not be moved.
std::optional<QString> fileLeftoverReport(const QString& directory);

}
