/*
 * Encodes a picture as lossy WebP and then wraps the result with its profile and EXIF. The pixels
 * are first brought to straight 8-bit RGBA, encoded to a plain file, and passed through the mux
 * only if there is something to add. If a profile cannot be added, encodeWebP and encodeWebPInSRGB
 * call each other once: the picture is redrawn and encoded again without a profile.
 */
#include "BrevixCore/Pipeline/Encoders/WebPEncoding.h"

#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ExifWriter.h"
#include "Platform/Libraries/CodecLibraries.h"
#include "Platform/Process/FaultPoints.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

bool present(const std::optional<QByteArray>& bytes)
{
    return bytes && !bytes->isEmpty();
}

WebPData view(const QByteArray& bytes)
{
    return WebPData { reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()) };
}

struct MuxDeleter {
    void operator()(WebPMux* mux) const { WebPMuxDelete(mux); }
};

QByteArray plainWebP(const uchar* rgba, int width, int height, double quality)
{
    const float q = float(std::clamp(quality, 0.0, 1.0) * 100.0);
    uint8_t* output = nullptr;
    // The stride of width × 4 takes the rows to follow one another without padding. With the side
    // limit checked by encodeWebP it is at most 65,532.
    const size_t size = WebPEncodeRGBA(rgba, width, height, width * 4, q, &output);
    const std::unique_ptr<uint8_t, void (*)(void*)> owned(output, WebPFree);
    FaultPoints::at("webp.write");
    QByteArray bytes;
    if (size > 0 && output)
        bytes = QByteArray(reinterpret_cast<const char*>(output), qsizetype(size));
    return bytes;
}

}

void WebPEncoding::unpremultiply(uchar* rgba, qsizetype pixelCount)
{
    for (qsizetype i = 0; i < pixelCount; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        // Alpha 0 would divide by zero, and at 255 the colours are already straight.
        if (a == 0 || a == 255)
            continue;
        // At alpha 100, a value of 30 becomes 76, while 120 would give 306 and is held at 255 so
        // that it does not wrap in the byte.
        for (int c = 0; c < 3; ++c)
            rgba[c] = uchar(std::min(unsigned(rgba[c]) * 255u / a, 255u));
    }
}

CodecOutcome<QByteArray> WebPEncoding::encodeWebP(const Picture& picture, const std::optional<QByteArray>& exif,
    double quality)
{
    // Asked before any libwebp call, so a missing library comes back as an error the caller can
    // show.
    if (const std::optional<QString> missing = WebpLibrary::missing())
        return CodecError::encoderLibrary(*missing);
    const int longEdge = std::max(picture.width, picture.height);
    if (longEdge > maximumSide)
        return CodecError::tooBigForWebP(longEdge);
    if (picture.isNull())
        return CodecError::encodingFailed();

    // libwebp wants straight 8-bit RGBA; a picture already in that form is handed over without a
    // copy (Picture shares its pixels until they are written).
    Picture straight = picture.to8Bit();
    // Checked again because the conversion itself can come back null.
    if (straight.isNull())
        return CodecError::encodingFailed();
    // Taking the writable row separates these pixels from the caller's shared ones, so the picture
    // passed in keeps its premultiplied values. The flag must be cleared along with the change, or
    // it would misdescribe the pixels.
    if (straight.premultiplied) {
        unpremultiply(straight.row(0), qsizetype(straight.width) * straight.height);
        straight.premultiplied = false;
    }
    const QByteArray webp = plainWebP(std::as_const(straight).row(0), straight.width, straight.height, quality);
    if (webp.isEmpty())
        return CodecError::encodingFailed();

    const QByteArray profile = ColourProfiles::embeddable(picture.iccProfile);
    std::optional<QByteArray> written = exif;
    // Completed only after the profile is known, because the third value tells the writer that no
    // profile travels.
    if (present(exif))
        written = ExifWriter::completed(*exif, { picture.width, picture.height, profile.isEmpty(), false });
    if (!profile.isEmpty()) {
        if (auto muxed = muxWebP(webp, profile, written))
            return *muxed;
        // Hands on the original exif, not written, which was completed for a file with a profile;
        // the second pass completes it afresh for sRGB.
        return encodeWebPInSRGB(picture, exif, quality);
    }
    if (present(written)) {
        if (auto muxed = muxWebP(webp, std::nullopt, written))
            return *muxed;
    }
    return webp;
}

CodecOutcome<QByteArray> WebPEncoding::encodeWebPInSRGB(const Picture& picture, const std::optional<QByteArray>& exif,
    double quality)
{
    const std::optional<Picture> srgb = ColourProfiles::toSRGB(picture);
    if (!srgb)
        return CodecError::encodingFailed();
    return encodeWebP(*srgb, exif, quality);
}

std::optional<QByteArray> WebPEncoding::muxWebP(const QByteArray& webp, const std::optional<QByteArray>& icc,
    const std::optional<QByteArray>& exif)
{
    if (webp.isEmpty())
        return std::nullopt;
    // The deleter releases the mux on each early return below.
    std::unique_ptr<WebPMux, MuxDeleter> mux(WebPMuxNew());
    if (!mux)
        return std::nullopt;
    const WebPData image = view(webp);
    // The last argument, 1, makes the mux keep its own copy of the data, here and for the chunks
    // below.
    if (WebPMuxSetImage(mux.get(), &image, 1) != WEBP_MUX_OK)
        return std::nullopt;
    if (present(icc)) {
        const WebPData chunk = view(*icc);
        // One refused chunk gives up the whole file, leaving the fallback to the caller.
        if (WebPMuxSetChunk(mux.get(), "ICCP", &chunk, 1) != WEBP_MUX_OK)
            return std::nullopt;
    }
    if (present(exif)) {
        const WebPData chunk = view(*exif);
        if (WebPMuxSetChunk(mux.get(), "EXIF", &chunk, 1) != WEBP_MUX_OK)
            return std::nullopt;
    }
    WebPData assembled;
    // Initialised first so that the clear below is valid even when assembling fails.
    WebPDataInit(&assembled);
    const WebPMuxError result = WebPMuxAssemble(mux.get(), &assembled);
    std::optional<QByteArray> file;
    if (result == WEBP_MUX_OK && assembled.size > 0 && assembled.bytes)
        file = QByteArray(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
    // Frees libwebp's buffer, so it has to come after the copy into file.
    WebPDataClear(&assembled);
    return file;
}
