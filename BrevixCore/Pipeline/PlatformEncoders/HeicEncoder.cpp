#include "BrevixCore/Pipeline/PlatformEncoders/HeicEncoder.h"

#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/MetadataBlocks.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "BrevixCore/Pipeline/PlatformEncoders/SettingTable.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ExifWriter.h"
#include "Platform/Libraries/CodecLibraries.h"
#include "Platform/Process/FaultPoints.h"

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>

namespace {

struct ContextDeleter {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HeifEncoderDeleter {
    void operator()(heif_encoder* e) const { heif_encoder_release(e); }
};
struct HeifImageDeleter {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct OptionsDeleter {
    void operator()(heif_encoding_options* o) const { heif_encoding_options_free(o); }
};

// libheif calls the writer from behind its C interface: an exception must not cross it. A failed
// append is reported through the writer's own error result, and the exception is kept to be
// thrown again once libheif has returned (HeicEncoder::encode).
struct HeifWriteSink {
    QByteArray bytes;
    std::exception_ptr error;
};

heif_error appendBytes(heif_context*, const void* data, size_t size, void* userdata)
{
    auto* sink = static_cast<HeifWriteSink*>(userdata);
    try {
        FaultPoints::at("heic.write");
        sink->bytes.append(static_cast<const char*>(data), qsizetype(size));
    } catch (...) {
        sink->error = std::current_exception();
        return heif_error { heif_error_Encoding_error, heif_suberror_Cannot_write_output_data, "the file could not grow" };
    }
    return heif_error { heif_error_Ok, heif_suberror_Unspecified, "" };
}

// The picture in one plane of 8-bit samples (`channel` of `space` and `chroma`), its rows written by
// `row` (picture, row index, destination).
using RowWriter = void (*)(const Picture&, int, uchar*);
std::unique_ptr<heif_image, HeifImageDeleter> onePlane(const Picture& picture, heif_colorspace space, heif_chroma chroma,
    heif_channel channel, RowWriter row)
{
    heif_image* raw = nullptr;
    if (heif_image_create(picture.width, picture.height, space, chroma, &raw).code != heif_error_Ok)
        return nullptr;
    std::unique_ptr<heif_image, HeifImageDeleter> img(raw);
    if (heif_image_add_plane(raw, channel, picture.width, picture.height, 8).code != heif_error_Ok)
        return nullptr;
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(raw, channel, &stride);
    if (!plane)
        return nullptr;
    for (int y = 0; y < picture.height; ++y)
        row(picture, y, plane + qsizetype(y) * stride);
    return img;
}

std::unique_ptr<heif_image, HeifImageDeleter> image(const Picture& picture, bool alpha)
{
    return alpha ? onePlane(picture, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, heif_channel_interleaved, PixelRows::rgba8)
                 : onePlane(picture, heif_colorspace_RGB, heif_chroma_interleaved_RGB, heif_channel_interleaved, PixelRows::rgb8);
}

// An opaque greyscale picture in a grey profile, as one grey plane: the only way its profile can
// travel, since a grey profile does not describe three colour planes.
std::unique_ptr<heif_image, HeifImageDeleter> greyImage(const Picture& picture)
{
    return onePlane(picture, heif_colorspace_monochrome, heif_chroma_monochrome, heif_channel_Y, PixelRows::greyOnWhite);
}

void describeColour(heif_image* img, const QByteArray& icc)
{
    if (!icc.isEmpty()) {
        heif_image_set_raw_color_profile(img, "prof", icc.constData(), size_t(icc.size()));
        return;
    }
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (!nclx)
        return;
    nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
    nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
    nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
    nclx->full_range_flag = 1;
    heif_image_set_nclx_color_profile(img, nclx);
    heif_nclx_color_profile_free(nclx);
}

}

namespace {

// x265 quality by quality setting, measured on photographs (bench/jpeg_size_bench). Up to 0.9 and
// at 1.0 (BM_HeicEqualLook): at each setting, the median over the photo set of the lowest x265
// quality whose HEIC file scores at least jpegli's JPEG at that setting by SSIMULACRA2, so that a
// setting means one perceived quality whichever format is written. Passing the platform quality
// straight on gave HEIC files well below the JPEG's look up to 0.6 and well above it from 0.85 on.
// At 0.95, the Archive preset's, which is mostly handed JPEG photographs (BM_ArchiveHeicGrowth):
// the highest x265 quality at which the HEIC of the photo set saved as JPEG (libjpeg qualities 85,
// 90 and 95) seldom comes out larger than that JPEG: 2 of 48 at 62, where it scores 90 against the
// JPEG it was made from. The equal look of jpegli's 0.95 (68) made 21 of the 48 larger, 15 of the
// 16 at quality 85.
constexpr std::array<std::pair<double, int>, 11> kX265BySetting { {
    { 0.0, 5 }, { 0.3, 27 }, { 0.5, 39 }, { 0.6, 45 }, { 0.7, 47 }, { 0.75, 47 }, { 0.8, 49 }, { 0.85, 53 },
    { 0.9, 59 }, { 0.95, 62 }, { 1.0, 85 } } };

}

int HeicEncoder::x265Quality(double quality)
{
    return SettingTable::lookUp(kX265BySetting, Codec::settingForImageIOQuality(quality));
}

QString HeicEncoder::x265Preset(EncoderEffort effort)
{
    switch (effort) {
    case EncoderEffort::fast: return QStringLiteral("faster");
    case EncoderEffort::balanced: return QStringLiteral("medium");
    case EncoderEffort::thorough: return QStringLiteral("slow");
    }
    return QStringLiteral("medium");
}

namespace {

// libheif pads a picture to at least 64 pixels a side for x265, but picks x265's coding blocks
// (CTUs) by the picture's own size: 16 pixels when a side is under 32. A picture that long (over
// about 4200 pixels) needs a level of HEVC that refuses 16-pixel blocks, and x265 gives up, so
// such a picture is encoded again with 32-pixel blocks, which its padded size always holds.
constexpr int kLeastSideForOwnBlocks = 32;

QByteArray encodeOnce(const Picture& picture, const HeicEncoder::Options& options, const QVariantMap& metadata,
                      bool wideBlocks)
{
    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context)
        return {};
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &rawEncoder).code != heif_error_Ok || !rawEncoder)
        return {};
    std::unique_ptr<heif_encoder, HeifEncoderDeleter> encoder(rawEncoder);
    const int quality = options.fixedX265Quality > 0 ? std::min(options.fixedX265Quality, 100) : HeicEncoder::x265Quality(options.quality);
    heif_encoder_set_lossy_quality(rawEncoder, quality);
    heif_encoder_set_parameter_string(rawEncoder, "preset", HeicEncoder::x265Preset(options.effort).toLatin1().constData());
    if (wideBlocks)
        heif_encoder_set_parameter_string(rawEncoder, "x265:ctu", "32");

