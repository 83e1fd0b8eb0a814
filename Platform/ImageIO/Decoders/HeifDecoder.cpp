// HEIC and HEIF through libheif (libde265 for HEVC). libheif turns and mirrors the picture itself
// (irot, imir), so its sizes are already upright and no orientation is left to apply: an EXIF
// orientation inside the file is not applied a second time.
#include "Platform/ImageIO/Decoders/BoxLayout.h"
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageLimits.h"

#include "Platform/Libraries/CodecLibraries.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

// libheif loads its codec plugins once per process; doing that on first use from several decoding
// threads at once is not safe, so it happens here, once.
void initialiseLibheif()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// Opens the file and finds its primary image for the length of one probe or decode. The
// constructor reports no error: a null primary means that libheif is missing or the file cannot be
// read, so callers test it first.
struct Session {
    heif_context* context = nullptr;
    heif_image_handle* primary = nullptr;
    explicit Session(QByteArrayView bytes)
    {
        if (HeifLibrary::missing())
            return;
        initialiseLibheif();
        context = heif_context_alloc();
        if (!context)
            return;
        // Set before the file is read, so that the limit already holds while libheif parses it.
        heif_context_set_maximum_image_size_limit(context, ImageLimits::kMaxSide);
        // libheif reads straight from the caller's bytes, which must therefore stay alive and
        // unchanged as long as the session.
        if (heif_context_read_from_memory_without_copy(context, bytes.data(), size_t(bytes.size()), nullptr).code != heif_error_Ok
            || heif_context_get_primary_image_handle(context, &primary).code != heif_error_Ok)
            primary = nullptr;
    }
    ~Session()
    {
        if (primary)
            heif_image_handle_release(primary);
        if (context)
            heif_context_free(context);
    }
};

// Returns the first block of the type that can be read, or an empty array. A null contentType
// accepts any; XMP needs it, since "mime" items may hold other things.
QByteArray metadataBlock(heif_image_handle* handle, const char* type, const char* contentType)
{
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, type);
    if (count < 1)
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_metadata_block_IDs(handle, type, ids.data(), count);
    for (heif_item_id id : ids) {
        if (contentType && std::strcmp(heif_image_handle_get_metadata_content_type(handle, id), contentType) != 0)
            continue;
        const size_t size = heif_image_handle_get_metadata_size(handle, id);
        // An empty block or one over 64 MiB is passed over before anything is allocated, and the
        // next one is tried.
        if (size == 0 || size > (64u << 20))
            continue;
        QByteArray block(qsizetype(size), Qt::Uninitialized);
        if (heif_image_handle_get_metadata(handle, id, block.data()).code == heif_error_Ok)
            return block;
    }
    return {};
}

}

std::optional<SourceInfo> Decoders::probeHeif(QByteArrayView bytes)
{
    Session s(bytes);
    if (!s.primary)
        return std::nullopt;
    SourceInfo info;
    info.width = heif_image_handle_get_width(s.primary);
    info.height = heif_image_handle_get_height(s.primary);
    // libheif gives -1 when the depth is not known, which becomes 8 here. A 10-bit picture stays
    // 10 and takes the 16-bit path in decodeHeif.
    info.bitDepth = qMax(8, heif_image_handle_get_luma_bits_per_pixel(s.primary));
    info.hasAlpha = heif_image_handle_has_alpha_channel(s.primary);
    // The count is held between 1 and the limit, so a readable file reports at least one frame.
    info.frameCount = qBound(1, heif_context_get_number_of_top_level_images(s.context), ImageLimits::kMaxFrameCount);
    info.orientation = 1;
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(s.primary);
    // Only these two types carry ICC bytes; colours described by nclx numbers leave the profile
    // empty.
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(s.primary);
        if (size > 0 && size < (16u << 20)) {
            info.iccProfile = QByteArray(qsizetype(size), Qt::Uninitialized);
            // The array was allocated uninitialised, so after a failed read it is cleared to keep
            // stray bytes from passing as a profile.
            if (heif_image_handle_get_raw_color_profile(s.primary, info.iccProfile.data()).code != heif_error_Ok)
                info.iccProfile.clear();
        }
    }
    // A grey profile belongs to a picture stored as one grey plane (as our HEIC of a grey picture is).
    if (ColourConvert::profileColourSpace(info.iccProfile) == "GRAY")
        info.colorModel = QStringLiteral("Gray");
    info.metadata.exif = metadataBlock(s.primary, "Exif", nullptr);
    info.metadata.xmp = metadataBlock(s.primary, "mime", "application/rdf+xml");
    return info;
}

