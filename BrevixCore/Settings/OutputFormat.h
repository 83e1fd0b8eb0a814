#pragma once

// The output formats and everything the system derives from a format. The cases are listed in
// the order every format menu shows them: allCases<OutputFormat>() is the offered list.

#include "BrevixCore/Json/StoredNames.h"

#include <QString>

enum class OutputFormat { jpeg, png, webp, avif, heic, jxl };

template<>
struct StoredNames<OutputFormat>
{
    static constexpr std::array table{
        std::pair{OutputFormat::jpeg, std::string_view("jpeg")},
        std::pair{OutputFormat::png, std::string_view("png")},
        std::pair{OutputFormat::webp, std::string_view("webp")},
        std::pair{OutputFormat::avif, std::string_view("avif")},
        std::pair{OutputFormat::heic, std::string_view("heic")},
        std::pair{OutputFormat::jxl, std::string_view("jxl")},
    };
};

// The name in menus and summaries: "JPEG", "PNG", "WebP", "AVIF", "HEIC", "JXL".
QString label(OutputFormat format);
// The line shown under a format choice.
QString hint(OutputFormat format);
// Ends every staged and saved file of the format: "jpg", "png", "webp", "avif", "heic", "jxl".
QString fileExtension(OutputFormat format);
// The deepest sample depth an output of the format keeps.
int maxBitDepth(OutputFormat format);
// Whether the encoder effort changes the format's encoder.
bool usesEffort(OutputFormat format);
// The uniform type identifier handed to the clipboard and the writers ("public.jpeg", ...).
QString contentType(OutputFormat format);
// The MIME type Linux desktops know the format by ("image/jpeg", ...).
QString mimeType(OutputFormat format);

// Whether writing a file with this extension in the format changes its format. The comparison
// is exact after lower-casing; the format's own extension and its aliases ("jpeg", "jpe", "jfif",
// "jpg_large" for JPEG, "apng" for PNG) do not differ, an empty extension always does.
bool differsFromExtension(OutputFormat format, const QString& extension);
