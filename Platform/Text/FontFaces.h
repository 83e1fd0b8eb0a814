#pragma once
// Font faces named the way stored watermarks name them: by PostScript name
// ("HelveticaNeue-Medium", "Didot-Bold"). Names of faces this desktop lacks go through a
// substitution table to fonts that install-deps installs, so a mark set in a default face looks
// the same on every machine; any other name is looked up as a family through fontconfig.

#include <QFont>
#include <QString>

namespace FontFaces {
// The face for a PostScript name at a size in pixels (fractional sizes are kept).
QFont font(const QString& postScriptName, double pixelSize);
// Whether the name resolves to an installed face, directly or through the table.
bool isKnown(const QString& postScriptName);
}
