#pragma once
// Font faces named the way stored watermarks name them: by PostScript name
// ("HelveticaNeue-Medium", "Didot-Bold"). A name fontconfig lists is exactly that installed face.
// Names of faces this desktop lacks go through a substitution table to fonts that install-deps
// installs, so a mark set in a default face looks the same on every machine; any other name is
// looked up as a family through fontconfig.
//
// The lists are read from fontconfig once per process; every function may be called from any thread.

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace FontFaces {

// One installed face: its family, PostScript name and style name within the family ("Bold",
// "Condensed Bold Oblique").
struct Face
{
    QString family;
    QString postScript;
    QString label;
    bool operator==(const Face&) const = default;
};

// The face for a PostScript name at a size in pixels (fractional sizes are kept).
QFont font(const QString& postScriptName, double pixelSize);
// Whether the name resolves to an installed face, directly or through the table.
bool isKnown(const QString& postScriptName);

// The installed families with at least one named outline face, each once whatever foundries carry
// it, in code-point order.
QStringList families();
// The faces of a family: its regular face, then the others lightest first, upright before
// slanted; none for an unknown family.
QList<Face> faces(const QString& family);
// The installed face a name is drawn in: the listed face of that PostScript name, else the table's
// stand-in ("Didot-Bold" is GFS Didot's bold); none when neither is installed.
std::optional<Face> face(const QString& postScriptName);

}
