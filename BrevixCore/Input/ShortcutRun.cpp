#include "BrevixCore/Input/ShortcutRun.h"

#include "BrevixCore/Engine/EngineFiles.h"
#include "BrevixCore/Engine/OriginalKeeping.h"
#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/SourceBytes.h"

namespace ShortcutRun {

namespace {

struct InputFile
{
    QString path;
    QString fileName;       // last path component, extension included
    QString extension;
    qint64 originalSize = 0; // 0 when unknown: then no result counts as "not smaller"
};

// A file's own bytes, read whole; only regular files are opened.
std::optional<QByteArray> originalBytes(const QString& path)
{
    const auto bytes = SourceBytes::openFile(path);
    if (!bytes)
        return std::nullopt;
    return bytes->view().toByteArray();
}

// The original is handed back only when re-encoding in its own format came out no smaller and
// changed nothing else the preset asked for: giving back a file whose location the preset was
// meant to strip, or that it was meant to shrink or crop, would silently undo the preset.
bool keepsOriginal(const InputFile& file, const CompressionSettings& settings, const Codec::Result& result)
{
    if (differsFromExtension(settings.format, file.extension))
        return false;
    if (file.originalSize <= 0 || result.data.size() < file.originalSize)
        return false;
    return !OriginalKeeping::asksForChange(file.path, settings, Orientation::upright(), 0.0,
                                           QSize(result.pixelWidth, result.pixelHeight));
}

QString outputName(const InputFile& file, const NamingRule& rule, const Delivery& delivery)
{
    const QString extension = fileExtension(delivery.settings.format);
    const QString base = Naming::baseName(file.path, rule, std::nullopt, delivery.suffix);
    return Naming::fittedBaseName(base, extension) + QLatin1Char('.') + extension;
}

enum class FileEnd { handled, unreadable, uncompressed };

// Adds the file's outputs to the run, and says how the file ended.
FileEnd compressFile(const InputFile& file, const QList<Delivery>& deliveries, const NamingRule& rule,
                     const Encoder& encoder, Run& run)
{
    // A FIFO, device or folder is never opened: reading one could block or never end.
    if (!FilePaths::isRegularFile(file.path))
        return FileEnd::unreadable;
    for (const Delivery& delivery : deliveries) {
        const CodecOutcome<Codec::Result> encoded = encoder(file.path, delivery.settings);
        if (!encoded) {
            if (encoded.error().arisesInEncoding())
                return FileEnd::uncompressed;
            if (encoded.error().kind != CodecError::Kind::wouldLoseFrames)
                return FileEnd::unreadable;
            const auto bytes = originalBytes(file.path);
            if (!bytes)
                return FileEnd::unreadable;
            run.outputs.append(Output{file.fileName, *bytes, true});
            return FileEnd::handled;
        }
        const Codec::Result& result = encoded.value();
        // An empty encode is a failure, never a result smaller than the original.
        if (result.data.isEmpty())
            return FileEnd::uncompressed;
        if (keepsOriginal(file, delivery.settings, result)) {
            const auto bytes = originalBytes(file.path);
            if (!bytes)
                return FileEnd::unreadable;
            run.outputs.append(Output{file.fileName, *bytes, true});
        } else {
            run.outputs.append(Output{outputName(file, rule, delivery), result.data, false});
        }
    }
    return FileEnd::handled;
}

}

Encoder pipelineEncoder()
{
    return [](const QString& path, const CompressionSettings& settings) {
        const QString base = FilePaths::splitName(FilePaths::lastComponent(path)).base;
        return Codec::encode(path, settings, CropChoice::centred(), Orientation::upright(),
                             Codec::Stamp{base, std::nullopt}, 0.0);
    };
}

std::optional<CompressionSettings> presetSettings(const QString& presetID)
{
    const std::optional<Preset> preset = Preset::withID(presetID);
    if (!preset)
        return std::nullopt;
    return preset->settings();
}

Result run(const QStringList& files, const QString& presetID, const Encoder& encoder)
{
    const std::optional<CompressionSettings> settings = presetSettings(presetID);
    if (!settings)
        return UnknownPreset{presetID};
    const QList<Delivery> deliveries = Delivery::all(*settings);
    const NamingRule rule = settings->outputs.isEmpty() ? settings->naming : OutputRows::forOutputs(settings->naming);

    Run result;
    for (const QString& path : files) {
        InputFile file;
        file.path = path;
        file.fileName = FilePaths::lastComponent(path);
        file.extension = FilePaths::splitName(file.fileName).extension;
        file.originalSize = EngineFiles::fileSize(path);
        switch (compressFile(file, deliveries, rule, encoder, result)) {
        case FileEnd::handled: break;
        case FileEnd::unreadable: result.unreadable.append(file.fileName); break;
        case FileEnd::uncompressed: result.uncompressed.append(file.fileName); break;
        }
    }
    return result;
}

}
