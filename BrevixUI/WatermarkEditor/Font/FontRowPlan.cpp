/*
 * Turns a stored PostScript name into the titles, selections and note of a font row, and turns
 * picks and highlights back into names to store or preview. make() settles which name counts,
 * finds its family through familyName(), then fills the face list from the catalogue. facePicked()
 * searches the faces that make() left in the plan, so it answers for the family that plan shows.
 */
#include "BrevixUI/WatermarkEditor/Font/FontRowPlan.h"

FontCatalogue FontCatalogue::installed()
{
    return {&FontFaces::families, &FontFaces::faces, &FontFaces::face, &FontFaces::isKnown};
}

QString FontRowPlan::familyName(const QString& postScriptName, const FontCatalogue& catalogue)
{
    if (postScriptName.isEmpty())
        return appFont;
    if (const std::optional<FontFaces::Face> face = catalogue.face(postScriptName))
        return face->family;
    return postScriptName;
}

FontRowPlan FontRowPlan::make(const QString& font, const std::optional<QString>& appFaceName, const FontCatalogue& catalogue)
{
    FontRowPlan plan;
    // The stored name wins, then the row's default face. The result is empty only when both are,
    // which is the plain "App font" case below.
    const QString effective = !font.isEmpty() ? font : appFaceName.value_or(QString());
    const QString family = familyName(effective, catalogue);
    plan.familyTitles = catalogue.families();
    if (!appFaceName)
        plan.familyTitles.prepend(appFont);
    plan.familySelected = family;
    // Testing the name as well keeps a real family titled "App font" out of this branch. `faces`
    // stays empty here, so facePicked("Medium") gives none and stores nothing.
    if (family == appFont && effective.isEmpty()) {
        plan.faceTitles = {appFace};
        plan.faceSelected = appFace;
        plan.faceEnabled = false;
    } else {
        plan.faces = catalogue.faces(family);
        // A table name ("Didot-Bold") is shown as its stand-in's face.
        const std::optional<FontFaces::Face> shown = catalogue.face(effective);
        const QString postScript = shown ? shown->postScript : effective;
        for (const FontFaces::Face& face : plan.faces) {
            plan.faceTitles.append(face.label);
            // The first face with the name is taken; once a title is selected, later matches are
            // ignored.
            if (plan.faceSelected.isEmpty() && face.postScript == postScript)
                plan.faceSelected = face.label;
        }
        // A name that matches no face of its family still gets a selection, the first face listed.
        if (plan.faceSelected.isEmpty() && !plan.faces.isEmpty())
            plan.faceSelected = plan.faces.first().label;
    }
    if (!effective.isEmpty() && !catalogue.isKnown(effective))
        plan.missingNote = effective + QStringLiteral(" isn't installed · shown in the system font");
    return plan;
}

QString FontRowPlan::familyPicked(const QString& family, const FontCatalogue& catalogue)
{
    if (family == appFont)
        return {};
    const QList<FontFaces::Face> faces = catalogue.faces(family);
    return faces.isEmpty() ? QString() : faces.first().postScript;
}

std::optional<QString> FontRowPlan::facePicked(const QString& label) const
{
    for (const FontFaces::Face& face : faces)
        if (face.label == label)
            return face.postScript;
    return std::nullopt;
}

std::optional<QString> FontRowPlan::familyHighlighted(const std::optional<QString>& family, const FontCatalogue& catalogue)
{
    // None and an empty name differ: none ends the preview, while "App font" gives an empty name,
    // which is previewed.
    if (!family)
        return std::nullopt;
    return familyPicked(*family, catalogue);
}

std::optional<QString> FontRowPlan::faceHighlighted(const std::optional<QString>& label) const
{
    return label ? facePicked(*label) : std::nullopt;
}
