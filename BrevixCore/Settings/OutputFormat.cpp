/*
 * Answers questions about an output format from one table of constants, with a row per format. The
 * small accessors read a column each, and differsFromExtension adds the extension aliases the
 * table does not hold.
 */
#include "BrevixCore/Settings/OutputFormat.h"

#include <QStringList>

namespace {

struct FormatFacts
{
    const char16_t* label;
    const char16_t* hint;
    const char16_t* fileExtension;
    // Bits per channel, not per pixel.
    int maxBitDepth;
    bool usesEffort;
    const char16_t* contentType;
    const char16_t* mimeType;
};

// The enum value is the row index, so the rows must stand in the order of OutputFormat: webp is 2
// and takes the third row. A new format needs its row at the matching position, or later formats
// get the wrong facts.
const FormatFacts& facts(OutputFormat format)
{
    static const FormatFacts table[] = {
        {u"JPEG", u"Everyday photographs", u"jpg", 8, false, u"public.jpeg", u"image/jpeg"},
        {u"PNG", u"Transparency, logos, screenshots", u"png", 16, true, u"public.png", u"image/png"},
        {u"WebP", u"Photographs on the web", u"webp", 8, false, u"org.webmproject.webp", u"image/webp"},
        {u"AVIF", u"Smaller web photographs", u"avif", 8, true, u"public.avif", u"image/avif"},
        {u"HEIC", u"Photos on Apple devices", u"heic", 10, false, u"public.heic", u"image/heic"},
        {u"JXL", u"Archiving at the smallest size", u"jxl", 8, true, u"public.jxl", u"image/jxl"},
    };
    return table[int(format)];
}

} // namespace

QString label(OutputFormat format) { return QString::fromUtf16(facts(format).label); }
QString hint(OutputFormat format) { return QString::fromUtf16(facts(format).hint); }
QString fileExtension(OutputFormat format) { return QString::fromUtf16(facts(format).fileExtension); }
int maxBitDepth(OutputFormat format) { return facts(format).maxBitDepth; }
bool usesEffort(OutputFormat format) { return facts(format).usesEffort; }
QString contentType(OutputFormat format) { return QString::fromUtf16(facts(format).contentType); }
QString mimeType(OutputFormat format) { return QString::fromUtf16(facts(format).mimeType); }

bool differsFromExtension(OutputFormat format, const QString& extension)
{
    const QString lower = extension.toLower();
    // Settles the plain case for every format: "JPG" lower-cases to "jpg" and does not differ from
    // JPEG.
    if (lower == fileExtension(format))
        return false;
    // Only JPEG and PNG have aliases. For the others anything but their own extension differs, so
    // "heif" differs from HEIC.
    switch (format) {
    case OutputFormat::jpeg:
        return !QStringList{QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif"), QStringLiteral("jpg_large")}.contains(lower);
    case OutputFormat::png:
        return lower != QStringLiteral("apng");
    default:
        return true;
    }
}