    const bool alpha = picture.hasTransparency();
    const bool grey = !alpha && ColourProfiles::isGrey(picture.iccProfile) && PixelRows::isGreyscale(picture);
    auto img = grey ? greyImage(picture) : image(picture, alpha);
    if (!img)
        return {};
    const QByteArray profile = grey ? picture.iccProfile : ColourProfiles::embeddable(picture.iccProfile);
    describeColour(img.get(), profile);

    std::unique_ptr<heif_encoding_options, OptionsDeleter> encoding(heif_encoding_options_alloc());
    if (!encoding)
        return {};
    encoding->save_alpha_channel = alpha ? 1 : 0;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_encode_image(context.get(), img.get(), rawEncoder, encoding.get(), &rawHandle).code != heif_error_Ok || !rawHandle)
        return {};
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);

    MetadataBlocks blocks = MetadataBlocks::from(metadata);
    blocks.exif = ExifWriter::completed(blocks.exif, { picture.width, picture.height, profile.isEmpty(), false });
    if (!blocks.exif.isEmpty())
        heif_context_add_exif_metadata(context.get(), rawHandle, blocks.exif.constData(), int(blocks.exif.size()));
    if (!blocks.xmp.isEmpty())
        heif_context_add_XMP_metadata(context.get(), rawHandle, blocks.xmp.constData(), int(blocks.xmp.size()));

    HeifWriteSink sink;
    heif_writer writer {};
    writer.writer_api_version = 1;
    writer.write = appendBytes;
    const heif_error written = heif_context_write(context.get(), &writer, &sink);
    if (sink.error)
        std::rethrow_exception(sink.error); // the picture's own failure, such as running out of memory
    if (written.code != heif_error_Ok)
        return {};
    return std::move(sink.bytes);
}

}

QByteArray HeicEncoder::encode(const Picture& picture, const Options& options, const QVariantMap& metadata)
{
    if (picture.isNull() || std::max(picture.width, picture.height) > maximumSide || HeifLibrary::missing())
        return {};
    QByteArray file = encodeOnce(picture, options, metadata, false);
    if (file.isEmpty() && std::min(picture.width, picture.height) < kLeastSideForOwnBlocks)
        file = encodeOnce(picture, options, metadata, true);
    return file;
}
