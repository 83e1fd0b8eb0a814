#pragma once
// JPEG XL output over the libjxl bridge (bridges/jxl_bridge.h): quality to distance, the encode of a
// finished picture, the lossless repack of a JPEG file, and the header probe. Concurrent encodes
// share the processor cores through a process-wide count of running encodes; everything else is
// per call, so any number of threads may call at once.

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/EncoderEffort.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct JXLCodec {
    struct Probe {
        quint64 width = 0;
        quint64 height = 0;
        bool hasAlpha = false;
        bool operator==(const Probe&) const = default;
    };

    // The result of the lossless repack road: the JPEG XL bytes and the picture's size.
    struct Repacked {
        QByteArray data;
        int pixelWidth = 0;
        int pixelHeight = 0;
        bool operator==(const Repacked&) const = default;
    };

    // libjxl's distance for round(100 × quality) (halves away from zero; quality clamped to 0...1).
    // Quality 1.0 gives 0: a lossless file.
    static float distance(double quality);
    // libjxl's effort for ours: fast 3, balanced 7, thorough 9.
    static int effortLevel(EncoderEffort effort);
    // Threads for an automatic encode: processors / max(running, 1), at least 1. running counts the
    // JPEG XL encodes in progress, the asking one included.
    static int automaticThreads(int processors, qint64 running);

    // Encodes a finished picture (8 or 16 bits, straight or premultiplied). It is sent as 3
    // components when every pixel is opaque, else as 4 (with the picture's own premultiplication).
    // Its profile travels only when it is not sRGB (ColourProfiles::embeddable); otherwise the file is
    // declared sRGB. exif: the EXIF payload (a TIFF structure), or none/empty for a bare codestream;
    // with one, the file is a container with an uncompressed "Exif" box. effort: libjxl's (below 1
    // keeps its default). threads: used as given unless automaticThreads, which shares the cores
    // among the encodes running now. distance ≤ 0 is lossless, coded in the picture's own profile.
    // None on failure; the bridge's text is then kept as lastError().
    static std::optional<QByteArray> encode(const Picture& picture, int effort, const std::optional<QByteArray>& exif,
        int threads, bool automaticThreads, float distance);
    // The same with distance(quality) applied first.
    static std::optional<QByteArray> encodeAtQuality(const Picture& picture, int effort,
        const std::optional<QByteArray>& exif, int threads, bool automaticThreads, double quality);

    // JPEG file bytes as a JPEG XL file that holds them losslessly (and rebuilds them byte for byte),
    // or none (an arithmetic-coded JPEG, say: the caller then takes its other road). No error text.
    static std::optional<QByteArray> repack(const QByteArray& jpeg, EncoderEffort effort, int threads);

    // Width, height and alpha from a JPEG XL header, or none when the bytes are not one.
    static std::optional<Probe> probe(const QByteArray& jxl);

    // The text of the latest failed encode (empty until one fails). Safe to read while encodes run;
    // when several fail at once, one of their texts wins whole.
    static QString lastError();
    // JPEG XL encodes running now (0 when none).
    static qint64 runningEncodes();

    // Whether the lossless repack may stand in for a full encode: format jxl at quality 1, all
    // metadata kept, no long-edge limit, keep-aspect mode, no target size, no watermark drawn, the
    // original profile kept, a JPEG source whose orientation is absent or 1. The caller also makes
    // sure the picture is not reframed: centred crop, no turns or mirroring, angle exactly 0.
    static bool repackApplies(const CompressionSettings& settings, const ImageSource& source);
    // The repack road for a file: when repackApplies, reads the whole file (a regular file of at most
    // ImageLimits::kMaxSourceBytes), repacks it with the settings' effort on one thread, and answers
    // the bytes with the probed size when they are smaller than the file. None in every other case
    // (the caller goes on with the core run).
    static std::optional<Repacked> repackAsJPEGXL(const QString& path, const ImageSource& source,
        const CompressionSettings& settings);
};
