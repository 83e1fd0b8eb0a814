#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"

#include "BrevixCore/Pipeline/Jpeg/JpegliCoefficientRows.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"
#include "BrevixCore/Settings/Rounding.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "bridges/jpegli_bridge.h"

#include <QSize>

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

// The source row under the centre of row y of a picture `height` rows tall.
int sampledRow(int y, int height, int sourceHeight)
{
    return int((qint64(2 * y + 1) * sourceHeight) / (2 * qint64(height)));
}

// The picture at width × height by picking the pixel under each cell's centre, its rows first ...
// first + count - 1. Blending would invent in-between shades at every edge and make a detailed
// graphic (a screenshot full of text) count as a photograph.
std::optional<Picture> sampled(const Picture& picture, int width, int height, int first, int count)
{
    std::optional<Picture> out = Picture::allocate(width, count, picture.depth);
    if (!out)
        return std::nullopt;
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const int bytes = picture.bytesPerPixel();
    for (int y = 0; y < count; ++y) {
        const int sy = sampledRow(first + y, height, picture.height);
        for (int x = 0; x < width; ++x) {
            const int sx = int((qint64(2 * x + 1) * picture.width) / (2 * qint64(width)));
            std::memcpy(out->row(y) + x * bytes, picture.row(sy) + sx * bytes, size_t(bytes));
        }
    }
    return out;
}

// The chroma choice's small picture: at most thumbnailSide on its long side.
QSize sampledSize(const Picture& picture)
{
    const double scale = std::min(double(thumbnailSide) / std::max(picture.width, picture.height), 1.0);
    return { std::max(roundedInt(scale * picture.width), 1), std::max(roundedInt(scale * picture.height), 1) };
}

// Adds the colours of the small picture's rows first ... first + count - 1, as drawn in sRGB over
// black, to `colours`, stopping past photoColourCount; false when they cannot be drawn. Each pixel
// is drawn on its own, so rows counted a part at a time count as the whole picture's do.
bool countColours(const Picture& picture, QSize size, int first, int count, std::unordered_set<quint32>& colours)
{
    const std::optional<Picture> small = sampled(picture, size.width(), size.height(), first, count);
    const std::optional<Picture> drawn =
        small ? SRGBBitmap::flattened(small->to8Bit(), SRGBBitmap::Background::black) : std::nullopt;
    if (!drawn)
        return false;
    for (int y = 0; y < drawn->height && colours.size() <= photoColourCount; ++y) {
        const uchar* p = drawn->row(y);
        for (int x = 0; x < drawn->width && colours.size() <= photoColourCount; ++x, p += 4)
            colours.insert(quint32(p[0]) << 16 | quint32(p[1]) << 8 | p[2]);
    }
    return true;
}

ChromaSubsampling chromaOf(const std::unordered_set<quint32>& colours)
{
    return colours.size() < photoColourCount ? ChromaSubsampling::full : ChromaSubsampling::half;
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
    const QSize size = sampledSize(picture);
    std::unordered_set<quint32> colours;
    if (!countColours(picture, size, 0, size.height(), colours))
        return ChromaSubsampling::full;
    return chromaOf(colours);
}

