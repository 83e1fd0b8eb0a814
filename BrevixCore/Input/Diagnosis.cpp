/*
 * Compares, titles and applies remedies, each by a switch on the remedy's kind, and words the
 * button line for a diagnosis from its remedy's title. A new kind needs a case in both title() and
 * apply(), and one in the comparison if it carries a value.
 */
#include "BrevixCore/Input/Diagnosis.h"

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/Rounding.h"

bool Remedy::operator==(const Remedy& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::resize:
        return longEdge == other.longEdge;
    case Kind::setQuality:
        return quality == other.quality;
    default:
        return true;
    }
}

QString Remedy::title() const
{
    switch (kind) {
    case Kind::resize:
        return QStringLiteral("Resize");
    case Kind::setQuality:
        // Rounded, not cut off, because the product can fall just short: 0.29 * 100 is slightly
        // under 29 in a double.
        return QStringLiteral("Set quality to ") + QString::number(roundedInt(quality * 100));
    case Kind::useJPEG:
        return QStringLiteral("Use JPEG");
    case Kind::stripExtras:
        return QStringLiteral("Strip extras");
    case Kind::use8BitPNG:
        return QStringLiteral("Use 8-bit PNG");
    case Kind::useWebP:
        return QStringLiteral("Use WebP");
    }
    return {};
}

std::optional<QString> Diagnosis::remedyLine(int count) const
{
    if (!remedy)
        return std::nullopt;
    // A count of 0 or 1 gives the bare title.
    if (count < 2)
        return remedy->title();
    return remedy->title() + QStringLiteral(" · ") + QString::number(count) + QStringLiteral(" files");
}

CompressionSettings Remedy::apply(const CompressionSettings& settings) const
{
    // Works on a copy, so the caller's settings stay as they were.
    CompressionSettings changed = settings;
    switch (kind) {
    case Kind::resize:
        changed.maxLongEdge = longEdge;
        break;
    case Kind::setQuality:
        changed.quality = quality;
        break;
    case Kind::useJPEG:
        changed.format = OutputFormat::jpeg;
        break;
    case Kind::stripExtras:
        // A copyright notice is not an extra: it stays as set.
        changed.metadata.camera = false;
        changed.metadata.location = false;
        break;
    case Kind::use8BitPNG:
        changed.format = OutputFormat::png;
        break;
    case Kind::useWebP:
        changed.format = OutputFormat::webp;
        break;
    }
    return changed;
}
