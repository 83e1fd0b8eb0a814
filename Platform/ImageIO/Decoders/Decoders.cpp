/*
 * Maps a picture format to its probe, decode and cut-short functions, and decides whether a file's
 * colour profile goes with the decoded picture. A format with no decoder gets null probe and
 * decode functions, so the entry must be tested before it is called through.
 */
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/Decoders/ProfileMending.h"

DecoderEntry Decoders::forFormat(PictureFormat format)
{
    switch (format) {
    case PictureFormat::jpeg: return { probeJpeg, decodeJpeg, jpegCutShort };
    case PictureFormat::png: return { probePng, decodePng, pngCutShort };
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

QByteArray Decoders::keptProfile(const QByteArray& given, const QString& colorModel)
{
    // The checks below read the mended bytes, and those are what is returned, not the given ones.
    const QByteArray icc = ProfileMending::mended(given);
    // With no colour model either kind of profile is kept; "Gray" with an RGB profile, or a model
    // such as "CMYK", ends in an empty result.
    const bool unsaid = colorModel.isEmpty();
    if (unsaid || colorModel == QLatin1String("RGB"))
        if (ColourConvert::profileColourSpace(icc) == "RGB ")
            return icc;
    if (unsaid || colorModel == QLatin1String("Gray"))
        if (ColourProfiles::isGrey(icc))
            return icc;
    return {};
}
