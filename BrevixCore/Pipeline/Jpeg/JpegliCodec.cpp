#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"

#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"
#include "BrevixCore/Settings/Rounding.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "bridges/jpegli_bridge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_set>

namespace {

struct FactorPoint {
    double quality;
    double factor;
};

// Measured so that jpegli's file lands below the platform encoder's at the same setting while
// scoring at least as well; jpegli's own mapping is tuned for a different encoder's qualities.
constexpr std::array<FactorPoint, 5> factorPoints{{
    {0.3, 1.0}, {0.5, 0.766}, {0.6, 0.636}, {0.75, 0.764}, {0.9, 0.805},
}};

constexpr int thumbnailSide = 128;
constexpr size_t photoColourCount = 4096;

// The picture at width × height by picking the pixel under each cell's centre. Blending would
// invent in-between shades at every edge and make a detailed graphic (a screenshot full of text)
// count as a photograph.
std::optional<Picture> sampled(const Picture& picture, int width, int height)
{
    std::optional<Picture> out = Picture::allocate(width, height, picture.depth);
    if (!out)
        return std::nullopt;
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const int bytes = picture.bytesPerPixel();
    for (int y = 0; y < height; ++y) {
        const int sy = int((qint64(2 * y + 1) * picture.height) / (2 * qint64(height)));
        for (int x = 0; x < width; ++x) {
            const int sx = int((qint64(2 * x + 1) * picture.width) / (2 * qint64(width)));
            std::memcpy(out->row(y) + x * bytes, picture.row(sy) + sx * bytes, size_t(bytes));
        }
    }
    return out;
}

double clampedQuality(double quality)
{
    return std::isnan(quality) ? 0.0 : std::clamp(quality, 0.0, 1.0);
}

}

double JpegliCodec::distanceFactor(double quality)
{
    const double q = clampedQuality(quality);
    if (q <= factorPoints.front().quality)
        return factorPoints.front().factor;
    if (q > factorPoints.back().quality)
        return factorPoints.back().factor;
    for (size_t i = 1; i < factorPoints.size(); ++i) {
        const FactorPoint lo = factorPoints[i - 1], hi = factorPoints[i];
        if (hi.quality >= q)
            return lo.factor + (hi.factor - lo.factor) * (q - lo.quality) / (hi.quality - lo.quality);
    }
    return factorPoints.back().factor;
}

float JpegliCodec::distance(double forQuality)
{
    const double q = clampedQuality(forQuality);
    const double x = std::clamp(100.0 * q, 0.0, 100.0);
    const int whole = int(std::floor(x));
    const float fraction = float(x - whole);
    const float d0 = jpegli_bridge_quality_to_distance(whole);
    const float d1 = jpegli_bridge_quality_to_distance(std::min(whole + 1, 100));
    const float base = (1.0f - fraction) * d0 + fraction * d1;
    return float(distanceFactor(q)) * base;
}

ChromaSubsampling JpegliCodec::chroma(const Picture& picture, ChromaSubsampling setting)
{
    if (setting != ChromaSubsampling::automatic)
        return setting;
    if (picture.isNull())
        return ChromaSubsampling::full;
    const double scale = std::min(double(thumbnailSide) / std::max(picture.width, picture.height), 1.0);
    const int width = std::max(roundedInt(scale * picture.width), 1);
    const int height = std::max(roundedInt(scale * picture.height), 1);
    const std::optional<Picture> small = sampled(picture, width, height);
    const std::optional<Picture> drawn =
        small ? SRGBBitmap::flattened(small->to8Bit(), SRGBBitmap::Background::black) : std::nullopt;
    if (!drawn)
        return ChromaSubsampling::full;
    std::unordered_set<quint32> colours;
    for (int y = 0; y < drawn->height && colours.size() <= photoColourCount; ++y) {
        const uchar* p = drawn->row(y);
        for (int x = 0; x < drawn->width && colours.size() <= photoColourCount; ++x, p += 4)
            colours.insert(quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2]);
    }
    return colours.size() < photoColourCount ? ChromaSubsampling::full : ChromaSubsampling::half;
}

