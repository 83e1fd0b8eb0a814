#pragma once
// The facts the engine reads about a source file: its signature (the same unchanged file always
// gives the same one), its size and its pixel count for admission.

#include <QString>

#include <optional>

namespace EngineFiles {

// Path as given, "|", size in bytes, "|", modification time in seconds since 1970; 0 for what
// cannot be read.
QString fileSignature(const QString& path);
// 0 when it cannot be read.
qint64 fileSize(const QString& path);
// Width × height of picture 0, or none for a file that is no picture or lacks a size.
std::optional<qint64> pixelCount(const QString& path);

}
