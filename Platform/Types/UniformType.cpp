/*
 * Answers questions about file types from one constant table: which type an extension names, what
 * a type conforms to, and which extensions and MIME type belong to it. Calls that start from an
 * identifier go through find(), while fromFilenameExtension() searches the extension lists
 * instead. Both walk the table from the top and stop at the first match, so the order of the rows
 * matters where two of them list the same extension. The lists are kept as text and cut into words
 * on each call, and nothing here changes at run time.
 */
#include "Platform/Types/UniformType.h"

#include <array>

namespace {

// One type. An empty string means the type has nothing of that sort. Extensions must be written in
// lower case, because fromFilenameExtension() lowers the text it is given but not the table's.
struct Row {
    // Compared exactly, letter case included, so "public.PNG" would not be found.
    const char* identifier;
    // Each word names another row. The links must not form a loop, because conforms() follows them
    // without remembering where it has been.
    const char* parents; // space-separated
    // Space-separated; the first is the preferred one. Those after "|" are read as the type too,
    // but a file panel does not offer them (a sequence, a compressed form, a rare spelling).
    const char* extensions;
    // Empty for types that only group others, such as public.image; mimeType() passes that on as
    // an empty string.
    const char* mime;
};

// Pictures first; then the common kinds of files a folder holds next to them, so that those are
// known not to be pictures without opening them.
constexpr std::array kTable {
    Row { "public.data", "", "", "application/octet-stream" },
    Row { "public.content", "", "", "" },
    Row { "public.image", "public.data public.content", "", "" },
    Row { "public.jpeg", "public.image", "jpg jpeg jpe | jfif jpg_large", "image/jpeg" },
    Row { "public.png", "public.image", "png | apng", "image/png" },
    Row { "com.compuserve.gif", "public.image", "gif", "image/gif" },
    Row { "public.tiff", "public.image", "tiff tif", "image/tiff" },
    Row { "com.microsoft.bmp", "public.image", "bmp dib", "image/bmp" },
    Row { "org.webmproject.webp", "public.image", "webp", "image/webp" },
    Row { "public.heif", "public.image", "heif | heifs hif", "image/heif" },
    // The desktop's type database calls .heic and .heif files one type: either name holds a HEIC.
    Row { "public.heic", "public.heif", "heic heif | heics", "image/heic" },
    Row { "public.avif", "public.image", "avif | avifs", "image/avif" },
    Row { "public.jxl", "public.image", "jxl", "image/jxl" },
    // JPEG XL under the identifier other systems give it; an extension finds "public.jxl" first.
    Row { "public.jpeg-xl", "public.jxl", "jxl", "image/jxl" },
    Row { "public.svg-image", "public.image", "svg | svgz", "image/svg+xml" },
    Row { "com.microsoft.ico", "public.image", "ico", "image/vnd.microsoft.icon" },
    Row { "com.apple.icns", "public.image", "icns", "image/icns" },
    Row { "com.adobe.photoshop-image", "public.image", "psd", "image/vnd.adobe.photoshop" },
    Row { "com.truevision.tga-image", "public.image", "tga", "image/x-tga" },
    Row { "com.ilm.openexr-image", "public.image", "exr", "image/x-exr" },
    Row { "public.jpeg-2000", "public.image", "jp2 j2k jpf jpx", "image/jp2" },
    Row { "public.pbm", "public.image", "pbm pgm ppm pnm", "image/x-portable-anymap" },
    Row { "public.camera-raw-image", "public.image", "", "" },
    Row { "com.canon.cr2-raw-image", "public.camera-raw-image", "cr2", "image/x-canon-cr2" },
    Row { "com.canon.cr3-raw-image", "public.camera-raw-image", "cr3", "image/x-canon-cr3" },
    Row { "com.canon.crw-raw-image", "public.camera-raw-image", "crw", "image/x-canon-crw" },
    Row { "com.nikon.raw-image", "public.camera-raw-image", "nef", "image/x-nikon-nef" },
    Row { "com.nikon.nrw-raw-image", "public.camera-raw-image", "nrw", "image/x-nikon-nrw" },
    Row { "com.sony.arw-raw-image", "public.camera-raw-image", "arw", "image/x-sony-arw" },
    Row { "com.sony.raw-image", "public.camera-raw-image", "srf", "image/x-sony-srf" },
    Row { "com.sony.sr2-raw-image", "public.camera-raw-image", "sr2", "image/x-sony-sr2" },
    Row { "com.adobe.raw-image", "public.camera-raw-image", "dng", "image/x-adobe-dng" },
    Row { "com.olympus.or-raw-image", "public.camera-raw-image", "orf", "image/x-olympus-orf" },
    Row { "com.panasonic.rw2-raw-image", "public.camera-raw-image", "rw2", "image/x-panasonic-rw2" },
    Row { "com.fuji.raw-image", "public.camera-raw-image", "raf", "image/x-fuji-raf" },
    Row { "com.pentax.raw-image", "public.camera-raw-image", "pef", "image/x-pentax-pef" },
    Row { "com.samsung.raw-image", "public.camera-raw-image", "srw", "image/x-samsung-srw" },
    Row { "com.hasselblad.3fr-raw-image", "public.camera-raw-image", "3fr", "image/x-hasselblad-3fr" },
    Row { "com.epson.raw-image", "public.camera-raw-image", "erf", "image/x-epson-erf" },
    Row { "com.kodak.raw-image", "public.camera-raw-image", "kdc", "image/x-kodak-kdc" },
    Row { "com.leafamerica.raw-image", "public.camera-raw-image", "mos", "image/x-leaf-mos" },
    Row { "com.phaseone.raw-image", "public.camera-raw-image", "iiq", "image/x-phaseone-iiq" },
    Row { "com.konicaminolta.raw-image", "public.camera-raw-image", "mrw", "image/x-minolta-mrw" },
    Row { "com.leica.rwl-raw-image", "public.camera-raw-image", "rwl", "image/x-leica-rwl" },
    Row { "com.sigma.raw-image", "public.camera-raw-image", "x3f", "image/x-sigma-x3f" },
    Row { "com.adobe.pdf", "public.data public.content", "pdf", "application/pdf" },
    Row { "public.plain-text", "public.data public.content", "txt text log md csv", "text/plain" },
    Row { "public.html", "public.data public.content", "html htm", "text/html" },
    Row { "public.json", "public.data", "json", "application/json" },
    Row { "public.xml", "public.data", "xml", "application/xml" },
    Row { "public.rtf", "public.data public.content", "rtf", "text/rtf" },
    Row { "public.zip-archive", "public.data", "zip", "application/zip" },
    Row { "org.gnu.gnu-zip-archive", "public.data", "gz tgz", "application/gzip" },
    Row { "public.tar-archive", "public.data", "tar", "application/x-tar" },
    Row { "public.mpeg-4", "public.data public.content", "mp4 m4v", "video/mp4" },
    Row { "com.apple.quicktime-movie", "public.data public.content", "mov", "video/quicktime" },
    Row { "public.mp3", "public.data public.content", "mp3", "audio/mpeg" },
    Row { "com.microsoft.word.doc", "public.data public.content", "doc", "application/msword" },
    Row { "org.openxmlformats.wordprocessingml.document", "public.data public.content", "docx",
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
    Row { "public.shell-script", "public.data", "sh", "application/x-shellscript" },
};

// The row returned lives in the constant table, so the pointer stays valid while the program runs.
// Null means the identifier is unknown, and callers test for it before reading a field.
const Row* find(const QString& identifier)
{
    for (const Row& row : kTable)
        if (identifier == QLatin1String(row.identifier))
            return &row;
    return nullptr;
}

// Dropping empty parts matters twice: an empty field gives an empty list instead of a list with
// one blank word, and the double space that split() leaves behind gives no blank word either.
QStringList words(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every extension the type is read under.
QStringList split(const char* extensions)
{
    // Only the bar is removed, not the spaces around it: "png | apng" becomes "png", two spaces,
    // "apng", and then the list png, apng. The order is kept, so the preferred extension stays
    // first.
    return words(QString::fromLatin1(extensions).remove(QLatin1Char('|')));
}

// The extensions before the "|": those a file of the type is named with.
QStringList own(const char* extensions)
{
    // Without a bar the first section is the whole text, so "tiff tif" gives both words, while
    // "png | apng" gives png alone.
    return words(QString::fromLatin1(extensions).section(QLatin1Char('|'), 0, 0));
}

}

// The extension is expected without its dot: "jpg" is found, ".jpg" is not. Spellings after the
// bar count too, so "jfif" gives public.jpeg.
std::optional<QString> UniformType::fromFilenameExtension(const QString& extension)
{
    // Brings "JPG" and "Jpg" to the spelling used in the table.
    const QString lower = extension.toLower();
    // The word lists hold no blank entries, so an empty extension could not match anyway; leaving
    // here saves the walk through the table.
    if (lower.isEmpty())
        return std::nullopt;
    // The first row wins. "heif" stands in the rows of both public.heif and public.heic and gives
    // public.heif, which comes first; "heic" gives public.heic. Moving a row can therefore change
    // the answer for an extension it shares with another.
    for (const Row& row : kTable)
        if (split(row.extensions).contains(lower))
            return QString::fromLatin1(row.identifier);
    return std::nullopt;
}

// True for grouping types as well, such as public.camera-raw-image, which have no extension of
// their own.
bool UniformType::exists(const QString& identifier)
{
    return find(identifier) != nullptr;
}

// Climbs from the type to its parents, depth first, until it meets the wanted type or runs out of
// parents. For com.canon.cr2-raw-image against public.data the path is public.camera-raw-image,
// public.image, public.data, and the last step matches.
bool UniformType::conforms(const QString& identifier, const QString& to)
{
    // Tested before the lookup, so an identifier conforms to itself even when the table does not
    // hold it.
    if (identifier == to)
        return true;
    // An unknown type has no parents to follow, so it conforms to nothing but itself.
    const Row* row = find(identifier);
    if (!row)
        return false;
    // split() serves here as a plain word splitter, since parent lists have no bar. A type with
    // two parents, like public.image, conforms to both and to whatever they conform to.
    for (const QString& parent : split(row->parents))
        if (conforms(parent, to))
            return true;
    // Also reached at once for a root such as public.data, whose parent list is empty; this is
    // what ends the recursion.
    return false;
}

QString UniformType::preferredFilenameExtension(const QString& identifier)
{
    const Row* row = find(identifier);
    // value(0) gives an empty string when the list is empty, where at(0) would be out of range.
    // public.image is such a case; public.jpeg gives "jpg".
    return row ? split(row->extensions).value(0) : QString();
}

QStringList UniformType::filenameExtensions(const QString& identifier)
{
    const Row* row = find(identifier);
    // Uses own() rather than split(), so public.jpeg gives jpg, jpeg and jpe but not jfif,
    // although fromFilenameExtension() accepts jfif.
    return row ? own(row->extensions) : QStringList();
}

QString UniformType::mimeType(const QString& identifier)
{
    const Row* row = find(identifier);
    // An unknown identifier and a known type without a MIME type both give an empty string;
    // exists() tells them apart.
    return row ? QString::fromLatin1(row->mime) : QString();
}
