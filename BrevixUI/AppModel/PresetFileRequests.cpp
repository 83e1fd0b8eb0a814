#include "BrevixUI/AppModel/PresetFileRequests.h"

#include "BrevixCore/Presets/PresetFile.h"

namespace PresetFileRequests {

ModelDialogs::OpenFileRequest open()
{
    ModelDialogs::OpenFileRequest request;
    request.contentTypes = {PresetFile::contentType(), QStringLiteral("public.json")};
    request.contentTypes.removeDuplicates();
    // Offered by name: the type of a preset file is known only where the desktop was told of it.
    request.fileExtension = PresetFile::fileExtension;
    request.prompt = QStringLiteral("Open");
    request.message = QStringLiteral("Choose a preset file");
    return request;
}

ModelDialogs::SaveFileRequest save(const CustomPreset& preset)
{
    ModelDialogs::SaveFileRequest request;
    // Separators and leading dots taken out: a "/" in a name never becomes a folder.
    request.suggestedName = PresetFile::suggestedFileName(preset.name);
    request.contentTypes = {PresetFile::contentType()};
    request.fileExtension = PresetFile::fileExtension;
    return request;
}

std::optional<PlatformError> write(const CustomPreset& preset, const ModelDialogs::SaveFileChoice& choice)
{
    const QString path = PresetFile::withFileExtension(choice.path);
    const bool replace = choice.replaceAgreed && path == choice.path;
    return PresetFile::write(preset, path, replace ? PresetFile::Existing::replace : PresetFile::Existing::keep);
}

}
