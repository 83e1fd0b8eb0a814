#pragma once
// The one call a picture job needs from the pipeline: encode one source file with one delivery's
// settings and framing. Kept behind a function so that the engine can run with a fast, predictable
// stand-in in tests and benchmarks; `defaultPictureEncoder()` is the real pipeline.

#include "BrevixCore/Pipeline/CodecError.h"
#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

struct EncodedPicture
{
    QByteArray data;
    int pixelWidth = 0; // of the finished picture, after every geometric step
    int pixelHeight = 0;
};

// Called on a job's thread, several at once: it must be safe to call concurrently.
using PictureEncoder = std::function<CodecOutcome<EncodedPicture>(
    const QString& sourceFile, const CompressionSettings& settings, const CropChoice& crop,
    const Orientation& orientation, const std::optional<Watermark::BatchPlace>& place, double straighten)>;

// The single-picture pipeline's file encode.
PictureEncoder defaultPictureEncoder();
