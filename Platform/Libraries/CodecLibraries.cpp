// The functions of libheif.so.1, libavif.so.15, libtiff.so.6, libgif.so.7 and libwebp's three that the program calls, each forwarding to the
// library's own once it is loaded. The libraries' headers declare them, so a signature that differs
// from theirs does not compile.
#include "Platform/Libraries/CodecLibraries.h"

#include "Platform/Libraries/OnDemandLibrary.h"

#include <avif/avif.h>
#include <gif_lib.h>
#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdarg>

namespace {

// Building these objects stores names and opens nothing; a library is loaded by the first
// missing() or function lookup on its object. They are set up during static initialization, so
// static initializers in other source files must not call the forwarders.
OnDemandLibrary heif("libheif.so.1");
OnDemandLibrary avif("libavif.so.15");
OnDemandLibrary libtiff("libtiff.so.6");
OnDemandLibrary giflib("libgif.so.7");
// WebP is split over three libraries, each with its own handle, and each WebP forwarder below must
// name the handle of the library that defines its function.
OnDemandLibrary libwebp("libwebp.so.7");
OnDemandLibrary libwebpdemux("libwebpdemux.so.2");
OnDemandLibrary libwebpmux("libwebpmux.so.3");

} // namespace

// The first call loads libheif and later calls repeat the stored outcome. A caller that skips this
// check and reaches a forwarder with the library absent ends the program.
std::optional<QString> HeifLibrary::missing()
{
    return heif.missing();
}

std::optional<QString> AvifLibrary::missing()
{
    return avif.missing();
}

std::optional<QString> TiffLibrary::missing()
{
    return libtiff.missing();
}

std::optional<QString> GifLibrary::missing()
{
    return giflib.missing();
}

// WebP counts as available only when all three libraries load. They are tried in this order and
// the first failure is returned at once, so if libwebpdemux fails, libwebp stays loaded and
// libwebpmux is not tried by this call.
std::optional<QString> WebpLibrary::missing()
{
    for (OnDemandLibrary* library : {&libwebp, &libwebpdemux, &libwebpmux}) {
        if (std::optional<QString> missing = library->missing())
            return missing;
    }
    return std::nullopt;
}

// Each macro ties a function name to one handle. The name serves twice, as the declared type and
// as the text looked up, so it must match the exported symbol exactly. Looking it up through the
// handle finds the library's function rather than the forwarder of the same name, which would call
// itself forever.
#define HEIF(name) TESSARY_ON_DEMAND_FUNCTION(heif, name)
#define AVIF(name) TESSARY_ON_DEMAND_FUNCTION(avif, name)
#define TIFFLIB(name) TESSARY_ON_DEMAND_FUNCTION(libtiff, name)
#define GIFLIB(name) TESSARY_ON_DEMAND_FUNCTION(giflib, name)
#define WEBP(name) TESSARY_ON_DEMAND_FUNCTION(libwebp, name)
#define WEBPDEMUX(name) TESSARY_ON_DEMAND_FUNCTION(libwebpdemux, name)
#define WEBPMUX(name) TESSARY_ON_DEMAND_FUNCTION(libwebpmux, name)

