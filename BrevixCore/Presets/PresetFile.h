#pragma once

// The preset file (".brevixpreset"): one saved preset as a pretty-printed UTF-8 JSON object with
// sorted keys, so that writing the same preset twice gives the same bytes. There is no magic
// number or version: any JSON object with a text "name" reads as a preset, the rest defaulted.

#include "BrevixCore/Presets/CustomPreset.h"

#include "Platform/Errors/PlatformError.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace PresetFile {

inline const QString fileExtension = QStringLiteral("brevixpreset");

// Files above this are refused unread: a preset, even one carrying a large logo, is far smaller.
constexpr qint64 maximumFileBytes = 64LL * 1024 * 1024;

// The name a preset is exported under: the preset's name as one file name (separators taken
// out, no leading dots, short enough for the file system), "Preset" when nothing is left, then
// "." and the extension.
QString suggestedFileName(const QString& presetName);
// Whether the path's file name ends in ".brevixpreset" (in any letter case) after a name of its
// own: how a dropped or opened file is told to be a preset, by its name alone, so that it is one
// whether or not the desktop's type table knows the type.
bool hasFileExtension(const QString& path);
// The path ending in ".brevixpreset": as it is when it does (in any letter case), else with the
// extension added, whatever the desktop knows of the type. Another extension stays in front.
QString withFileExtension(const QString& path);

// The type the system knows ".brevixpreset" files by when it conforms to JSON, else JSON itself.
QString contentType();

enum class Problem { unreadable, notAPreset };

// "The file could not be read." / "It is not a preset file."
QString text(Problem problem);

// The file's bytes.
QByteArray data(const CustomPreset& preset);

enum class Existing {
    keep,    // a taken name fails (the error says the name is taken) and the file there stays
    replace, // only after the user agreed to replace the file
};

// Writes the file whole or not at all: the bytes go to a hidden temporary file beside the
// destination, flushed to disk, which then takes the destination's name in one step.
std::optional<PlatformError> write(const CustomPreset& preset, const QString& path, Existing existing = Existing::keep);

// The preset in the file. A file that cannot be opened, is not a regular file or is larger than
// maximumFileBytes is unreadable; anything read that is not a preset object is notAPreset, and
// so is JSON past the reading bounds (nesting deeper than any preset, or millions of values),
// which is refused as soon as the bound is reached. Takes time and memory in proportion to the
// file; callers on the main thread run it on a worker.
std::variant<CustomPreset, Problem> read(const QString& path);

}
