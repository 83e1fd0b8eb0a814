/*
 * Joins version and build number into one line; the version is tested first, so a build number
 * alone is not shown.
 */
#include "Platform/Bundle/VersionLine.h"

#include "Platform/Bundle/AppIdentity.h"

namespace VersionLine {

QString of(const QString& version, const QString& buildNumber)
{
    if (version.isEmpty())
        return QStringLiteral("Development build");
    QString line = QStringLiteral("Version ") + version;
    if (!buildNumber.isEmpty())
        line += QStringLiteral(" (") + buildNumber + QLatin1Char(')');
    return line;
}

// With AppIdentity's fallback macros this gives "Version 0.0.0 (1)".
QString ofThisProgram()
{
    return of(AppIdentity::version(), AppIdentity::buildNumber());
}

}
