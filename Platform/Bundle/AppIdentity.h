// The application's identity, fixed at build time (what a macOS bundle would carry in its
// Info.plist): name, version, build number, reverse-DNS identifier and support address.
#pragma once

#include <QString>

namespace AppIdentity {

QString name();
QString version();
QString buildNumber();
QString identifier();
// The address crash reports are mailed to, as the build names it (TESSARY_SUPPORT_ADDRESS, by
// default support@tessary.org); empty when a build names none, and the crash offer then shows the
// reports in the file manager rather than start a mail without a recipient.
QString supportAddress();
// The copyright notice the build names (TESSARY_COPYRIGHT); empty when it names none.
QString copyright();
// "org.tessary.Tessary.desktop": one name for the desktop entry, the window's application id, the
// bus name and what notification servers and portals look up.
QString desktopFileName();
// Whether our desktop entry is installed where the desktop finds it (the XDG data folders): the
// desktop attributes notifications and launcher progress to the application only then.
bool isInstalled();

}