int JpegliCodec::bridgeCode(ChromaSubsampling chroma)
{
    switch (chroma) {
    case ChromaSubsampling::full:
        return 0;
    case ChromaSubsampling::horizontal:
        return 1;
    case ChromaSubsampling::half:
    case ChromaSubsampling::automatic:
        return 2;
    }
    return 2;
}

std::optional<QByteArray> JpegliCodec::encode(const Picture& picture, bool progressive, ChromaSubsampling chroma,
                                              double quality, std::optional<bool> transparent)
{
    // An opaque picture goes to jpegli as it stands (the bridge skips the alpha samples); only a
    // picture with see-through pixels needs the copy that puts it over white.
    std::optional<Picture> opaque;
    if (transparent ? *transparent : picture.hasTransparency()) // asked only when not told
        opaque = SRGBBitmap::composited(picture, SRGBBitmap::Background::white);
    const Picture& source = opaque ? *opaque : picture;
    if (source.isNull())
        return std::nullopt;

    JpegliEncodeRequest request{};
    request.pixels = reinterpret_cast<const uint8_t*>(source.pixels.constData());
    request.width = uint64_t(source.width);
    request.height = uint64_t(source.height);
    request.components = PixelRows::isGreyscale(source) ? 1 : 3; // the red samples of a grey picture
    request.sourceBytesPerPixel = uint64_t(source.bytesPerPixel());
    request.bytesPerRow = uint64_t(source.bytesPerLine());
    request.distance = distance(quality);
    request.progressiveLevel = progressive ? 2 : 0;
    request.chromaSubsampling = bridgeCode(chroma);
    request.adaptiveQuantization = 1;
    request.bitsPerSample = source.depth == Picture::Depth::sixteen ? 16 : 8;

    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[512] = {};
    const int ok = jpegli_bridge_encode(&request, &output, &length, error, sizeof error);
    const std::unique_ptr<uint8_t, void (*)(uint8_t*)> owned(output, jpegli_bridge_free);
    FaultPoints::at("jpegli.write");
    std::optional<QByteArray> bytes;
    if (ok == 1 && output && length >= 1 && length <= uint64_t(std::numeric_limits<qsizetype>::max()))
        bytes = QByteArray(reinterpret_cast<const char*>(output), qsizetype(length));
    return bytes;
}

// jpegli's file is only ever a smaller stand-in for the platform file: anything that goes wrong
// on its road, an allocation that fails included, leaves that one. A stopped picture stops here
// too, rather than going on with the platform file.
std::optional<QByteArray> JpegliCodec::tryEncode(const Picture& picture, bool progressive, ChromaSubsampling chroma,
                                                 double quality, std::optional<bool> transparent)
{
    try {
        return encode(picture, progressive, chroma, quality, transparent);
    } catch (const SpareCores::Stopped&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> JpegliCodec::smallerSplice(const std::optional<QByteArray>& body, const QByteArray& platformJPEG)
{
    if (!body)
        return std::nullopt;
    std::optional<QByteArray> spliced = splice(platformJPEG, *body);
    if (!spliced || spliced->size() >= platformJPEG.size())
        return std::nullopt;
    return spliced;
}

std::optional<QByteArray> JpegliCodec::keptOver(const Picture& picture, const std::optional<QByteArray>& body,
                                                const QByteArray& platformJPEG)
{
    try {
        std::optional<QByteArray> spliced = smallerSplice(body, platformJPEG);
        if (!spliced || !looksTheSame(*spliced, platformJPEG, picture))
            return std::nullopt;
        return spliced;
    } catch (const SpareCores::Stopped&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> JpegliCodec::reencode(const Picture& picture, bool progressive, ChromaSubsampling chroma,
                                                const QByteArray& platformJPEG, double quality)
{
    return keptOver(picture, tryEncode(picture, progressive, chroma, quality), platformJPEG);
}
