// The application's identity, fixed at build time (what a macOS bundle would carry in its
// Info.plist): name, version, build number and reverse-DNS identifier.
#pragma once

#include <QString>

namespace AppIdentity {

QString name();
QString version();
QString buildNumber();
QString identifier();
// Whether our desktop entry is installed where the desktop finds it (the XDG data folders): the
// desktop attributes notifications and launcher progress to the application only then.
bool isInstalled();

}
