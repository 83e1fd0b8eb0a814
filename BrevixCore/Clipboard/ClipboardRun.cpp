/*
 * Turns one copied picture into a replacement or a reason to leave it alone. The tests on size,
 * output format and alpha come first, so a copy they refuse is never opened by run(). What passes
 * is opened once, encoded inside the target-size search, and replaced only by something strictly
 * smaller. The alpha flag is the caller's to supply, and copied() reads it from the picture's
 * properties.
 */
#include "BrevixCore/Clipboard/ClipboardRun.h"

#include "BrevixCore/Pipeline/CodecSearch.h"
#include "BrevixCore/Settings/Delivery.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"

namespace {

bool isPasteable(OutputFormat format)
{
    return format == OutputFormat::jpeg || format == OutputFormat::png;
}

CodecOutcome<Codec::Result> pipelineEncode(const ImageSource& source, const CompressionSettings& settings)
{
    return Codec::encode(source, settings, CropChoice::centred(), Orientation::upright(), Codec::Stamp {}, 0.0);
}

ClipboardRun::Kept reasonFor(const CodecError& error)
{
    // Any error other than the loss of frames, a failed encode included, is reported as
    // undecodable.
    return error.kind == CodecError::Kind::wouldLoseFrames ? ClipboardRun::Kept::animation
                                                           : ClipboardRun::Kept::undecodable;
}

}

QString ClipboardRun::message(Kept reason)
{
    switch (reason) {
    case Kept::belowFloor:
        return QStringLiteral("Left as it was. It’s under the size you set.");
    case Kept::wouldGrow:
        return QStringLiteral("Left as it was. It’s already as small as it gets.");
    case Kept::transparency:
        return QStringLiteral("Left as it was. It’s see-through, and the preset’s format can’t keep that.");
    case Kept::unpasteableFormat:
        return QStringLiteral("Left as it was. The preset writes a format nothing can paste.");
    case Kept::animation:
        return QStringLiteral("Left as it was. It moves, and only every frame or none.");
    case Kept::undecodable:
        return QStringLiteral("Left as it was. It couldn’t be read as an image.");
    }
    // Reached only by a value outside the enum; with no default case, a compiler can warn when a
    // new reason lacks its sentence.
    return {};
}

double ClipboardRun::Replacement::savedFraction() const
{
    if (originalBytes <= 0)
        return 0;
    return 1.0 - double(data.size()) / double(originalBytes);
}

std::optional<ClipboardRun::Copied> ClipboardRun::copied(const QByteArray& data)
{
    const std::optional<ImageSource> source = ImageSource::fromData(data);
    if (!source || source->count() < 1)
        return std::nullopt;
    const std::optional<QVariantMap> properties = source->properties(0);
    if (!properties)
        return std::nullopt;
    const QVariant alpha = properties->value(ImageProperty::hasAlpha);
    // A missing flag, or one that is not a Bool, counts as no alpha.
    return Copied { data, alpha.typeId() == QMetaType::Bool && alpha.toBool() };
}

CompressionSettings ClipboardRun::settingsFor(const QString& presetID)
{
    const std::optional<Preset> preset = Preset::withID(presetID);
    CompressionSettings settings = preset ? preset->settings() : CompressionSettings();
    const QList<Delivery> deliveries = Delivery::all(settings);
    // The first delivery replaces the settings whole, format included, so run() judges the
    // delivery's format rather than the preset's own.
    if (!deliveries.isEmpty())
        settings = deliveries.first().settings;
    return settings;
}

ClipboardRun::Outcome ClipboardRun::run(const QByteArray& data, bool hasAlpha, const QString& presetID, qint64 floorBytes)
{
    return run(data, hasAlpha, presetID, floorBytes, pipelineEncode);
}

ClipboardRun::Outcome ClipboardRun::run(const QByteArray& data, bool hasAlpha, const QString& presetID,
    qint64 floorBytes, const Encoder& encoder)
{
    // A copy exactly at the floor goes on: with a floor of 1000000, 999999 bytes are left alone
    // and 1000000 are tried.
    if (data.size() < floorBytes)
        return Kept::belowFloor;
    const CompressionSettings settings = settingsFor(presetID);
    if (!isPasteable(settings.format))
        return Kept::unpasteableFormat;
    // JPEG has no alpha channel, so encoding would lose the transparency.
    if (hasAlpha && settings.format == OutputFormat::jpeg)
        return Kept::transparency;

    const std::optional<ImageSource> source = ImageSource::fromData(data);
    if (!source)
        return Kept::undecodable;
    // The search may encode several times with different settings; all its encodes share the one
    // opened source.
    const CodecOutcome<Codec::Result> result = Codec::searchTargetSize(settings, [&](const CompressionSettings& s) {
        CodecOutcome<Codec::Result> encoded = encoder(*source, s);
        // Empty bytes on the clipboard would replace the picture with nothing.
        if (encoded && encoded.value().data.isEmpty())
            return CodecOutcome<Codec::Result>(CodecError::encodingFailed());
        return encoded;
    });
    if (!result)
        return reasonFor(result.error());
    // An equal size is refused too, since swapping the picture would save nothing.
    if (result.value().data.size() >= data.size())
        return Kept::wouldGrow;
    return Replacement { result.value().data, settings.format, data.size() };
}

QList<Preset> ClipboardRun::presets()
{
    QList<Preset> offered;
    for (const Preset& preset : Preset::builtIn()) {
        if (isPasteable(preset.settings().format))
            offered << preset;
    }
    return offered;
}
