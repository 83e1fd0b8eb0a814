#pragma once
// The short name of a source file's format for the interface: "JPEG", "PNG", "HEIC", "HEIF",
// "WebP", "AVIF", "JXL", "GIF", "TIFF", "BMP", a camera RAW maker's extension ("CR2", "NEF"), or
// another type's extension in upper case.

#include <QString>

#include <optional>

namespace SourceFormat {
std::optional<QString> name(const QString& typeIdentifier);
// The format read from the file's bytes (not its name); none when it is no picture we read.
std::optional<QString> nameOf(const QString& path);
}
