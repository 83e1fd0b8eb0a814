#pragma once
// Uniform type identifiers as a small fixed table: identifier, what it conforms to, its file name
// extensions (the first is the preferred one) and MIME type. It stands in for the desktop's type
// registry where the system asks "is this an image?" or "what is this type called?".
//
// An extension the table does not know has no type (the caller's "dynamic type" case).

#include <QString>
#include <QStringList>

#include <optional>

namespace UniformType {
inline const QString image = QStringLiteral("public.image");
inline const QString svg = QStringLiteral("public.svg-image");
inline const QString cameraRaw = QStringLiteral("public.camera-raw-image");
inline const QString jpeg = QStringLiteral("public.jpeg");
inline const QString png = QStringLiteral("public.png");
inline const QString gif = QStringLiteral("com.compuserve.gif");
inline const QString tiff = QStringLiteral("public.tiff");
inline const QString bmp = QStringLiteral("com.microsoft.bmp");
inline const QString webP = QStringLiteral("org.webmproject.webp");
inline const QString heic = QStringLiteral("public.heic");
inline const QString heif = QStringLiteral("public.heif");
inline const QString avif = QStringLiteral("public.avif");
inline const QString jxl = QStringLiteral("public.jxl");

// The type of a file name extension (any letter case), conforming to data; none when unknown.
std::optional<QString> fromFilenameExtension(const QString& extension);
// Whether the identifier is in the table.
bool exists(const QString& identifier);
// True when the type is the other type or conforms to it, directly or through its parents.
bool conforms(const QString& identifier, const QString& to);
// The preferred file name extension (lower case), or "" when the type has none.
QString preferredFilenameExtension(const QString& identifier);
// The extensions a file of the type is named with, the preferred first: what a file panel
// offers for it. Rarer ones the type is still read under (".jfif", ".apng") are not among them.
QStringList filenameExtensions(const QString& identifier);
QString mimeType(const QString& identifier);
}
