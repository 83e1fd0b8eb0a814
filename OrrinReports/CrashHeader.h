// The opening lines of a crash report, formatted once at start-up so that the signal handler only
// copies bytes: who crashed (name, version, build), on what system and machine, since when, and
// where the program and each module of ours were loaded with their build IDs, which tie the
// backtrace's addresses to the exact binaries.
#pragma once

#include <QDateTime>
#include <QString>

namespace CrashCatcher {

// Lines 1 to 3, each ended by a line feed: "Tessary 1.2 (34)", the system line and "Started "
// with the time in UTC ("2025-01-31T09:15:00Z"). Version and build are the build's own.
QString header(const QString& appName, const QDateTime& started);

// The same from its parts; an empty version or build is written "?".
QString headerLines(const QString& appName, const QString& version, const QString& build,
                    const QString& system, const QDateTime& started);

// "Linux " + kernel release + " (" + the distribution's name + "), " + hardware model.
QString systemLine();

// The machine's product name as its firmware gives it; empty when it cannot be read.
QString hardwareModel();

// One line per loaded image of ours: the program first, then each of our modules
// ("tessary-*.so", the window module among them) in the order they were loaded. A line is
// "Image " + the file name + " at 0x" + the address of its first loaded segment in lower-case
// hexadecimal + " Build ID " + its GNU build ID in hexadecimal, or " Build ID missing" for a file
// that carries none, and a line feed. Backtrace frames give their module's file and their offset
// in it: the line of that file says which build to look the offset up in. The catcher takes the
// lines once, at install: a module loaded later (a plugin, on its first use) has none, though its
// frames still name its file. Empty when the program's own image cannot be found.
QString imageLines();

}
