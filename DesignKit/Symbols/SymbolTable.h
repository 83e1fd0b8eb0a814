// The one table of system symbol names: each name the interface draws maps to a symbolic icon of
// the installed Adwaita theme (its SVG, found through the XDG data folders) or, where Adwaita has
// no fitting icon, to one of our own small SVGs (24-unit grid, round strokes, one colour) kept in
// this folder and compiled into the program. A name that is not here draws nothing, so every
// name a view uses belongs in the table (a test checks that each entry's file exists).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace SymbolTable {

enum class Source { adwaita, ours };

struct Entry
{
    const char* name; // the system symbol name the views use
    Source source;
    const char* file; // Adwaita: relative to the theme's "scalable" folder; ours: the SVG's name
};

// Every entry, sorted by name.
const QList<Entry>& entries();
QStringList names();

// The entry for a name (exact, case-sensitive), or none.
std::optional<Entry> find(const QString& name);

// The SVG file of a name: an absolute path for Adwaita's, a resource path for ours; none for a
// name not in the table or an Adwaita icon that is not installed.
std::optional<QString> filePath(const QString& name);

}
