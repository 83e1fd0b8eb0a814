// How our file operations describe their failures: an error of the file domain (its code chosen
// from the errno) with the errno itself as the underlying POSIX error, and a text that names the
// file: "Couldn’t move “photo.jpg”. File exists."
#pragma once

#include "Platform/Errors/PlatformError.h"

#include <QString>

namespace FileErrors {

// Stands in for an errno where the cause is that a path names something other than a regular
// file (a FIFO, a device, a socket, a folder).
constexpr int notRegularFile = -1;

PlatformError make(int errnoValue, const QString& lead, const QString& path, bool writing = true);

// The last component of a path as a failure names it: quoted as everywhere else a name is shown,
// so that bytes that are not UTF-8 and control characters come out the way a shell reads them
// back (NativeNames::printable), never lost or sent raw to a terminal.
QString shownName(const QString& path);

// The errno at the bottom of the chain, or 0 when there is none.
int posixCode(const PlatformError& error);

// True when the failure was that the destination name is taken.
bool isNameTaken(const PlatformError& error);

}
