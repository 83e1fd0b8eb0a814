#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/Decoder.h"

#include <atomic>

DecoderEntry Decoders::forFormat(PictureFormat format)
{
    switch (format) {
    case PictureFormat::jpeg: return { probeJpeg, decodeJpeg, jpegCutShort, decodeJpegFitted };
    case PictureFormat::png: return { probePng, decodePng, pngCutShort, decodePngFitted };
    case PictureFormat::gif: return { probeGif, decodeGif, gifCutShort };
    case PictureFormat::tiff: return { probeTiff, decodeTiff, tiffCutShort };
    case PictureFormat::bmp: return { probeBmp, decodeBmp, bmpCutShort };
    case PictureFormat::webp: return { probeWebp, decodeWebp, webpCutShort };
    case PictureFormat::avif: return { probeAvif, decodeAvif, heifCutShort };
    case PictureFormat::heic:
    case PictureFormat::heif: return { probeHeif, decodeHeif, heifCutShort };
    case PictureFormat::jxl: return { probeJxl, decodeJxl, jxlCutShort };
    case PictureFormat::raw: return { probeRaw, decodeRaw, rawCutShort };
    case PictureFormat::unknown: break;
    }
    return { nullptr, nullptr };
}

namespace {
std::atomic<Decoders::FittedRoad> fittedRoadTaken { Decoders::FittedRoad::onOneCore };
}

void Decoders::setFittedRoad(FittedRoad road)
{
    fittedRoadTaken.store(road);
}

Decoders::FittedRoad Decoders::fittedRoad()
{
    return fittedRoadTaken.load(std::memory_order_relaxed);
}

QByteArray Decoders::keptProfile(const QByteArray& icc, const QString& colorModel)
{
    const bool unsaid = colorModel.isEmpty();
    if (unsaid || colorModel == QLatin1String("RGB"))
        if (ColourConvert::profileColourSpace(icc) == "RGB ")
            return icc;
    if (unsaid || colorModel == QLatin1String("Gray"))
        if (ColourProfiles::isGrey(icc))
            return icc;
    return {};
}