extern "C" {

struct heif_error heif_context_add_XMP_metadata(struct heif_context* a0, const struct heif_image_handle* a1, const void* a2, int a3)
{
    return HEIF(heif_context_add_XMP_metadata)(a0, a1, a2, a3);
}

struct heif_error heif_context_add_exif_metadata(struct heif_context* a0, const struct heif_image_handle* a1, const void* a2, int a3)
{
    return HEIF(heif_context_add_exif_metadata)(a0, a1, a2, a3);
}

// Pairs with heif_context_free. The memory belongs to the library, so it must go back through the
// library's own function.
struct heif_context* heif_context_alloc()
{
    return HEIF(heif_context_alloc)();
}

// The last argument receives a handle to the encoded image when it is not null, and the caller
// then releases it with heif_image_handle_release.
struct heif_error heif_context_encode_image(struct heif_context* a0, const struct heif_image* a1, struct heif_encoder* a2, const struct heif_encoding_options* a3, struct heif_image_handle** a4)
{
    return HEIF(heif_context_encode_image)(a0, a1, a2, a3, a4);
}

void heif_context_free(struct heif_context* a0)
{
    HEIF(heif_context_free)(a0);
}

// The encoder handed back through the last argument belongs to the caller, who gives it up with
// heif_encoder_release.
struct heif_error heif_context_get_encoder_for_format(struct heif_context* a0, enum heif_compression_format a1, struct heif_encoder** a2)
{
    return HEIF(heif_context_get_encoder_for_format)(a0, a1, a2);
}

int heif_context_get_number_of_top_level_images(struct heif_context* a0)
{
    return HEIF(heif_context_get_number_of_top_level_images)(a0);
}

struct heif_error heif_context_get_primary_image_handle(struct heif_context* a0, struct heif_image_handle** a1)
{
    return HEIF(heif_context_get_primary_image_handle)(a0, a1);
}

// The context keeps pointing into the caller's bytes, so they must stay alive and unchanged until
// the context is freed.
struct heif_error heif_context_read_from_memory_without_copy(struct heif_context* a0, const void* a1, size_t a2, const struct heif_reading_options* a3)
{
    return HEIF(heif_context_read_from_memory_without_copy)(a0, a1, a2, a3);
}

// Set this before reading a file into the context, so that the limit already holds when image
// sizes are checked.
void heif_context_set_maximum_image_size_limit(struct heif_context* a0, int a1)
{
    HEIF(heif_context_set_maximum_image_size_limit)(a0, a1);
}

// The library calls the writer's callback with the encoded bytes and passes a2 through to it
// untouched.
struct heif_error heif_context_write(struct heif_context* a0, struct heif_writer* a1, void* a2)
{
    return HEIF(heif_context_write)(a0, a1, a2);
}

// On success a1 receives a new image, separate from the handle, which the caller releases with
// heif_image_release.
struct heif_error heif_decode_image(const struct heif_image_handle* a0, struct heif_image** a1, enum heif_colorspace a2, enum heif_chroma a3, const struct heif_decoding_options* a4)
{
    return HEIF(heif_decode_image)(a0, a1, a2, a3, a4);
}

// The options are allocated by the library, which knows the structure's full size and fills in the
// defaults. Free them with heif_decoding_options_free.
struct heif_decoding_options* heif_decoding_options_alloc()
{
    return HEIF(heif_decoding_options_alloc)();
}

void heif_decoding_options_free(struct heif_decoding_options* a0)
{
    HEIF(heif_decoding_options_free)(a0);
}

void heif_encoder_release(struct heif_encoder* a0)
{
    HEIF(heif_encoder_release)(a0);
}

struct heif_error heif_encoder_set_lossy_quality(struct heif_encoder* a0, int a1)
{
    return HEIF(heif_encoder_set_lossy_quality)(a0, a1);
}

struct heif_error heif_encoder_set_parameter_string(struct heif_encoder* a0, const char* a1, const char* a2)
{
    return HEIF(heif_encoder_set_parameter_string)(a0, a1, a2);
}

struct heif_encoding_options* heif_encoding_options_alloc()
{
    return HEIF(heif_encoding_options_alloc)();
}

void heif_encoding_options_free(struct heif_encoding_options* a0)
{
    HEIF(heif_encoding_options_free)(a0);
}

// heif_image_create makes an image without pixel memory. Each channel needs its plane added here
// before heif_image_get_plane can return an address for it.
struct heif_error heif_image_add_plane(struct heif_image* a0, enum heif_channel a1, int a2, int a3, int a4)
{
    return HEIF(heif_image_add_plane)(a0, a1, a2, a3, a4);
}

struct heif_error heif_image_create(int a0, int a1, enum heif_colorspace a2, enum heif_chroma a3, struct heif_image** a4)
{
    return HEIF(heif_image_create)(a0, a1, a2, a3, a4);
}

int heif_image_get_bits_per_pixel_range(const struct heif_image* a0, enum heif_channel a1)
{
    return HEIF(heif_image_get_bits_per_pixel_range)(a0, a1);
}

int heif_image_get_height(const struct heif_image* a0, enum heif_channel a1)
{
    return HEIF(heif_image_get_height)(a0, a1);
}

// a2 receives the bytes per row, which may exceed width times pixel size because of padding. Step
// from row to row by that value, not by the width.
uint8_t* heif_image_get_plane(struct heif_image* a0, enum heif_channel a1, int* a2)
{
    return HEIF(heif_image_get_plane)(a0, a1, a2);
}

const uint8_t* heif_image_get_plane_readonly(const struct heif_image* a0, enum heif_channel a1, int* a2)
{
    return HEIF(heif_image_get_plane_readonly)(a0, a1, a2);
}

int heif_image_get_width(const struct heif_image* a0, enum heif_channel a1)
{
    return HEIF(heif_image_get_width)(a0, a1);
}

// Releases the string obtained from heif_image_handle_get_auxiliary_type and clears the caller's
// pointer.
void heif_image_handle_free_auxiliary_types(const struct heif_image_handle* a0, const char** a1)
{
    HEIF(heif_image_handle_free_auxiliary_types)(a0, a1);
}

struct heif_error heif_image_handle_get_auxiliary_image_handle(const struct heif_image_handle* a0, heif_item_id a1, struct heif_image_handle** a2)
{
    return HEIF(heif_image_handle_get_auxiliary_image_handle)(a0, a1, a2);
}

struct heif_error heif_image_handle_get_auxiliary_type(const struct heif_image_handle* a0, const char** a1)
{
    return HEIF(heif_image_handle_get_auxiliary_type)(a0, a1);
}

enum heif_color_profile_type heif_image_handle_get_color_profile_type(const struct heif_image_handle* a0)
{
    return HEIF(heif_image_handle_get_color_profile_type)(a0);
}

int heif_image_handle_get_height(const struct heif_image_handle* a0)
{
    return HEIF(heif_image_handle_get_height)(a0);
}

// Writes at most a3 IDs into a2 and returns how many it wrote. Ask
// heif_image_handle_get_number_of_auxiliary_images first, with the same filter, to size the array.
int heif_image_handle_get_list_of_auxiliary_image_IDs(const struct heif_image_handle* a0, int a1, heif_item_id* a2, int a3)
{
    return HEIF(heif_image_handle_get_list_of_auxiliary_image_IDs)(a0, a1, a2, a3);
}

// a1 limits the list to one metadata type, and null takes every type. Use the same filter when
// counting with heif_image_handle_get_number_of_metadata_blocks, or the array size and the list
// may disagree.
int heif_image_handle_get_list_of_metadata_block_IDs(const struct heif_image_handle* a0, const char* a1, heif_item_id* a2, int a3)
{
    return HEIF(heif_image_handle_get_list_of_metadata_block_IDs)(a0, a1, a2, a3);
}

int heif_image_handle_get_luma_bits_per_pixel(const struct heif_image_handle* a0)
{
    return HEIF(heif_image_handle_get_luma_bits_per_pixel)(a0);
}

// No buffer size is passed, so a2 must have room for the number of bytes that
// heif_image_handle_get_metadata_size gives for the same ID.
struct heif_error heif_image_handle_get_metadata(const struct heif_image_handle* a0, heif_item_id a1, void* a2)
{
    return HEIF(heif_image_handle_get_metadata)(a0, a1, a2);
}

const char* heif_image_handle_get_metadata_content_type(const struct heif_image_handle* a0, heif_item_id a1)
{
    return HEIF(heif_image_handle_get_metadata_content_type)(a0, a1);
}

size_t heif_image_handle_get_metadata_size(const struct heif_image_handle* a0, heif_item_id a1)
{
    return HEIF(heif_image_handle_get_metadata_size)(a0, a1);
}

int heif_image_handle_get_number_of_auxiliary_images(const struct heif_image_handle* a0, int a1)
{
    return HEIF(heif_image_handle_get_number_of_auxiliary_images)(a0, a1);
}

int heif_image_handle_get_number_of_metadata_blocks(const struct heif_image_handle* a0, const char* a1)
{
    return HEIF(heif_image_handle_get_number_of_metadata_blocks)(a0, a1);
}

// Like the metadata call, this has no length argument: the buffer must hold
// heif_image_handle_get_raw_color_profile_size bytes.
struct heif_error heif_image_handle_get_raw_color_profile(const struct heif_image_handle* a0, void* a1)
{
    return HEIF(heif_image_handle_get_raw_color_profile)(a0, a1);
}

size_t heif_image_handle_get_raw_color_profile_size(const struct heif_image_handle* a0)
{
    return HEIF(heif_image_handle_get_raw_color_profile_size)(a0);
}

int heif_image_handle_get_width(const struct heif_image_handle* a0)
{
    return HEIF(heif_image_handle_get_width)(a0);
}

int heif_image_handle_has_alpha_channel(const struct heif_image_handle* a0)
{
    return HEIF(heif_image_handle_has_alpha_channel)(a0);
}

void heif_image_handle_release(const struct heif_image_handle* a0)
{
    HEIF(heif_image_handle_release)(a0);
}

void heif_image_release(const struct heif_image* a0)
{
    HEIF(heif_image_release)(a0);
}

struct heif_error heif_image_set_nclx_color_profile(struct heif_image* a0, const struct heif_color_profile_nclx* a1)
{
    return HEIF(heif_image_set_nclx_color_profile)(a0, a1);
}

struct heif_error heif_image_set_raw_color_profile(struct heif_image* a0, const char* a1, const void* a2, const size_t a3)
{
    return HEIF(heif_image_set_raw_color_profile)(a0, a1, a2, a3);
}

struct heif_error heif_init(struct heif_init_params* a0)
{
    return HEIF(heif_init)(a0);
}

// The profile is released with heif_nclx_color_profile_free once it has been set on an image,
// which keeps its own copy.
struct heif_color_profile_nclx* heif_nclx_color_profile_alloc()
{
    return HEIF(heif_nclx_color_profile_alloc)();
}

void heif_nclx_color_profile_free(struct heif_color_profile_nclx* a0)
{
    HEIF(heif_nclx_color_profile_free)(a0);
}

} // extern "C"

