// What the font row shows for a stored face name, and what its picks and highlights mean. The
// text mark's row offers "App font" (the empty name) with the face "Medium", disabled; the QR
// initials row has no "App font" and treats the empty name as its own default face. A name that is
// not installed keeps the family list's selection, empties the face list and is named in a note.
// Pure over a catalogue of installed faces (the real one reads fontconfig).
#pragma once

#include "Platform/Text/FontFaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct FontCatalogue
{
    std::function<QStringList()> families;
    std::function<QList<FontFaces::Face>(const QString&)> faces;
    std::function<std::optional<FontFaces::Face>(const QString&)> face;
    std::function<bool(const QString&)> isKnown;

    static FontCatalogue installed();
};

struct FontRowPlan
{
    static inline const QString appFont = QStringLiteral("App font");
    static inline const QString appFace = QStringLiteral("Medium");

    QStringList familyTitles;
    QString familySelected;
    QStringList faceTitles;
    QString faceSelected;
    bool faceEnabled = true;
    std::optional<QString> missingNote;
    QList<FontFaces::Face> faces; // of the family shown

    // `appFaceName`: none for the text mark's row, the default face for the initials row.
    static FontRowPlan make(const QString& font, const std::optional<QString>& appFaceName, const FontCatalogue& catalogue);

    // The family a name is shown in: "App font" for the empty name, else its installed face's
    // family, else the name itself.
    static QString familyName(const QString& postScriptName, const FontCatalogue& catalogue);

    // The name a pick stores; none when the pick changes nothing.
    static QString familyPicked(const QString& family, const FontCatalogue& catalogue);
    std::optional<QString> facePicked(const QString& label) const;
    // The name a highlight previews; none ends the preview.
    static std::optional<QString> familyHighlighted(const std::optional<QString>& family, const FontCatalogue& catalogue);
    std::optional<QString> faceHighlighted(const std::optional<QString>& label) const;
};