std::optional<ChromaSubsampling> JpegliCodec::chroma(const RowFeed& rows, ChromaSubsampling setting)
{
    if (setting != ChromaSubsampling::automatic)
        return setting;
    const Picture* picture = rows.picture();
    if (!picture)
        return std::nullopt;
    const auto whole = [&]() -> std::optional<ChromaSubsampling> {
        if (!rows.waitFor(picture->height))
            return std::nullopt;
        return chroma(*picture, setting);
    };
    if (picture->isNull())
        return whole();
    const QSize size = sampledSize(*picture);
    std::unordered_set<quint32> colours;
    for (int first = 0; first < size.height();) {
        // The small picture's rows whose source rows are there, at least the next one.
        const std::optional<int> there = rows.doneOnceAtLeast(sampledRow(first, size.height(), picture->height) + 1);
        if (!there)
            return std::nullopt;
        int count = 1;
        while (first + count < size.height() && sampledRow(first + count, size.height(), picture->height) < *there)
            ++count;
        if (!countColours(*picture, size, first, count, colours))
            return whole(); // whatever could not be drawn, the whole picture answers as it would
        if (colours.size() >= photoColourCount)
            return ChromaSubsampling::half;
        first += count;
    }
    return chromaOf(colours);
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
                                              double quality, const Known& known, JpegCoefficients* coefficients)
{
    // What is not known yet is asked of the whole picture, so its rows are then waited for first.
    const RowFeed* rows = known.rows;
    if (rows && (!known.transparent || !known.grey || *known.transparent)) {
        if (!rows->waitFor(picture.height))
            return std::nullopt;
        rows = nullptr;
    }
    // An opaque picture goes to jpegli as it stands (the bridge skips the alpha samples); only a
    // picture with see-through pixels needs the copy that puts it over white.
    std::optional<Picture> opaque;
    if (known.transparent ? *known.transparent : picture.hasTransparency())
        opaque = SRGBBitmap::composited(picture, SRGBBitmap::Background::white);
    const Picture& source = opaque ? *opaque : picture;
    if (source.isNull())
        return std::nullopt;

    JpegliEncodeRequest request{};
    request.pixels = reinterpret_cast<const uint8_t*>(source.pixels.constData());
    request.width = uint64_t(source.width);
    request.height = uint64_t(source.height);
    const bool grey = known.grey && !opaque ? *known.grey : PixelRows::isGreyscale(source);
    request.components = grey ? 1 : 3; // the red samples of a grey picture
    request.sourceBytesPerPixel = uint64_t(source.bytesPerPixel());
    request.bytesPerRow = uint64_t(source.bytesPerLine());
    request.distance = distance(quality);
    request.progressiveLevel = progressive ? 2 : 0;
    request.chromaSubsampling = bridgeCode(chroma);
    request.adaptiveQuantization = 1;
    request.bitsPerSample = source.depth == Picture::Depth::sixteen ? 16 : 8;
    // The rows known to be there, so that the feed is only asked again past them.
    struct RowsWaited
    {
        const RowFeed* feed;
        uint64_t there = 0;
        // Called from inside the bridge's encode, which must end on its own to free jpegli's
        // state: nothing may be thrown through it, so a failure here ends the encode as one.
        static int wait(void* context, uint64_t rows) noexcept
        {
            auto* self = static_cast<RowsWaited*>(context);
            try {
                if (rows > self->there) {
                    const std::optional<int> there = self->feed->doneOnceAtLeast(int(rows));
                    if (!there)
                        return 0;
                    self->there = uint64_t(*there);
                }
                return 1;
            } catch (...) {
                return 0;
            }
        }
    } waited{rows};
    if (rows) {
        request.waitForRows = RowsWaited::wait;
        request.waitContext = &waited;
    }
    // A stopped picture's encode ends inside jpegli, at its next row or its next piece of file,
    // rather than running on for tens of milliseconds to a file no one will take.
    request.stopAsked = [](void*) noexcept -> int {
        try {
            return SpareCores::stopped() ? 1 : 0;
        } catch (...) {
            return 1; // the question itself failed: ending the encode loses only jpegli's file
        }
    };
    JpegliCoefficientRows::askFor(request, coefficients);

    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[512] = {};
    const int ok = jpegli_bridge_encode(&request, &output, &length, error, sizeof error);
    const std::unique_ptr<uint8_t, void (*)(uint8_t*)> owned(output, jpegli_bridge_free);
    if (ok != 1 && coefficients)
        coefficients->components.clear(); // the rows of no file
    FaultPoints::at("jpegli.write");
    SpareCores::throwIfStopped(); // a stopped encode is no failure of jpegli's road: it stops the picture
    std::optional<QByteArray> bytes;
    if (ok == 1 && output && length >= 1 && length <= uint64_t(std::numeric_limits<qsizetype>::max()))
        bytes = QByteArray(reinterpret_cast<const char*>(output), qsizetype(length));
    return bytes;
}

// jpegli's file is only ever a smaller stand-in for the platform file: anything that goes wrong
// on its road, an allocation that fails included, leaves that one. A stopped picture stops here
// too, rather than going on with the platform file.
std::optional<QByteArray> JpegliCodec::tryEncode(const Picture& picture, bool progressive, ChromaSubsampling chroma,
                                                 double quality, const Known& known, JpegCoefficients* coefficients)
{
    try {
        return encode(picture, progressive, chroma, quality, known, coefficients);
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