std::optional<Picture> Decoders::decodeHeif(QByteArrayView bytes, const SourceInfo& info, int)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    Session s(bytes);
    if (!s.primary)
        return std::nullopt;
    // This one flag picks libheif's output layout, the picture's depth and the copying loop below,
    // and the three must agree.
    const bool deep = info.bitDepth > 8;
    heif_decoding_options* options = heif_decoding_options_alloc();
    // Transformations stay on, so the pixels come out upright, in line with the orientation of 1
    // that probeHeif reports.
    options->ignore_transformations = 0;
    // Keeps the samples at their own depth, which the 16-bit path needs.
    options->convert_hdr_to_8bit = 0;
    heif_image* image = nullptr;
    const heif_error error = heif_decode_image(s.primary, &image, heif_colorspace_RGB,
        deep ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA, options);
    // Freed before the result is looked at, so neither the throw nor the early return leaks the
    // options.
    heif_decoding_options_free(options);
    if (error.code == heif_error_Memory_allocation_error)
        throw std::bad_alloc();
    if (error.code != heif_error_Ok || !image)
        return std::nullopt;
    // Releases the image on every return from here on. The plane below points into it, so it must
    // live until the rows are copied.
    const std::unique_ptr<heif_image, void (*)(const heif_image*)> owned(image, heif_image_release);
    // The sizes come from the decoded image rather than from info, because the rows copied below
    // are laid out by them.
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    // The bits that carry value, such as 10, not the 16 each sample takes up in memory.
    const int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    auto picture = Picture::allocate(width, height, deep ? Picture::Depth::sixteen : Picture::Depth::eight);
    // A stride shorter than a picture row would make the copy read beyond the row's own bytes.
    if (!plane || !picture || stride < picture->bytesPerLine())
        return std::nullopt;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = plane + qsizetype(y) * stride;
        if (!deep) {
            std::memcpy(picture->row(y), in, size_t(picture->bytesPerLine()));
            // Without an alpha channel the fourth byte is set to opaque, whatever libheif put
            // there.
            if (!info.hasAlpha)
                for (int x = 0; x < width; ++x)
                    picture->row(y)[4 * x + 3] = 255;
            continue;
        }
        quint16* out = picture->row16(y);
        for (int i = 0; i < width * 4; ++i) {
            // Samples are stored low byte first whatever the machine's byte order: FF 03 gives
            // 0x03FF, or 1023, the highest 10-bit value.
            const quint32 value = quint32(in[2 * i]) | (quint32(in[2 * i + 1]) << 8);
            // Every fourth sample is alpha, and is made fully opaque when the file has none. The
            // others are widened from their real bit range.
            out[i] = (!info.hasAlpha && i % 4 == 3) ? 0xffff : Decoders::widenTo16(value, bits);
        }
    }
    picture->iccProfile = keptProfile(info.iccProfile, info.colorModel);
    return picture;
}

bool Decoders::heifCutShort(QByteArrayView bytes)
{
    // Either finding is enough, and the items are looked at only when the boxes show nothing cut
    // short.
    return BoxLayout::boxesCutShort(bytes) || BoxLayout::itemsCutShort(bytes);
}