extern "C" {

// The AVIF forwarders from here on go through this file's avif object, which
// AvifLibrary::missing() above loads.
const char * avifCodecName(avifCodecChoice a0, avifCodecFlags a1)
{
    return AVIF(avifCodecName)(a0, a1);
}

avifDecoder * avifDecoderCreate()
{
    return AVIF(avifDecoderCreate)();
}

void avifDecoderDestroy(avifDecoder * a0)
{
    AVIF(avifDecoderDestroy)(a0);
}

// Each call moves on to the next frame, so the decoder must have been given its input and parsed
// first. Running past the last frame gives a result other than success.
avifResult avifDecoderNextImage(avifDecoder * a0)
{
    return AVIF(avifDecoderNextImage)(a0);
}

avifResult avifDecoderParse(avifDecoder * a0)
{
    return AVIF(avifDecoderParse)(a0);
}

avifResult avifDecoderSetIOMemory(avifDecoder * a0, const uint8_t * a1, size_t a2)
{
    return AVIF(avifDecoderSetIOMemory)(a0, a1, a2);
}

// Called once per frame. The output appears only when avifEncoderFinish is called after the last
// one.
avifResult avifEncoderAddImage(avifEncoder * a0, const avifImage * a1, uint64_t a2, avifAddImageFlags a3)
{
    return AVIF(avifEncoderAddImage)(a0, a1, a2, a3);
}

avifEncoder * avifEncoderCreate()
{
    return AVIF(avifEncoderCreate)();
}

void avifEncoderDestroy(avifEncoder * a0)
{
    AVIF(avifEncoderDestroy)(a0);
}

avifResult avifEncoderFinish(avifEncoder * a0, avifRWData * a1)
{
    return AVIF(avifEncoderFinish)(a0, a1);
}

avifResult avifEncoderWrite(avifEncoder * a0, const avifImage * a1, avifRWData * a2)
{
    return AVIF(avifEncoderWrite)(a0, a1, a2);
}

avifImage * avifImageCreate(uint32_t a0, uint32_t a1, uint32_t a2, avifPixelFormat a3)
{
    return AVIF(avifImageCreate)(a0, a1, a2, a3);
}

void avifImageDestroy(avifImage * a0)
{
    AVIF(avifImageDestroy)(a0);
}

avifResult avifImageRGBToYUV(avifImage * a0, const avifRGBImage * a1)
{
    return AVIF(avifImageRGBToYUV)(a0, a1);
}

// The bytes are copied into the image, so the caller's buffer may go once this returns.
void avifImageSetMetadataExif(avifImage * a0, const uint8_t * a1, size_t a2)
{
    AVIF(avifImageSetMetadataExif)(a0, a1, a2);
}

void avifImageSetProfileICC(avifImage * a0, const uint8_t * a1, size_t a2)
{
    AVIF(avifImageSetProfileICC)(a0, a1, a2);
}

avifResult avifImageYUVToRGB(const avifImage * a0, avifRGBImage * a1)
{
    return AVIF(avifImageYUVToRGB)(a0, a1);
}

void avifRGBImageSetDefaults(avifRGBImage * a0, const avifImage * a1)
{
    AVIF(avifRGBImageSetDefaults)(a0, a1);
}

// Empties a buffer the library filled, such as the encoder's output, using the library's own
// allocator.
void avifRWDataFree(avifRWData * a0)
{
    AVIF(avifRWDataFree)(a0);
}

const char * avifResultToString(avifResult a0)
{
    return AVIF(avifResultToString)(a0);
}

// The library does its input and output through the callbacks, handing each one a2 as its first
// argument, so what a2 points to must live until TIFFClose. The result is null when opening fails.
TIFF* TIFFClientOpenExt(const char* a0, const char* a1, thandle_t a2, TIFFReadWriteProc a3, TIFFReadWriteProc a4,
                        TIFFSeekProc a5, TIFFCloseProc a6, TIFFSizeProc a7, TIFFMapFileProc a8, TIFFUnmapFileProc a9,
                        TIFFOpenOptions* a10)
{
    return TIFFLIB(TIFFClientOpenExt)(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

// Also runs the close callback given at opening, so whatever that callback releases must not be
// released again.
void TIFFClose(TIFF* a0)
{
    TIFFLIB(TIFFClose)(a0);
}

// The two with a variable argument list go to the library's va_list forms.
#define TESSARY_TIFF_FIELD_GETTER(name, listForm)            \
    int name(TIFF* a0, uint32_t a1, ...)                     \
    {                                                        \
        va_list rest;                                        \
        va_start(rest, a1);                                  \
        const int found = TIFFLIB(listForm)(a0, a1, rest);   \
        va_end(rest);                                        \
        return found;                                        \
    }
// C++ cannot pass a "..." list on to another function, so the arguments are gathered into a
// va_list. For TIFFGetField(tiff, tag, &width), rest holds the one pointer &width and
// TIFFVGetField writes through it. The result is kept in found because va_end must run before
// returning. The compiler cannot check these pointers, so their number and types must fit the tag.
TESSARY_TIFF_FIELD_GETTER(TIFFGetField, TIFFVGetField)
TESSARY_TIFF_FIELD_GETTER(TIFFGetFieldDefaulted, TIFFVGetFieldDefaulted)

int TIFFIsTiled(TIFF* a0)
{
    return TIFFLIB(TIFFIsTiled)(a0);
}

// Counts by following the chain of directories through the file, so the cost grows with their
// number.
tdir_t TIFFNumberOfDirectories(TIFF* a0)
{
    return TIFFLIB(TIFFNumberOfDirectories)(a0);
}

// Holds per-file settings for TIFFClientOpenExt. Set the handlers and the memory limit on it
// before opening; it can be freed with TIFFOpenOptionsFree once the open call returns.
TIFFOpenOptions* TIFFOpenOptionsAlloc(void)
{
    return TIFFLIB(TIFFOpenOptionsAlloc)();
}

void TIFFOpenOptionsFree(TIFFOpenOptions* a0)
{
    TIFFLIB(TIFFOpenOptionsFree)(a0);
}

// The handler serves only files opened with these options, and receives a2 as its user data.
// Returning nonzero from it keeps the message from the process-wide handler.
void TIFFOpenOptionsSetErrorHandlerExtR(TIFFOpenOptions* a0, TIFFErrorHandlerExtR a1, void* a2)
{
    TIFFLIB(TIFFOpenOptionsSetErrorHandlerExtR)(a0, a1, a2);
}

void TIFFOpenOptionsSetMaxSingleMemAlloc(TIFFOpenOptions* a0, tmsize_t a1)
{
    TIFFLIB(TIFFOpenOptionsSetMaxSingleMemAlloc)(a0, a1);
}

void TIFFOpenOptionsSetWarningHandlerExtR(TIFFOpenOptions* a0, TIFFErrorHandlerExtR a1, void* a2)
{
    TIFFLIB(TIFFOpenOptionsSetWarningHandlerExtR)(a0, a1, a2);
}

// The array length in the declaration is not enforced, since the parameter is really a pointer: a3
// must have room for 1024 characters, where the reason for a failure is written. After success,
// finish with TIFFRGBAImageEnd.
int TIFFRGBAImageBegin(TIFFRGBAImage* a0, TIFF* a1, int a2, char a3[1024])
{
    return TIFFLIB(TIFFRGBAImageBegin)(a0, a1, a2, a3);
}

void TIFFRGBAImageEnd(TIFFRGBAImage* a0)
{
    TIFFLIB(TIFFRGBAImageEnd)(a0);
}

// Writes one 32-bit value per pixel, so a1 needs a2 times a3 of them: 100 by 50 pixels takes 5,000
// values, or 20,000 bytes.
int TIFFRGBAImageGet(TIFFRGBAImage* a0, uint32_t* a1, uint32_t a2, uint32_t a3)
{
    return TIFFLIB(TIFFRGBAImageGet)(a0, a1, a2, a3);
}

int TIFFRGBAImageOK(TIFF* a0, char a1[1024])
{
    return TIFFLIB(TIFFRGBAImageOK)(a0, a1);
}

// The buffer must hold TIFFScanlineSize bytes. a3 picks the sample plane and matters only when the
// planes are stored separately.
int TIFFReadScanline(TIFF* a0, void* a1, uint32_t a2, uint16_t a3)
{
    return TIFFLIB(TIFFReadScanline)(a0, a1, a2, a3);
}

tmsize_t TIFFScanlineSize(TIFF* a0)
{
    return TIFFLIB(TIFFScanlineSize)(a0);
}

// a0 is kept as the file's UserData, where the read callback a1 finds it. On failure the result is
// null and a2 receives the error code.
GifFileType* DGifOpen(void* a0, InputFunc a1, int* a2)
{
    return GIFLIB(DGifOpen)(a0, a1, a2);
}

int DGifCloseFile(GifFileType* a0, int* a1)
{
    return GIFLIB(DGifCloseFile)(a0, a1);
}

// Drives the reading loop: the record type decides whether DGifGetImageDesc or DGifGetExtension
// must come next.
int DGifGetRecordType(GifFileType* a0, GifRecordType* a1)
{
    return GIFLIB(DGifGetRecordType)(a0, a1);
}

int DGifGetImageDesc(GifFileType* a0)
{
    return GIFLIB(DGifGetImageDesc)(a0);
}

// Reads a2 pixels and continues where the last call stopped, so a1 must have room for that many.
int DGifGetLine(GifFileType* a0, GifPixelType* a1, int a2)
{
    return GIFLIB(DGifGetLine)(a0, a1, a2);
}

int DGifGetExtension(GifFileType* a0, int* a1, GifByteType** a2)
{
    return GIFLIB(DGifGetExtension)(a0, a1, a2);
}

// Call after DGifGetExtension until the pointer comes back null, which marks the end of the
// extension. The first byte of each block is its length.
int DGifGetExtensionNext(GifFileType* a0, GifByteType** a1)
{
    return GIFLIB(DGifGetExtensionNext)(a0, a1);
}

VP8StatusCode WebPDecode(const uint8_t* a0, size_t a1, WebPDecoderConfig* a2)
{
    return WEBP(WebPDecode)(a0, a1, a2);
}

// Releases memory the library allocated for the caller, such as the output of WebPEncodeRGBA.
void WebPFree(void* a0)
{
    WEBP(WebPFree)(a0);
}

void WebPFreeDecBuffer(WebPDecBuffer* a0)
{
    WEBP(WebPFreeDecBuffer)(a0);
}

// The public WebPInitDecoderConfig is an inline function in the header that calls this one with
// the header's ABI version, so this is the symbol to forward. It returns 0 when the versions do
// not fit.
int WebPInitDecoderConfigInternal(WebPDecoderConfig* a0, int a1)
{
    return WEBP(WebPInitDecoderConfigInternal)(a0, a1);
}

// Returns the size of the encoded data, or 0 on failure. a3 is the bytes per row, not the width.
size_t WebPEncodeRGBA(const uint8_t* a0, int a1, int a2, int a3, float a4, uint8_t** a5)
{
    return WEBP(WebPEncodeRGBA)(a0, a1, a2, a3, a4, a5);
}

// Stands behind the header's inline WebPDemux functions. The demuxer reads from the caller's data
// without copying, so the data must outlive it.
WebPDemuxer* WebPDemuxInternal(const WebPData* a0, int a1, WebPDemuxState* a2, int a3)
{
    return WEBPDEMUX(WebPDemuxInternal)(a0, a1, a2, a3);
}

void WebPDemuxDelete(WebPDemuxer* a0)
{
    WEBPDEMUX(WebPDemuxDelete)(a0);
}

uint32_t WebPDemuxGetI(const WebPDemuxer* a0, WebPFormatFeature a1)
{
    return WEBPDEMUX(WebPDemuxGetI)(a0, a1);
}

// Frames count from 1, and 0 asks for the last one. An iterator filled here is given back with
// WebPDemuxReleaseIterator before the demuxer is deleted.
int WebPDemuxGetFrame(const WebPDemuxer* a0, int a1, WebPIterator* a2)
{
    return WEBPDEMUX(WebPDemuxGetFrame)(a0, a1, a2);
}

void WebPDemuxReleaseIterator(WebPIterator* a0)
{
    WEBPDEMUX(WebPDemuxReleaseIterator)(a0);
}

int WebPDemuxGetChunk(const WebPDemuxer* a0, const char a1[4], int a2, WebPChunkIterator* a3)
{
    return WEBPDEMUX(WebPDemuxGetChunk)(a0, a1, a2, a3);
}

void WebPDemuxReleaseChunkIterator(WebPChunkIterator* a0)
{
    WEBPDEMUX(WebPDemuxReleaseChunkIterator)(a0);
}

// The header's inline WebPMuxNew calls this with its ABI version. The result is null on a version
// mismatch or when memory runs out.
WebPMux* WebPNewInternal(int a0)
{
    return WEBPMUX(WebPNewInternal)(a0);
}

void WebPMuxDelete(WebPMux* a0)
{
    WEBPMUX(WebPMuxDelete)(a0);
}

// a2 says whether to copy the data. With 0 the mux only refers to the caller's bytes, which must
// then live until the mux is deleted.
WebPMuxError WebPMuxSetImage(WebPMux* a0, const WebPData* a1, int a2)
{
    return WEBPMUX(WebPMuxSetImage)(a0, a1, a2);
}

WebPMuxError WebPMuxSetChunk(WebPMux* a0, const char a1[4], const WebPData* a2, int a3)
{
    return WEBPMUX(WebPMuxSetChunk)(a0, a1, a2, a3);
}

// The assembled bytes belong to the caller, whose WebPDataClear releases them through WebPFree.
WebPMuxError WebPMuxAssemble(WebPMux* a0, WebPData* a1)
{
    return WEBPMUX(WebPMuxAssemble)(a0, a1);
}

} // extern "C"
