#pragma once

// Where a compressed file goes and what it is called: the base name under a naming rule, a
// picture's own name, a delivery's suffix and folder, the "Compressed" subfolder that keeps a copy
// from being mistaken for its original, and " (N)" numbering so that no file is ever replaced.
// Used by the save, the renaming of earlier saves, the deliveries and the watch-folder runner.
//
// Every name built here stays one path component: a "/" or a leading "." in an affix, a custom
// name or a suffix can never move a file out of the folder it was meant for.

#include "BrevixCore/Settings/NamingRule.h"
#include "BrevixCore/Settings/OutputFormat.h"

#include "Platform/Files/FileManager.h"
#include "Platform/Files/FileResult.h"

#include <QString>

#include <optional>

namespace Naming {

// The subfolder, beside the original, for copies that would be confused with it.
inline const QString compressedFolderName = QStringLiteral("Compressed");
// The file name used when nothing is left of a name.
inline const QString fallbackName = QStringLiteral("image");

// The original's name without extension, formed by the rule. A custom stem (trimmed of white
// space, not of line breaks) stands in for that name except under `original`. Not made safe.
QString outputBaseName(const NamingRule& rule, const QString& source, const std::optional<QString>& customName);

// The affix a rule gets when its style changes: an empty affix, or the old style's default,
// becomes the new style's default; a user's own affix survives every switch.
QString affixAfterSwitch(NamingRule::Style from, const QString& affix, NamingRule::Style to);

// A delivery's folder name: "/", ":" and "\" become "-", the ends are trimmed, and a name of dots
// only gives the empty text, which means no folder.
QString cleanedName(const QString& text);

// A file name that is never empty: "/" becomes ":", leading dots go, and nothing left gives
// "image". Other characters stay as they are.
QString safeFileName(const QString& text);

// The output's file name without extension: the custom name (trimmed of white space and line
// breaks) replacing the rule entirely when it leaves text, else the rule's base name; then the
// suffix, and the whole made safe.
QString baseName(const QString& source, const NamingRule& rule, const std::optional<QString>& customName,
                 const QString& suffix);

// Whether both paths name one file: by file identity when both can be read (links and case
// spellings on a case-folding volume count as one file), else by their standardized paths.
bool isSameFile(const QString& a, const std::optional<QString>& b,
                const FileManager& files = FileManager::standard());

// What decides where one output goes.
struct OutputRequest
{
    QString source;                          // the original picture
    OutputFormat format = OutputFormat::jpeg;
    std::optional<QString> keptExtension;    // the original's, for an output that keeps the original
    NamingRule rule;
    std::optional<QString> customName;       // the picture's own name
    std::optional<QString> destination;      // the chosen folder; none means beside the original
    QString suffix;                          // the delivery's suffix
    std::optional<QString> folderName;       // the delivery's folder
    std::optional<QString> replacing;        // a file that counts as free: the one being renamed

    bool operator==(const OutputRequest&) const = default;
};

// The path at which the output is to be written: the first free name, "photo-web.jpg", then
// "photo-web (2).jpg" and upward. Creates the folders the output needs (a chosen folder, a
// delivery's folder, "Compressed") and fails only when one of them cannot be created. Never
// creates or changes a file; another program may still take the name before the caller writes,
// which is why writes never replace.
FileResult<QString> outputURL(const OutputRequest& request, const FileManager& files = FileManager::standard());

// The base name shortened, at a character boundary, so that the base, a " (N)" number and the
// extension fit in one file name; a name that already fits is returned as it is.
QString fittedBaseName(const QString& base, const QString& extension);

}
