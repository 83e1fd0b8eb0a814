// Camera RAW through LibRaw: developed with the camera's white balance into 16-bit sRGB, at half
// size when the caller wants a picture no larger than that. LibRaw is told not to turn the picture:
// its orientation is reported and applied later with every other format's.
//
// LibRaw reports damaged image data (a cut file, a broken strip) only through its data-error
// callback: its return codes still say success and the missing data becomes bands of white and
// black. Such a file is no decodable picture. Its messages go to our log, never to stderr.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/DecoderLog.h"
#include "Platform/ImageIO/ImageLimits.h"

#include <libraw/libraw.h>

#include <cstring>
#include <memory>

namespace {

struct Raw {
    LibRaw lib { LIBRAW_OPTIONS_NONE };
    bool damaged = false;
};

void onDataError(void* data, const char*, const int offset)
{
    static_cast<Raw*>(data)->damaged = true;
    qCInfo(decoderLog, "camera RAW: damaged image data at offset %d", offset);
}

void onMemoryError(void* data, const char*, const char* where)
{
    static_cast<Raw*>(data)->damaged = true;
    qCInfo(decoderLog, "camera RAW: out of memory in %s", where ? where : "?");
}

std::unique_ptr<Raw> openRaw(QByteArrayView bytes)
{
    auto raw = std::make_unique<Raw>();
    raw->lib.set_dataerror_handler(onDataError, raw.get());
    raw->lib.set_memerror_handler(onMemoryError, raw.get());
    raw->lib.imgdata.params.max_raw_memory_mb = 2048;
    raw->lib.imgdata.params.user_flip = 0;
    if (raw->lib.open_buffer(const_cast<char*>(bytes.data()), size_t(bytes.size())) != LIBRAW_SUCCESS)
        return nullptr;
    return raw;
}

int orientationOfFlip(int flip)
{
    switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
    }
}

QString typeOfMaker(const LibRaw& raw, QByteArrayView head)
{
    const QString sniffed = PictureFormats::rawTypeIdentifier(head);
    if (!sniffed.isEmpty())
        return sniffed;
    if (raw.imgdata.idata.dng_version != 0)
        return QStringLiteral("com.adobe.raw-image");
    const QString maker = QString::fromLatin1(raw.imgdata.idata.make).toLower();
    if (maker.startsWith(QLatin1String("nikon")))
        return QStringLiteral("com.nikon.raw-image");
    if (maker.startsWith(QLatin1String("sony")))
        return QStringLiteral("com.sony.arw-raw-image");
    if (maker.startsWith(QLatin1String("pentax")) || maker.startsWith(QLatin1String("ricoh")))
        return QStringLiteral("com.pentax.raw-image");
    if (maker.startsWith(QLatin1String("samsung")))
        return QStringLiteral("com.samsung.raw-image");
    return QStringLiteral("public.camera-raw-image");
}

}

std::optional<SourceInfo> Decoders::probeRaw(QByteArrayView bytes)
{
    auto opened = openRaw(bytes);
    if (!opened)
        return std::nullopt;
    const LibRaw* raw = &opened->lib;
    const auto& sizes = raw->imgdata.sizes;
    SourceInfo info;
    info.width = sizes.width;
    info.height = sizes.height;
    info.bitDepth = 16;
    info.hasAlpha = false;
    info.orientation = orientationOfFlip(sizes.flip);
    info.metadataFromFile = true;
    info.typeIdentifier = typeOfMaker(*raw, bytes.first(qMin<qsizetype>(bytes.size(), 64)));
    if (info.width < 1 || info.height < 1)
        return std::nullopt;
    return info;
}

std::optional<Picture> Decoders::decodeRaw(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    auto opened = openRaw(bytes);
    if (!opened)
        return std::nullopt;
    LibRaw* raw = &opened->lib;
    auto& params = raw->imgdata.params;
    params.output_bps = 16;
    params.output_color = 1; // sRGB
    params.use_camera_wb = 1;
    params.half_size = minLongEdge > 0 && qint64(minLongEdge) * 2 <= qMax(info.width, info.height);
    if (raw->unpack() != LIBRAW_SUCCESS || opened->damaged || raw->dcraw_process() != LIBRAW_SUCCESS
        || opened->damaged)
        return std::nullopt;
    int error = 0;
    libraw_processed_image_t* image = raw->dcraw_make_mem_image(&error);
    if (!image)
        return std::nullopt;
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> owned(image, LibRaw::dcraw_clear_mem);
    if (image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 16)
        return std::nullopt;
    auto picture = Picture::allocate(image->width, image->height, Picture::Depth::sixteen);
    if (!picture || qint64(image->data_size) < qint64(image->width) * image->height * 6)
        return std::nullopt;
    const auto* in = reinterpret_cast<const quint16*>(image->data);
    for (int y = 0; y < picture->height; ++y) {
        quint16* out = picture->row16(y);
        const quint16* s = in + qsizetype(y) * image->width * 3;
        for (int x = 0; x < picture->width; ++x) {
            out[4 * x] = s[3 * x];
            out[4 * x + 1] = s[3 * x + 1];
            out[4 * x + 2] = s[3 * x + 2];
            out[4 * x + 3] = 0xffff;
        }
    }
    return picture;
}
