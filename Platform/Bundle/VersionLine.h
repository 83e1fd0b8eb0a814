// The version as the About window and the bundle report show it: "Version 2.1 (57)", "Version
// 2.1" without a build number, "Development build" without a version.
#pragma once

#include <QString>

namespace VersionLine {

QString of(const QString& version, const QString& buildNumber);
// This program's, from AppIdentity.
QString ofThisProgram();

}
