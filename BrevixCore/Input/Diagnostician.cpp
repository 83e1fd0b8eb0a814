/*
 * Finds one piece of advice for a picture by running small rules in turn until one returns a
 * value. generalDiagnosis opens the file, turns away what cannot be used, then bundles source,
 * thumbnail, properties and settings into Facts for the rules. Warnings about lost content come
 * before hints about savings, so reordering the chain changes what the user is told. diagnose sits
 * on top and rewords or replaces the outcome for camera RAW files.
 */
#include "BrevixCore/Input/Diagnostician.h"

#include "BrevixCore/Pipeline/CodecEncoders.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/OutputFormat.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Text/ByteCountFormatter.h"

#include <cmath>

namespace {

// colourFinding applies its thresholds to a picture of this size, at most 128 × 128 = 16384
// pixels, so changing it shifts what counts as a simple graphic or a photo.
constexpr int kThumbnailEdge = 128;
constexpr int kWebPLimit = 16383;
constexpr qint64 kMetadataFloor = 262144;

Diagnosis result(Diagnosis::Verdict verdict, const QString& finding, std::optional<Remedy> remedy = {},
                 bool isWarning = false)
{
    return {verdict, finding, remedy, isWarning};
}

Diagnosis win(const QString& finding, std::optional<Remedy> remedy = {}, bool isWarning = false)
{
    return result(Diagnosis::Verdict::win, finding, remedy, isWarning);
}

// A whole number stored in the properties, or none when absent or of another kind.
std::optional<qint64> integerProperty(const QVariantMap& properties, QLatin1StringView key)
{
    // A missing key gives an invalid QVariant, which lands in the default case. Text, booleans and
    // floating-point values land there too, although toLongLong could convert them.
    const QVariant value = properties.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

// Holds references to locals of generalDiagnosis, so it must not outlive that call.
struct Facts
{
    const ImageSource& source;
    const Diagnostician::Thumbnail& thumbnail;
    const QVariantMap& properties;
    OutputFormat format;
    qint64 longEdge;
};

// Rules 8: a gain map is lost by formats that cannot carry it and by any change of geometry.
std::optional<Diagnosis> hdrFinding(const Facts& f, const CompressionSettings& settings)
{
    if (!f.source.hasGainMap())
        return std::nullopt;
    if (f.format != OutputFormat::jpeg && f.format != OutputFormat::heic)
        return win(QStringLiteral("HDR lost in ") + label(f.format), std::nullopt, true);
    // A limit of 0 means no limit. On a 4000 px picture a limit of 4000 changes nothing, while
    // 3999 scales it.
    const bool scaled = settings.maxLongEdge > 0 && settings.maxLongEdge < f.longEdge;
    if (scaled || settings.shapeChoice)
        return win(QStringLiteral("HDR lost when resized"), std::nullopt, true);
    // Orientation 1 is upright, and a missing value counts as upright; other values mean the
    // pixels have to be turned or mirrored.
    const auto orientation = integerProperty(f.properties, ImageProperty::orientation);
    if (orientation && *orientation != 1)
        return win(QStringLiteral("HDR lost when rotated"), std::nullopt, true);
    return std::nullopt;
}

// A colour profile that no reader can use, or that describes other pixels than the picture's, is
// left out of the output and the pixels are taken as sRGB: their tones may shift. One the output
// cannot carry is applied instead, the pixels converted into sRGB through it. The user is told of
// each: the file will not say what they asked to keep.
std::optional<Diagnosis> profileFinding(const Facts& f, const CompressionSettings& settings)
{
    // Damaged and mismatched profiles are reported whatever the colour setting; only a usable one
    // goes on to the checks below.
    switch (f.source.profileUse()) {
    case ImageSource::ProfileUse::damaged:
        return win(QStringLiteral("Damaged colour profile, read as sRGB"), std::nullopt, true);
    case ImageSource::ProfileUse::mismatched:
        return win(QStringLiteral("Mismatched colour profile, read as sRGB"), std::nullopt, true);
    case ImageSource::ProfileUse::kept:
        break;
    case ImageSource::ProfileUse::none:
    case ImageSource::ProfileUse::converted:
        return std::nullopt;
    }
    if (settings.colour != ColourHandling::keepOriginalProfile)
        return std::nullopt;
    // A grey profile is kept only for a grey picture.
    const auto greyPixels = [] { return true; };
    // Passed as a function so that the thumbnail is decoded only if the callee asks for the
    // answer.
    const auto transparent = [&] { return f.source.hasAlpha() && Diagnostician::hasTransparentPixels(f.thumbnail); };
    if (Codec::profileTravels(f.format, f.source.pictureProfile(), greyPixels, transparent))
        return std::nullopt;
    return win(QStringLiteral("Colour profile applied, written as sRGB"), std::nullopt, true);
}

std::optional<Diagnosis> depthFinding(const Facts& f)
{
    const qint64 depth = integerProperty(f.properties, ImageProperty::depth).value_or(8);
    // A 12-bit picture gives "12-bit becomes 10-bit" for HEIC but no finding for PNG, which keeps
    // up to 16. A missing depth counts as 8 and gives none.
    const int kept = f.format == OutputFormat::png ? 16 : f.format == OutputFormat::heic ? 10 : 8;
    if (depth <= 8 || depth <= kept)
        return std::nullopt;
    return win(QStringLiteral("%1-bit becomes %2-bit in %3").arg(depth).arg(kept).arg(label(f.format)));
}

// Without a limit, only pictures above 5120 px are reported. With a limit of 2000, 4000 px passes
// and 4001 px is reported, without a remedy because the limit is already set. diagnose recognises
// both findings by their opening words, so the texts must change together.
std::optional<Diagnosis> sizeFinding(const Facts& f, const CompressionSettings& settings)
{
    const int limit = settings.maxLongEdge;
    if (limit == 0 && f.longEdge > 5120)
        return win(QStringLiteral("Very large (%1 px)").arg(f.longEdge), Remedy::resize(2560));
    if (limit >= 1 && f.longEdge > 2 * qint64(limit))
        return win(QStringLiteral("Over your %1 px limit").arg(limit));
    return std::nullopt;
}

// Counts from 257 to 4095 give no finding and leave the picture to the later rules. JPEG is
// offered only when it is not already the output format.
std::optional<Diagnosis> colourFinding(const Facts& f)
{
    const std::optional<int> colours = Diagnostician::distinctColours(f.thumbnail);
    if (!colours)
        return std::nullopt;
    if (*colours <= 256)
        return win(QStringLiteral("Simple graphic, ")
                   + (*colours == 1 ? QStringLiteral("1 colour") : QStringLiteral("%1 colours").arg(*colours)));
    if (*colours >= 4096)
        return win(QStringLiteral("Photo saved as PNG"),
                   f.format == OutputFormat::jpeg ? std::nullopt : std::optional(Remedy::useJPEG()));
    return std::nullopt;
}

std::optional<Diagnosis> metadataFinding(const QString& path, const CompressionSettings& settings, qint64 originalBytes)
{
    const qint64 extra = Diagnostician::jpegMetadataBytes(path, originalBytes);
    // The check for originalBytes below 1 must precede the division. With 300000 extra bytes, a
    // 1500000-byte file has a share of 0.2 and is reported; a 3000000-byte file has 0.1 and is
    // not.
    if (extra < kMetadataFloor || originalBytes < 1 || double(extra) / double(originalBytes) < 0.15)
        return std::nullopt;
    const bool keepsExtras = settings.metadata.camera || settings.metadata.location;
    return win(ByteCountFormatter::fileString(extra) + QStringLiteral(" of extra data"),
               keepsExtras ? std::optional(Remedy::stripExtras()) : std::nullopt);
}

Diagnosis sizeEstimate(qint64 width, qint64 height, OutputFormat format, qint64 originalBytes)
{
    // Both sides are below 2^31, so the product fits.
    const qint64 pixels = width * height;
    // Assumes 0.3 bytes per pixel and asks for a 25% margin: a 4000 × 3000 picture is estimated at
    // 3600000 bytes, so the original must exceed 4500000 bytes to be reported.
    const qint64 estimate = qint64(double(pixels) * 0.3);
    if (format != OutputFormat::png && originalBytes >= 524288 && qint64(double(estimate) * 1.25) < originalBytes)
        return win(QStringLiteral("Larger than it needs to be"));
    return result(Diagnosis::Verdict::none, QStringLiteral("Nothing to save"));
}

QString lowerFirst(const QString& text)
{
    return text.isEmpty() ? text : text.first(1).toLower() + text.sliced(1);
}

}

Diagnosis Diagnostician::diagnose(const QString& path, const CompressionSettings& settings, qint64 originalBytes)
{
    if (!isCameraRaw(path))
        return generalDiagnosis(path, settings, originalBytes, true);
    Diagnosis general = generalDiagnosis(path, settings, originalBytes, false);
    if (general.isWarning || general.verdict == Diagnosis::Verdict::fail)
        return general;
    // For RAW only the size findings survive, with their remedy: a 6000 px file without a limit
    // becomes "RAW, very large (6000 px)". Other findings that are no warning or failure give way
    // to the line at the end.
    if (general.finding.startsWith(QLatin1String("Over your")) || general.finding.startsWith(QLatin1String("Very large"))) {
        general.finding = QStringLiteral("RAW, ") + lowerFirst(general.finding);
        general.isWarning = false;
        return general;
    }
    return win(QStringLiteral("RAW, default conversion"));
}

Diagnosis Diagnostician::generalDiagnosis(const QString& path, const CompressionSettings& settings,
                                          qint64 originalBytes, bool checksDepth)
{
    const std::optional<ImageSource> source = ImageSource::open(path);
    // Judged before the picture is looked for: a file cut so early that no picture can be found in
    // it (a TIFF whose directory, written last, is gone) is damaged all the same.
    if (source && source->isCutShort())
        return result(Diagnosis::Verdict::fail, QStringLiteral("Damaged file"));
    const std::optional<QVariantMap> properties = source && source->count() > 0 ? source->properties(0) : std::nullopt;
    if (!properties)
        return Diagnosis::unreadable();
    const auto width = integerProperty(*properties, ImageProperty::pixelWidth);
    const auto height = integerProperty(*properties, ImageProperty::pixelHeight);
    if (!width || !height || *width < 1 || *height < 1)
        return Diagnosis::unreadable();
    // Beyond what is ever decoded: its compression fails, saying so with the same size.
    if (!ImageLimits::fits(*width, *height))
        return result(Diagnosis::Verdict::fail, QStringLiteral("Too large to open (") + QString::number(*width)
                                                    + QStringLiteral(" \u00D7 ") + QString::number(*height) + QStringLiteral(" px)"));
    // Creating it decodes nothing; the first rule that needs pixels does, by which time the size
    // check above has passed.
    const Thumbnail thumbnail(*source, kThumbnailEdge);
    const Facts facts{*source, thumbnail, *properties, settings.format, qMax(*width, *height)};
    const bool isPNG = isPNGType(source->typeIdentifier());

    // Files with several pictures leave here, ahead of the conversion warnings, because they are
    // kept as they are.
    if (source->count() >= 2)
        return result(Diagnosis::Verdict::none, QStringLiteral("Animated, kept as is"));
    if (facts.format == OutputFormat::webp && facts.longEdge > kWebPLimit)
        return win(QStringLiteral("Too wide for WebP"), Remedy::resize(kWebPLimit), true);
    // The property test comes first to spare a thumbnail decode. An alpha channel that is opaque
    // throughout the thumbnail gives no warning.
    if (facts.format == OutputFormat::jpeg && properties->value(ImageProperty::hasAlpha).toBool()
        && hasTransparentPixels(thumbnail))
        return win(QStringLiteral("Transparency turns white in JPEG"), Remedy::useWebP(), true);
    if (auto found = hdrFinding(facts, settings))
        return *found;
    if (auto found = profileFinding(facts, settings))
        return *found;
    if (checksDepth) {
        if (auto found = depthFinding(facts))
            return *found;
    }
    if (auto found = sizeFinding(facts, settings))
        return *found;
    if (isPNG) {
        if (auto found = colourFinding(facts))
            return *found;
    }
    if (auto found = metadataFinding(path, settings, originalBytes))
        return *found;
    return sizeEstimate(*width, *height, facts.format, originalBytes);
}
