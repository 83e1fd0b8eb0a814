// The functions of libavif.so.15 that the program calls, each forwarding to the library's own once it is
// loaded. The library's header declares them, so a signature that differs from it does not compile.
#include "Platform/Libraries/AvifLibrary.h"

#include "Platform/Libraries/OnDemandLibrary.h"

#include <avif/avif.h>

namespace {

// The instance is built when this is first called, and building it stores only the name. Every
// forwarder below and missing() share it, so they all use one handle.
OnDemandLibrary& avif()
{
    static OnDemandLibrary loaded("libavif.so.15");
    return loaded;
}

} // namespace

// Triggers the load on its first call. A failed load is kept rather than tried again, so the
// answer stays the same for the life of the process.
std::optional<QString> AvifLibrary::missing()
{
    return avif().missing();
}

// The library's function of that name, looked up once.
#define AVIF(name) []() { \
    static const auto address = avif().function<decltype(&::name)>(#name); \
    return address; \
}()

extern "C" {

// The address sits in a static inside this forwarder's own lambda, so each forwarder looks its
// function up once and later calls go straight to it. If the library cannot be loaded, the lookup
// ends the program.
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

avifResult avifDecoderNextImage(avifDecoder * a0)
{
    return AVIF(avifDecoderNextImage)(a0);
}

avifResult avifDecoderParse(avifDecoder * a0)
{
    return AVIF(avifDecoderParse)(a0);
}

// The library reads from the caller's bytes without copying them, so they must outlive the
// decoder's use of them. Call this before avifDecoderParse.
avifResult avifDecoderSetIOMemory(avifDecoder * a0, const uint8_t * a1, size_t a2)
{
    return AVIF(avifDecoderSetIOMemory)(a0, a1, a2);
}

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

// For a single picture this does the work of avifEncoderAddImage followed by avifEncoderFinish.
// The output is released with avifRWDataFree.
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

// Fills in size and format from the image but allocates no pixels: the caller sets the pixel
// pointer and row size before converting.
void avifRGBImageSetDefaults(avifRGBImage * a0, const avifImage * a1)
{
    AVIF(avifRGBImageSetDefaults)(a0, a1);
}

void avifRWDataFree(avifRWData * a0)
{
    AVIF(avifRWDataFree)(a0);
}

const char * avifResultToString(avifResult a0)
{
    return AVIF(avifResultToString)(a0);
}

} // extern "C"
