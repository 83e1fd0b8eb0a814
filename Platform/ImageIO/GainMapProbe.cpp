/*
 * Tells from a picture's bytes whether an HDR gain map lies beside the primary picture, with the
 * route picked by file signature. For a JPEG, a walk over the header's markers finds the scan, a
 * search from there finds a second picture, and both headers are then searched for a declaration.
 * For an ISO media container, libheif lists the primary's auxiliary images and their type names
 * are compared. Nothing is kept between calls but the one-time start of libheif.
 */
#include "Platform/ImageIO/GainMapProbe.h"

#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Libraries/CodecLibraries.h"

#include <libheif/heif.h>

#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr std::array kDeclarations{
    QByteArrayView("http://ns.adobe.com/hdr-gain-map/1.0/"),
    QByteArrayView("hdrgm:Version"),
    QByteArrayView("http://ns.apple.com/HDRGainMap/1.0/"),
    QByteArrayView("urn:iso:std:iso:ts:21496:-1"),
};

bool isJpeg(QByteArrayView bytes)
{
    return bytes.size() > 4 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

// Where the header ends: the offset of the first start of scan, or the end of the bytes.
qsizetype headerEnd(QByteArrayView jpeg)
{
    qsizetype at = 2;
    while (at + 3 < jpeg.size()) {
        if (uchar(jpeg[at]) != 0xFF)
            break;
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xDA)
            return at;
        // Standalone markers have no length field, so two bytes are skipped. An FF after an FF is
        // padding: only one byte is skipped, since the second FF may begin the real marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0xFF) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        // The big-endian length counts its own two bytes but not the marker: FF E1 00 10 gives 16,
        // and the walk moves on by 18.
        const qsizetype length = (qsizetype(uchar(jpeg[at + 2])) << 8) | uchar(jpeg[at + 3]);
        if (length < 2)
            break;
        at += length + 2;
    }
    // A segment can claim more bytes than there are; the cap keeps the offset valid for first()
    // and for the search that starts here.
    return qMin(at, jpeg.size());
}

// The first FF D9 at or after `from`, or -1. Every marker starts with FF, which is rare in
// entropy-coded data, so memchr's wide steps skip most of a photograph's scan.
qsizetype endOfImageMarker(QByteArrayView jpeg, qsizetype from)
{
    const char* bytes = jpeg.data();
    const qsizetype last = jpeg.size() - 1; // an FF here has no byte after it
    for (qsizetype at = from; at < last;) {
        const void* found = std::memchr(bytes + at, 0xFF, size_t(last - at));
        if (!found)
            return -1;
        at = static_cast<const char*>(found) - bytes;
        if (uchar(bytes[at + 1]) == 0xD9)
            return at;
        // One byte, not two: in FF FF D9 the marker starts at the second FF.
        ++at;
    }
    return -1;
}

// The bytes after the first end-of-image marker that closes the primary's scan, when they start
// another JPEG: the multi-picture layout keeps the gain map there.
std::optional<QByteArrayView> secondPicture(QByteArrayView jpeg)
{
    // Starting at the scan steps over a thumbnail embedded in the header, whose own end marker
    // would otherwise pass for the primary's.
    const qsizetype scan = headerEnd(jpeg);
    const qsizetype end = endOfImageMarker(jpeg, scan);
    if (end < 0)
        return std::nullopt;
    const QByteArrayView rest = jpeg.sliced(end + 2);
    if (!isJpeg(rest))
        return std::nullopt;
    return rest;
}

bool jpegHasGainMap(QByteArrayView jpeg)
{
    const auto second = secondPicture(jpeg);
    if (!second)
        return false;
    return GainMapProbe::jpegHeaderDeclaresGainMap(jpeg) || GainMapProbe::jpegHeaderDeclaresGainMap(*second);
}

bool isHeifFamily(QByteArrayView bytes)
{
    // Bytes 4 to 7 name the first box. The brand after it is not compared, so libheif decides what
    // the container holds.
    return bytes.size() >= 12 && bytes.sliced(4, 4) == QByteArrayView("ftyp");
}

bool heifHasGainMap(QByteArrayView bytes)
{
    if (HeifLibrary::missing())
        return false;
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
    heif_context* context = heif_context_alloc();
    if (!context)
        return false;
    heif_context_set_maximum_image_size_limit(context, ImageLimits::kMaxSide);
    heif_image_handle* primary = nullptr;
    bool found = false;
    // The context reads straight from `bytes`, which must stay alive until heif_context_free
    // below.
    if (heif_context_read_from_memory_without_copy(context, bytes.data(), size_t(bytes.size()), nullptr).code
            == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &primary).code == heif_error_Ok) {
        const int filter = LIBHEIF_AUX_IMAGE_FILTER_OMIT_ALPHA | LIBHEIF_AUX_IMAGE_FILTER_OMIT_DEPTH;
        const int count = heif_image_handle_get_number_of_auxiliary_images(primary, filter);
        std::vector<heif_item_id> ids(size_t(qMax(count, 0)));
        const int listed = count > 0 ? heif_image_handle_get_list_of_auxiliary_image_IDs(primary, filter, ids.data(), count) : 0;
        for (int i = 0; i < listed && !found; ++i) {
            heif_image_handle* aux = nullptr;
            if (heif_image_handle_get_auxiliary_image_handle(primary, ids[size_t(i)], &aux).code != heif_error_Ok)
                continue;
            const char* type = nullptr;
            if (heif_image_handle_get_auxiliary_type(aux, &type).code == heif_error_Ok && type) {
                // Matching a part of the name accepts a type whatever prefix or suffix surrounds
                // it. The string belongs to libheif, so it is compared before it is freed.
                found = std::strstr(type, "hdrgainmap") != nullptr || std::strstr(type, "21496") != nullptr;
                heif_image_handle_free_auxiliary_types(aux, &type);
            }
            heif_image_handle_release(aux);
        }
        heif_image_handle_release(primary);
    }
    heif_context_free(context);
    return found;
}

}

bool GainMapProbe::jpegHeaderDeclaresGainMap(QByteArrayView jpeg)
{
    const QByteArrayView header = jpeg.first(headerEnd(jpeg));
    for (const QByteArrayView declaration : kDeclarations) {
        if (header.contains(declaration))
            return true;
    }
    return false;
}

bool GainMapProbe::hasGainMap(QByteArrayView file)
{
    if (isJpeg(file))
        return jpegHasGainMap(file);
    if (isHeifFamily(file))
        return heifHasGainMap(file);
    return false;
}
