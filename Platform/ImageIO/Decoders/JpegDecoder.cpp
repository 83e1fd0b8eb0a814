// JPEG through libjpeg-turbo. The first downscale happens in the DCT (scale M/8), which is what makes
// a bounded decode of a large photo cheap. CMYK and YCCK files are turned into sRGB through lcms2
// with the file's own profile, or by the plain ink formula when there is none.
//
// The decoder's entry points, and the choice of road for a whole picture: a shrunk decode at a
// scale whose inverse DCTs libjpeg-turbo runs in plain code goes in bands on spare cores when there
// are some (JpegDecoder/JpegBands.cpp), anything else row by row (JpegDecoder/JpegRowByRow.cpp).
// The roads are in JpegDecoder/ (JpegRoads.h), with the libjpeg session they share
// (JpegSession.h) and the vector forms of the library's scaled inverse DCTs (JpegScaledIdct.h).
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegRoads.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegSession.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Threads/SpareCores.h"

#include <atomic>

namespace {

std::atomic<bool> bandsAllowed{true};

template <typename Bytes>
std::optional<SourceInfo> probed(const Bytes& bytes)
{
    SourceInfo info;
    JpegDecoder::Session session(bytes);
    if (!JpegDecoder::readHeader(session, &info))
        return std::nullopt;
    info.metadataFromFile = true;
    return info;
}

}

std::optional<SourceInfo> Decoders::probeJpeg(QByteArrayView bytes)
{
    return probed(bytes);
}

std::optional<SourceInfo> Decoders::probeJpeg(const ByteFeed& bytes)
{
    return probed(bytes);
}

std::optional<Picture> Decoders::decodeJpeg(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    return decodeJpeg(bytes, info, minLongEdge, nullptr);
}

std::optional<Picture> Decoders::decodeJpeg(QByteArrayView bytes, const SourceInfo& info, int minLongEdge, RowFeed* rows)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    const int scale = JpegDecoder::scaleNumerator(info.width, info.height, minLongEdge);
    if (bandsAllowed.load(std::memory_order_relaxed) && JpegDecoder::hasPlainInverseDct(scale)
        && info.colorModel != QLatin1String("CMYK") && SpareCores::spare() > 0) {
        Picture picture;
        switch (JpegDecoder::decodeInBands(bytes, scale, &picture)) {
        case JpegDecoder::BandRoad::decoded:
            picture.iccProfile = keptProfile(info.iccProfile, info.colorModel);
            return picture;
        case JpegDecoder::BandRoad::failed:
            return std::nullopt;
        case JpegDecoder::BandRoad::notTaken:
            break;
        }
    }
    return JpegDecoder::decodeRowByRow(bytes, info, minLongEdge, rows);
}

void Decoders::allowJpegBands(bool allowed)
{
    bandsAllowed.store(allowed);
}

std::optional<QImage> Decoders::decodeJpegForScreen(QByteArrayView bytes, const SourceInfo& info, int maxLongEdge,
                                                    int orientation)
{
    return JpegDecoder::decodeForScreen(bytes, info, maxLongEdge, orientation);
}

std::optional<QList<Picture>> Decoders::decodeJpegRows(QByteArrayView bytes, const SourceInfo& info, const QList<RowRange>& ranges)
{
    return JpegDecoder::rowsOf(bytes, info, ranges);
}

std::optional<QList<Picture>> Decoders::decodeJpegRows(const ByteFeed& bytes, const SourceInfo& info, const QList<RowRange>& ranges)
{
    return JpegDecoder::rowsOf(bytes, info, ranges);
}

std::optional<QList<Picture>> Decoders::decodeJpegRows(QByteArrayView bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                                       const JpegCoefficients& coefficients)
{
    return JpegDecoder::rowsServed(bytes, info, ranges, coefficients);
}

std::optional<QList<Picture>> Decoders::decodeJpegRows(const ByteFeed& bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                                       const JpegCoefficients& coefficients)
{
    return JpegDecoder::rowsServed(bytes, info, ranges, coefficients);
}
