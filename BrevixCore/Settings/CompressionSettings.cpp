/*
 * Holds the rules that keep dependent settings fields in step and answers questions derived from
 * them, such as the quality label, the size shape and the kind of watermark. The setters write
 * both sides of a linked pair, and apply() writes a shape into the size fields from which
 * sizeShape() later reads it back.
 */
#include "BrevixCore/Settings/CompressionSettings.h"

#include "BrevixCore/Settings/Rounding.h"

CompressionSettings CompressionSettings::withLinkedFields(std::optional<bool> stripMetadata,
                                                          std::optional<MetadataPolicy> metadata, bool keepOriginalName,
                                                          std::optional<NamingRule> naming)
{
    CompressionSettings s;
    // Metadata is settled before the strip flag, whose fallback looks at it. When both are given
    // they are stored as they are, even if they disagree.
    if (metadata)
        s.metadata = *metadata;
    else if (stripMetadata)
        s.metadata = MetadataPolicy{!*stripMetadata, !*stripMetadata, !*stripMetadata};
    s.m_stripMetadata = stripMetadata.value_or(s.metadata.keepsNothing());
    s.m_keepOriginalName = keepOriginalName;
    if (naming)
        s.naming = *naming;
    else
        s.naming.style = keepOriginalName ? NamingRule::Style::original : NamingRule::Style::suffix;
    return s;
}

void CompressionSettings::setStripMetadata(bool strip)
{
    m_stripMetadata = strip;
    // Turning stripping off keeps all three kinds of metadata, so switching it on and off again
    // does not bring back an earlier or default policy.
    metadata = MetadataPolicy{!strip, !strip, !strip};
}

void CompressionSettings::setKeepOriginalName(bool keep)
{
    m_keepOriginalName = keep;
    naming.style = keep ? NamingRule::Style::original : NamingRule::Style::suffix;
}

CompressionSettings CompressionSettings::ignoringNames() const
{
    CompressionSettings copy = *this;
    copy.naming = NamingRule();
    copy.saveInto = SaveLayout::oneFolder;
    for (OutputSpec& row : copy.outputs) {
        row.name.clear();
        row.suffix.clear();
    }
    return copy;
}

QString CompressionSettings::qualityLabel() const
{
    // Rounded before comparing, so the label agrees with the whole number out of 100; the default
    // 0.6 is 60 and reads "Medium".
    const int q = roundedInt(quality * 100);
    if (format == OutputFormat::jxl && q >= 100)
        return QStringLiteral("Lossless");
    if (q >= 90)
        return QStringLiteral("Best");
    if (q >= 75)
        return QStringLiteral("Good");
    if (q >= 50)
        return QStringLiteral("Medium");
    if (q >= 30)
        return QStringLiteral("Low");
    return QStringLiteral("Rough");
}

bool CompressionSettings::hasWatermark() const
{
    return watermark && !watermark->isBlank();
}

bool CompressionSettings::hasPlacedWatermark() const
{
    // A QR mark counts as placed even when isAcross is set.
    return hasWatermark() && (!watermark->isAcross || watermark->kind == Watermark::Kind::qr);
}

SizeShape CompressionSettings::sizeShape() const
{
    // These fields outrank shapeChoice: with the ratio kept or a side not positive there is no box
    // to describe.
    if (keepAspectRatio || resizeWidth <= 0 || resizeHeight <= 0)
        return SizeShape::automatic;
    if (shapeChoice == SizeShape::custom)
        return SizeShape::custom;
    const PixelBox current{resizeWidth, resizeHeight};
    for (SizeShape shape : allCases<SizeShape>()) {
        // The sides decide here, not the stored choice. A shape without a fixed box gives an empty
        // optional, which never equals a box; when nothing matches, the size is custom.
        if (box(shape) == current)
            return shape;
    }
    return SizeShape::custom;
}

void CompressionSettings::apply(SizeShape shape)
{
    shapeChoice = shape;
    // The sides and the long edge limit stay untouched, so the numbers are still there if a box is
    // chosen again.
    if (shape == SizeShape::automatic) {
        keepAspectRatio = true;
        return;
    }
    keepAspectRatio = false;
    // An exact box replaces the long edge limit, so the two are not in force together.
    maxLongEdge = 0;
    // A shape without a fixed box, such as custom, keeps the sides already set.
    if (const std::optional<PixelBox> fixed = box(shape)) {
        resizeWidth = fixed->width;
        resizeHeight = fixed->height;
    }
}

std::optional<QString> CompressionSettings::exactSizeLabel() const
{
    if (sizeShape() == SizeShape::automatic)
        return std::nullopt;
    return QString::number(resizeWidth) + QStringLiteral(" × ") + QString::number(resizeHeight) + QStringLiteral(" px");
}

void CompressionSettings::setLongEdge(int value)
{
    // 639 gives 0, 640 stays 640.
    if (value < minimumLongEdge)
        maxLongEdge = 0;
    else if (value >= maximumLongEdge)
        maxLongEdge = maximumLongEdge;
    else
        maxLongEdge = value;
}
