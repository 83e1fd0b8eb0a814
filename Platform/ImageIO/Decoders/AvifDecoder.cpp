// AVIF through libavif (dav1d or aom underneath). libavif does not apply the container's rotation
// (irot) and mirroring (imir): they are turned into an EXIF orientation here and applied later with
// every other format's, so the pixels are turned exactly once.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/OrientationTransform.h"

#include "Platform/Libraries/CodecLibraries.h"

#include <avif/avif.h>

#include <new>

namespace {

// Holds a decoder that has already parsed the headers, or null if any step failed, so callers test
// only the pointer. libavif reads from the given bytes without copying them, so they must outlive
// the session.
struct Session {
    avifDecoder* decoder = nullptr;
    explicit Session(QByteArrayView bytes)
    {
        if (AvifLibrary::missing())
            return;
        decoder = avifDecoderCreate();
        if (!decoder)
            return;
        decoder->maxThreads = 2;
        // Makes libavif itself refuse a picture with more pixels than the limit, before its planes
        // are allocated.
        decoder->imageSizeLimit = uint32_t(ImageLimits::kMaxPixels);
        // Lets through files that break the standard in ways libavif's strict checks would refuse.
        decoder->strictFlags = AVIF_STRICT_DISABLED;
        if (avifDecoderSetIOMemory(decoder, reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size())) != AVIF_RESULT_OK
            || avifDecoderParse(decoder) != AVIF_RESULT_OK) {
            avifDecoderDestroy(decoder);
            // Cleared so that callers see the failure and nothing uses the destroyed decoder.
            decoder = nullptr;
        }
    }
    ~Session()
    {
        if (decoder)
            avifDecoderDestroy(decoder);
    }
};

// A step of the decode; memory that ran out is said as such, not as a file it could not read.
bool succeeded(avifResult result)
{
    // The exception leaves through the decode function, and the Session's destructor still frees
    // the decoder on the way.
    if (result == AVIF_RESULT_OUT_OF_MEMORY)
        throw std::bad_alloc();
    return result == AVIF_RESULT_OK;
}

int containerOrientation(const avifImage* image)
{
    // The angle counts quarter turns, 0 to 3, and means something only when its flag is set;
    // without the flag there is no turn.
    const int turns = (image->transformFlags & AVIF_TRANSFORM_IROT) ? (image->irot.angle & 3) : 0;
    std::optional<int> mirror;
    if (image->transformFlags & AVIF_TRANSFORM_IMIR)
        mirror = image->imir.mode == 0 ? OrientationTransform::MirrorTopBottom : OrientationTransform::MirrorLeftRight;
    return OrientationTransform::fromContainer(turns, mirror);
}

}

std::optional<SourceInfo> Decoders::probeAvif(QByteArrayView bytes)
{
    Session s(bytes);
    if (!s.decoder)
        return std::nullopt;
    // The image belongs to the decoder and goes with the session, which is why the profile and
    // metadata blocks are copied into byte arrays below.
    const avifImage* image = s.decoder->image;
    SourceInfo info;
    info.width = int(image->width);
    info.height = int(image->height);
    info.bitDepth = int(image->depth);
    info.hasAlpha = s.decoder->alphaPresent;
    info.frameCount = qBound(1, s.decoder->imageCount, ImageLimits::kMaxFrameCount);
    info.orientation = containerOrientation(image);
    info.colorModel = image->yuvFormat == AVIF_PIXEL_FORMAT_YUV400 ? QStringLiteral("Gray") : QStringLiteral("RGB");
    if (image->icc.size > 0)
        info.iccProfile = QByteArray(reinterpret_cast<const char*>(image->icc.data), qsizetype(image->icc.size));
    if (image->exif.size > 0)
        info.metadata.exif = QByteArray(reinterpret_cast<const char*>(image->exif.data), qsizetype(image->exif.size));
    if (image->xmp.size > 0)
        info.metadata.xmp = QByteArray(reinterpret_cast<const char*>(image->xmp.data), qsizetype(image->xmp.size));
    return info;
}

std::optional<Picture> Decoders::decodeAvif(QByteArrayView bytes, const SourceInfo& info, int)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    Session s(bytes);
    if (!s.decoder || !succeeded(avifDecoderNextImage(s.decoder)))
        return std::nullopt;
    avifImage* image = s.decoder->image;
    // The buffer is sized from the probed info but libavif writes by the image's own size, so a
    // mismatch must stop here or the rows would not fit.
    if (int(image->width) != info.width || int(image->height) != info.height)
        return std::nullopt;
    // Samples of 10 or 12 bits are widened to the full 16-bit range, so 1023 in a 10-bit file
    // becomes 65535.
    const bool deep = image->depth > 8;
    auto picture = Picture::allocate(info.width, info.height, deep ? Picture::Depth::sixteen : Picture::Depth::eight);
    if (!picture)
        return std::nullopt;
    avifRGBImage rgb;
    // Fills in every field, size included, from the image, so it has to come before the settings
    // below.
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = deep ? 16 : 8;
    rgb.alphaPremultiplied = AVIF_FALSE;
    rgb.pixels = reinterpret_cast<uint8_t*>(picture->pixels.data());
    // libavif writes straight into the picture's own rows, so it must step by their exact length.
    rgb.rowBytes = uint32_t(picture->bytesPerLine());
    if (!succeeded(avifImageYUVToRGB(image, &rgb)))
        return std::nullopt;
    picture->iccProfile = keptProfile(info.iccProfile, info.colorModel);
    return picture;
}
