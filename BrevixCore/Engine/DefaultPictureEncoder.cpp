#include "BrevixCore/Engine/PictureEncoder.h"

#include "BrevixCore/Pipeline/Codec.h"

// The engine's one tie to the single-picture pipeline; tests inject a fake encoder instead.
PictureEncoder defaultPictureEncoder()
{
    return [](const QString& file, const CompressionSettings& settings, const CropChoice& crop,
              const Orientation& orientation, const std::optional<Watermark::BatchPlace>& place,
              double straighten) -> CodecOutcome<EncodedPicture> {
        // The file encode fills in the stamp's file name itself.
        const Codec::Stamp stamp{std::nullopt, place};
        auto result = Codec::encode(file, settings, crop, orientation, stamp, straighten);
        if (!result)
            return result.error();
        return EncodedPicture{std::move(result.value().data), result.value().pixelWidth, result.value().pixelHeight};
    };
}
