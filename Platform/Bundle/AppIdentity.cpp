/*
 * Turns the build's macros into strings, with a fallback for each one the build leaves undefined,
 * and looks for the installed desktop entry.
 */
#include "Platform/Bundle/AppIdentity.h"

#include <QStandardPaths>

#ifndef TESSARY_VERSION
// The version must be a quoted string literal, since QStringLiteral pastes a prefix onto it.
#define TESSARY_VERSION "0.0.0"
#endif
#ifndef TESSARY_SUPPORT_ADDRESS
#define TESSARY_SUPPORT_ADDRESS ""
#endif
#ifndef TESSARY_COPYRIGHT
#define TESSARY_COPYRIGHT ""
#endif
#ifndef TESSARY_BUILD_NUMBER
#define TESSARY_BUILD_NUMBER "1"
#endif

namespace AppIdentity {

QString name() { return QStringLiteral("Tessary"); }
QString version() { return QStringLiteral(TESSARY_VERSION); }
QString buildNumber() { return QStringLiteral(TESSARY_BUILD_NUMBER); }
QString identifier() { return QStringLiteral("org.tessary.Tessary"); }
QString supportAddress() { return QStringLiteral(TESSARY_SUPPORT_ADDRESS).trimmed(); }
QString copyright() { return QString::fromUtf8(TESSARY_COPYRIGHT).trimmed(); }

QString desktopFileName() { return identifier() + QStringLiteral(".desktop"); }

bool isInstalled()
{
    // locate() gives an empty path when no folder holds the file.
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFileName()).isEmpty();
}

}
