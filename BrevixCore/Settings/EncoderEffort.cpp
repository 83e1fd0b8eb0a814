/*
 * Supplies the interface wording for the effort levels; label and detail depend on the level
 * alone, while hint looks at the format first.
 */
#include "BrevixCore/Settings/EncoderEffort.h"

QString label(EncoderEffort effort)
{
    switch (effort) {
    case EncoderEffort::fast: return QStringLiteral("Fast");
    case EncoderEffort::balanced: return QStringLiteral("Balanced");
    case EncoderEffort::thorough: return QStringLiteral("Thorough");
    }
    // Reached only by a value outside the enum; leaving out a default case lets compilers warn
    // when a new level has no text.
    return {};
}

QString detail(EncoderEffort effort)
{
    switch (effort) {
    case EncoderEffort::fast: return QStringLiteral("Quickest to write. The picture is the same either way");
    case EncoderEffort::balanced: return QStringLiteral("The encoder’s own recommended setting");
    case EncoderEffort::thorough: return QStringLiteral("Hunts longer for a smaller file. Same picture, more time");
    }
    return {};
}

std::optional<QString> hint(EncoderEffort effort, OutputFormat format)
{
    // Formats that return none here are those for which usesEffort is false, so a change to one
    // calls for a look at the other. PNG has a line per level; AVIF and JXL share one for all
    // levels.
    switch (format) {
    case OutputFormat::png:
        switch (effort) {
        case EncoderEffort::fast: return QStringLiteral("About 8% smaller. Half a second an image.");
        case EncoderEffort::balanced: return QStringLiteral("About 9% smaller. A second or two an image.");
        case EncoderEffort::thorough: return QStringLiteral("About 14% smaller. Around 15 seconds an image.");
        }
        return std::nullopt;
    case OutputFormat::avif:
    case OutputFormat::jxl:
        return QStringLiteral("Slower search for a smaller file.");
    case OutputFormat::jpeg:
    case OutputFormat::webp:
    case OutputFormat::heic:
        return std::nullopt;
    }
    return std::nullopt;
}
