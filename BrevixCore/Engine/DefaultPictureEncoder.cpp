#include "BrevixCore/Engine/PictureEncoder.h"

// The engine's one tie to the single-picture pipeline. Until the pipeline's file encode is part of
// the tree, the engine builds with a stand-in that fails every encode with the pipeline's own
// "encoding failed" error, so that nothing is ever reported as a smaller result.
#if __has_include("BrevixCore/Pipeline/Codec.h")
#include "BrevixCore/Pipeline/Codec.h"
#define TESSARY_ENGINE_HAS_PIPELINE 1
#else
#define TESSARY_ENGINE_HAS_PIPELINE 0
#endif

bool defaultPictureEncoderIsPipeline()
{
    return TESSARY_ENGINE_HAS_PIPELINE != 0;
}

PictureEncoder defaultPictureEncoder()
{
    return [](const QString& file, const CompressionSettings& settings, const CropChoice& crop,
              const Orientation& orientation, const std::optional<Watermark::BatchPlace>& place,
              double straighten) -> CodecOutcome<EncodedPicture> {
#if TESSARY_ENGINE_HAS_PIPELINE
        // The file encode fills in the stamp's file name itself.
        const Codec::Stamp stamp{std::nullopt, place};
        auto result = Codec::encode(file, settings, crop, orientation, stamp, straighten);
        if (!result)
            return result.error();
        return EncodedPicture{std::move(result.value().data), result.value().pixelWidth, result.value().pixelHeight};
#else
        Q_UNUSED(file);
        Q_UNUSED(settings);
        Q_UNUSED(crop);
        Q_UNUSED(orientation);
        Q_UNUSED(place);
        Q_UNUSED(straighten);
        return CodecError::encodingFailed();
#endif
    };
}
