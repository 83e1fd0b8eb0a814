#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/Decoder.h"

DecoderEntry Decoders::forFormat(PictureFormat format)
{
    switch (format) {
    case PictureFormat::jpeg: return { probeJpeg, decodeJpeg };
    case PictureFormat::png: return { probePng, decodePng };
    case PictureFormat::gif: return { probeGif, decodeGif, gifCutShort };
    case PictureFormat::tiff: return { probeTiff, decodeTiff };
    case PictureFormat::bmp: return { probeBmp, decodeBmp, bmpCutShort };
    case PictureFormat::webp: return { probeWebp, decodeWebp, webpCutShort };
    case PictureFormat::avif: return { probeAvif, decodeAvif };
    case PictureFormat::heic:
    case PictureFormat::heif: return { probeHeif, decodeHeif };
    case PictureFormat::jxl: return { probeJxl, decodeJxl };
    case PictureFormat::raw: return { probeRaw, decodeRaw };
    case PictureFormat::unknown: break;
    }
    return { nullptr, nullptr };
}

QByteArray Decoders::rgbProfileOnly(const QByteArray& icc)
{
    return ColourConvert::profileColourSpace(icc) == "RGB " ? icc : QByteArray();
}
