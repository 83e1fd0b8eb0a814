#pragma once
// WebP output through libwebp: the lossy encode of a finished picture, with its colour profile
// ("ICCP") and EXIF ("EXIF") chunks added through libwebp's mux library. The pipeline calls
// encodeWebP for every WebP output; the other two are its steps, public for their own callers
// and tests. Nothing here keeps state; any number of calls may run at once.

#include "BrevixCore/Pipeline/CodecError.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

#include <optional>

struct WebPEncoding {
    // The longest side WebP can hold.
    static constexpr int maximumSide = 16383;

    // picture: any Picture (8 or 16 bits, straight or premultiplied, with or without a profile).
    // exif: the EXIF payload (a TIFF structure, see MetadataCarryOver) or none/empty for none.
    // quality: 0...1, handed to libwebp as quality × 100.
    // Fails with tooBigForWebP(longEdge) when the long edge is 16384 px or more (checked before
    // anything is allocated), and with encodingFailed when libwebp gives nothing. A picture whose
    // profile is not sRGB carries it in an ICCP chunk; when that mux fails the picture is redrawn
    // in sRGB and written without one. When only the EXIF mux fails, the plain WebP is the result
    // (the EXIF is then lost, not the picture).
    static CodecOutcome<QByteArray> encodeWebP(const Picture& picture, const std::optional<QByteArray>& exif, double quality);

    // The same after redrawing the picture in sRGB (so no profile travels); encodingFailed when the
    // redraw fails.
    static CodecOutcome<QByteArray> encodeWebPInSRGB(const Picture& picture, const std::optional<QByteArray>& exif,
        double quality);

    // The WebP file with an ICCP chunk (when icc is given and not empty) and an EXIF chunk (likewise)
    // in the extended container; none when libwebp refuses any step or assembles nothing.
    static std::optional<QByteArray> muxWebP(const QByteArray& webp, const std::optional<QByteArray>& icc,
        const std::optional<QByteArray>& exif);

    // Straightens premultiplied 8-bit RGBA in place: for alpha A other than 0 and 255 each colour
    // becomes min(value × 255 / A, 255) with the fraction dropped (alpha 128, red 64 gives 127).
    static void unpremultiply(uchar* rgba, qsizetype pixelCount);
};
