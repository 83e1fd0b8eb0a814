/*
 * Turns raw 8-bit RGB or RGBA pixels, or a finished JPEG, into a complete JPEG XL file through
 * libjxl, and reads the size and alpha of an existing one. Both encoding paths set up an encoder
 * of their own, queue one frame, close the input and let drainOutput collect the bytes into a
 * malloc'd buffer that the caller takes over. The inner steps report failure as a string literal,
 * with null meaning success, and the extern "C" entry points turn that into 0 or 1 and copy the
 * text out. No state is shared between calls.
 */
#include "bridges/jxl_bridge.h"

#include <jxl/decode_cxx.h>
#include <jxl/encode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Lets unique_ptr own malloc'd memory. The buffers here have to come from malloc because
// drainOutput grows one with realloc and hands another to a caller who releases it with std::free.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
using Bytes = std::unique_ptr<uint8_t, FreeDeleter>;

// The encoder and its pool for one call; the pool goes first when they are torn down.
struct EncoderSession {
    JxlEncoderPtr encoder;
    JxlThreadParallelRunnerPtr runner;
};

// Cuts the text to fit and always terminates it when there is room for at least one byte. With
// errorSize 5, "out of memory" is kept as its first 4 bytes plus the terminator.
void copyJxlErrorText(const char* text, char* error, uint64_t errorSize)
{
    if (!error || errorSize == 0)
        return;
    const size_t length = std::strlen(text);
    const size_t kept = errorSize - 1 < length ? size_t(errorSize - 1) : length;
    std::memcpy(error, text, kept);
    error[kept] = '\0';
}

// Returns false on overflow and leaves `product` as it was. The test divides instead of
// multiplying, since an unsigned product would wrap unnoticed; b is compared with 0 first to keep
// the division valid.
bool multiply(uint64_t a, uint64_t b, uint64_t& product)
{
    if (b != 0 && a > std::numeric_limits<uint64_t>::max() / b)
        return false;
    product = a * b;
    return true;
}

// Matters where size_t is narrower than 64 bits: the bridge takes lengths as uint64_t, and a cast
// without this test would cut them short.
bool fitsSize(uint64_t value)
{
    return value <= std::numeric_limits<size_t>::max();
}

// Callers pass 2 or more; a negative count would become a huge size_t. The session keeps the pool
// because the encoder holds only a plain pointer to it and uses it until the output is drained.
bool attachPool(EncoderSession& session, int32_t threads)
{
    session.runner = JxlThreadParallelRunnerMake(nullptr, size_t(threads));
    return session.runner != nullptr;
}

// Collects the encoder's output, growing the buffer by doubling. Returns null on success, or
// the failure text (`encodeFailure` for an error inside libjxl).
const char* drainOutput(JxlEncoder* encoder, uint64_t firstSize, const char* encodeFailure,
                        uint8_t** output, uint64_t* outputLength)
{
    // Both callers add 4096 to their estimate, so the first allocation is never of zero bytes.
    if (!fitsSize(firstSize))
        return "out of memory";
    size_t capacity = size_t(firstSize);
    Bytes buffer(static_cast<uint8_t*>(std::malloc(capacity)));
    if (!buffer)
        return "out of memory";
    uint8_t* next = buffer.get();
    size_t available = capacity;
    JxlEncoderStatus status;
    while ((status = JxlEncoderProcessOutput(encoder, &next, &available)) == JXL_ENC_NEED_MORE_OUTPUT) {
        // Taken from `next` and not from `capacity`, because libjxl may ask for more room before
        // the buffer is completely full. With 4000 of 4096 bytes used, the next round starts at
        // offset 4000 with 8192 - 4000 = 4192 available.
        const size_t written = size_t(next - buffer.get());
        if (capacity > std::numeric_limits<size_t>::max() / 2)
            return "out of memory";
        auto* grown = static_cast<uint8_t*>(std::realloc(buffer.get(), capacity * 2));
        if (!grown)
            return "out of memory";
        // realloc has already disposed of the old block, so ownership is dropped before the new
        // pointer is stored; reset alone would free the old block a second time. When realloc
        // fails, `buffer` still owns the old block and frees it on return.
        buffer.release();
        buffer.reset(grown);
        capacity *= 2;
        next = grown + written;
        available = capacity - written;
    }
    if (status != JXL_ENC_SUCCESS)
        return encodeFailure;
    const size_t written = size_t(next - buffer.get());
    // Also keeps the malloc below from being asked for 0 bytes, where a null result would not mean
    // that memory ran out.
    if (written == 0)
        return "libjxl produced no bytes";
    // The caller gets a block of exactly the file's size, not the working buffer with its unused
    // tail. `output` and `outputLength` are set only once nothing can fail any more.
    auto* exact = static_cast<uint8_t*>(std::malloc(written));
    if (!exact)
        return "out of memory";
    std::memcpy(exact, buffer.get(), written);
    *output = exact;
    *outputLength = written;
    return nullptr;
}

// Returns the refusal text or null, and gives back the pixel step that the later steps use. For
// 100 RGB pixels with a step of 4, bytesPerRow must be at least 400, although only 300 bytes of
// the row are samples. Passing here also means that width × components cannot overflow, which
// addPixels relies on.
const char* validate(const JxlEncodeRequest* request, uint64_t& stride)
{
    if (!request || !request->pixels || request->width == 0 || request->height == 0)
        return "no image was given to encode";
    if (request->components != 3 && request->components != 4)
        return "libjxl takes 3 components (RGB) or 4 (RGBA) here";
    stride = request->sourceBytesPerPixel ? request->sourceBytesPerPixel : request->components;
    if (stride < request->components)
        return "sourceBytesPerPixel is smaller than one pixel";
    // A row whose byte count overflows can never fit in bytesPerRow either.
    uint64_t rowBytes = 0;
    if (!multiply(request->width, stride, rowBytes) || request->bytesPerRow < rowBytes)
        return "bytesPerRow is smaller than one row of pixels";
    return nullptr;
}

const char* describeImage(JxlEncoder* encoder, const JxlEncodeRequest& request)
{
    // libjxl counts pixels in 32 bits; a larger size must not be truncated into a valid one.
    if (request.width > std::numeric_limits<uint32_t>::max()
        || request.height > std::numeric_limits<uint32_t>::max())
        return "libjxl rejected the image description";
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(request.width);
    info.ysize = uint32_t(request.height);
    info.bits_per_sample = 8;
    info.exponent_bits_per_sample = 0;
    info.num_color_channels = 3;
    // Lossless coding needs the samples kept in their original colour space. This has to be the
    // same test as in configureFrame, which switches the frame to lossless.
    info.uses_original_profile = request.distance <= 0 ? JXL_TRUE : JXL_FALSE;
    // Alpha is not one of the 3 colour channels; libjxl carries it as an extra channel, here the
    // only one and so at index 0.
    if (request.components == 4) {
        info.num_extra_channels = 1;
        info.alpha_bits = 8;
        info.alpha_exponent_bits = 0;
        info.alpha_premultiplied = request.alphaPremultiplied ? JXL_TRUE : JXL_FALSE;
    }
    if (JxlEncoderSetBasicInfo(encoder, &info) != JXL_ENC_SUCCESS)
        return "libjxl rejected the image description";
    if (request.components == 4) {
        // libjxl 0.11 drops the basic information's premultiplied flag when it makes the alpha
        // channel, which would have premultiplied samples read back as straight alpha (dark
        // fringes); the channel is described again with the flag.
        JxlExtraChannelInfo alpha;
        JxlEncoderInitExtraChannelInfo(JXL_CHANNEL_ALPHA, &alpha);
        alpha.bits_per_sample = 8;
        alpha.exponent_bits_per_sample = 0;
        alpha.alpha_premultiplied = info.alpha_premultiplied;
        if (JxlEncoderSetExtraChannelInfo(encoder, 0, &alpha) != JXL_ENC_SUCCESS)
            return "libjxl rejected the image description";
    }
    return nullptr;
}

// Only states which colours the samples are in; the bridge converts nothing. It runs after
// describeImage because libjxl wants the basic information first. A profile that libjxl rejects
// fails the encode, since falling back to sRGB would show the picture in wrong colours; a null or
// empty profile does mean sRGB.
const char* describeColour(JxlEncoder* encoder, const JxlEncodeRequest& request)
{
    if (request.icc && request.iccLength != 0) {
        if (!fitsSize(request.iccLength)
            || JxlEncoderSetICCProfile(encoder, request.icc, size_t(request.iccLength)) != JXL_ENC_SUCCESS)
            return "libjxl rejected the colour profile";
        return nullptr;
    }
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    if (JxlEncoderSetColorEncoding(encoder, &srgb) != JXL_ENC_SUCCESS)
        return "libjxl rejected sRGB";
    return nullptr;
}

// Without EXIF data the encoder is left as it is and no container is asked for. Boxes have to be
// enabled before one can be added.
const char* addExifBox(JxlEncoder* encoder, const JxlEncodeRequest& request)
{
    if (!request.exif || request.exifLength == 0)
        return nullptr;
    if (JxlEncoderUseContainer(encoder, JXL_TRUE) != JXL_ENC_SUCCESS
        || JxlEncoderUseBoxes(encoder) != JXL_ENC_SUCCESS)
        return "libjxl refused to write a container";
    // The box starts with the offset of the TIFF header inside it, which is right after.
    if (request.exifLength > std::numeric_limits<size_t>::max() - 4)
        return "out of memory";
    const size_t boxLength = size_t(request.exifLength) + 4;
    Bytes box(static_cast<uint8_t*>(std::malloc(boxLength)));
    if (!box)
        return "out of memory";
    // Four zero bytes are the offset 0, so request.exif has to begin with the TIFF header itself.
    // 100 bytes of EXIF make a box of 104.
    std::memset(box.get(), 0, 4);
    std::memcpy(box.get() + 4, request.exif, size_t(request.exifLength));
    if (JxlEncoderAddBox(encoder, "Exif", box.get(), boxLength, JXL_FALSE) != JXL_ENC_SUCCESS)
        return "libjxl rejected the EXIF box";
    JxlEncoderCloseBoxes(encoder);
    return nullptr;
}

// Sets `frame` for addPixels to use. The encoder owns the settings object, so nothing here frees
// it.
const char* configureFrame(JxlEncoder* encoder, const JxlEncodeRequest& request,
                           JxlEncoderFrameSettings*& frame)
{
    frame = JxlEncoderFrameSettingsCreate(encoder, nullptr);
    if (!frame)
        return "could not create JXL frame settings";
    // An effort below 1 leaves libjxl's default in place.
    if (request.effort >= 1
        && JxlEncoderFrameSettingsSetOption(frame, JXL_ENC_FRAME_SETTING_EFFORT, request.effort) != JXL_ENC_SUCCESS)
        return "libjxl rejected the effort setting";
    // A distance of -1 or 0 gives a lossless frame at distance 0, and 1.5 a lossy one at 1.5. NaN
    // compares false here and is refused below.
    const bool lossless = request.distance <= 0;
    if (lossless && JxlEncoderSetFrameLossless(frame, JXL_TRUE) != JXL_ENC_SUCCESS)
        return "libjxl rejected lossless mode";
    // libjxl lets a NaN distance through its range check; a negative one means lossless here
    // but is out of libjxl's range, so lossless frames take distance 0.
    if (std::isnan(request.distance)
        || JxlEncoderSetFrameDistance(frame, lossless ? 0.0f : request.distance) != JXL_ENC_SUCCESS)
        return "libjxl rejected the quality setting";
    return nullptr;
}

// Hands the pixels to libjxl, packing them first unless the caller's layout already is.
const char* addPixels(JxlEncoderFrameSettings* frame, const JxlEncodeRequest& request, uint64_t stride)
{
    const uint64_t components = request.components;
    const uint64_t packedRow = request.width * components;
    uint64_t total = 0;
    if (!multiply(packedRow, request.height, total) || !fitsSize(total))
        return "out of memory";
    // The last field, an alignment of 0, says that rows follow each other without padding, which
    // is why padded rows are packed first.
    const JxlPixelFormat format {uint32_t(components), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const uint8_t* pixels = request.pixels;
    Bytes packed;
    // For 100 × 50 RGB pixels with a step of 4, packedRow is 300 and the copy takes 15,000 bytes,
    // leaving out the fourth byte of each pixel. When step and row length already match, `packed`
    // stays null and the caller's memory is passed directly.
    if (stride != components || request.bytesPerRow != packedRow) {
        packed.reset(static_cast<uint8_t*>(std::malloc(size_t(total))));
        if (!packed)
            return "out of memory";
        for (uint64_t y = 0; y < request.height; ++y) {
            const uint8_t* source = request.pixels + y * request.bytesPerRow;
            uint8_t* target = packed.get() + y * packedRow;
            // Only the row ends are padded, so the samples of a row can be copied in one go.
            if (stride == components) {
                std::memcpy(target, source, size_t(packedRow));
                continue;
            }
            for (uint64_t x = 0; x < request.width; ++x, source += stride, target += components)
                std::memcpy(target, source, size_t(components));
        }
        pixels = packed.get();
    }
    if (JxlEncoderAddImageFrame(frame, &format, pixels, size_t(total)) != JXL_ENC_SUCCESS)
        return "libjxl could not read the pixels";
    return nullptr;
}

// Runs the set-up steps in the order libjxl needs, each only if those before it succeeded; `frame`
// is null until configureFrame has run. The session ends with this function, after the output has
// been drained.
const char* encode(const JxlEncodeRequest& request, uint64_t stride, uint8_t** output,
                   uint64_t* outputLength)
{
    EncoderSession session;
    session.encoder = JxlEncoderMake(nullptr);
    JxlEncoder* encoder = session.encoder.get();
    if (!encoder)
        return "could not create a JXL encoder";
    // Below 2 threads no runner is set and libjxl works on the calling thread. Unlike in repack, a
    // pool that cannot be had fails the encode.
    if (request.threads >= 2) {
        if (!attachPool(session, request.threads))
            return "could not create the JXL thread pool";
        if (JxlEncoderSetParallelRunner(encoder, JxlThreadParallelRunner, session.runner.get()) != JXL_ENC_SUCCESS)
            return "libjxl refused the thread pool";
    }
    JxlEncoderFrameSettings* frame = nullptr;
    const char* failure = describeImage(encoder, request);
    if (!failure)
        failure = describeColour(encoder, request);
    if (!failure)
        failure = addExifBox(encoder, request);
    if (!failure)
        failure = configureFrame(encoder, request, frame);
    if (!failure)
        failure = addPixels(frame, request, stride);
    if (failure)
        return failure;
    // Has to come after the last frame and before draining: libjxl finishes the file only once it
    // knows that no more input follows.
    JxlEncoderCloseInput(encoder);
    // Cannot overflow, since addPixels has already checked the same product. The first buffer is a
    // guess that drainOutput may double: 1000 × 1000 RGBA pixels start with 4,000,000 / 4 + 4096 =
    // 1,004,096 bytes.
    const uint64_t pixelBytes = request.width * request.components * request.height;
    return drainOutput(encoder, pixelBytes / 4 + 4096, "libjxl failed to encode", output, outputLength);
}

// Recodes the JPEG's own coefficients without decoding to pixels, so there is no further loss. No
// image or colour description is set here, because libjxl takes both from the JPEG.
const char* repack(const uint8_t* jpeg, uint64_t jpegLength, int32_t effort, int32_t threads,
                   uint8_t** output, uint64_t* outputLength)
{
    EncoderSession session;
    session.encoder = JxlEncoderMake(nullptr);
    JxlEncoder* encoder = session.encoder.get();
    if (!encoder)
        return "libjxl would not start";
    // A pool only speeds the repack up, so going on without one is fine.
    if (threads >= 2 && attachPool(session, threads)
        && JxlEncoderSetParallelRunner(encoder, JxlThreadParallelRunner, session.runner.get()) != JXL_ENC_SUCCESS)
        session.runner.reset();
    // The stored metadata is what allows the original JPEG to be rebuilt byte for byte, and it
    // travels in a box, hence the container.
    if (JxlEncoderUseContainer(encoder, JXL_TRUE) != JXL_ENC_SUCCESS
        || JxlEncoderStoreJPEGMetadata(encoder, JXL_TRUE) != JXL_ENC_SUCCESS)
        return "this build of libjxl cannot repack JPEGs";
    JxlEncoderFrameSettings* frame = JxlEncoderFrameSettingsCreate(encoder, nullptr);
    if (!frame)
        return "libjxl would not take settings";
    // The result is not checked: a refused effort does not stop the repack, whereas configureFrame
    // treats it as a failure.
    if (effort >= 1)
        JxlEncoderFrameSettingsSetOption(frame, JXL_ENC_FRAME_SETTING_EFFORT, effort);
    if (!fitsSize(jpegLength) || JxlEncoderAddJPEGFrame(frame, jpeg, size_t(jpegLength)) != JXL_ENC_SUCCESS)
        return "libjxl refused this JPEG — arithmetic coding and some progressive scans cannot be repacked";
    JxlEncoderCloseInput(encoder);
    if (jpegLength > std::numeric_limits<uint64_t>::max() - 4096)
        return "out of memory";
    return drainOutput(encoder, jpegLength + 4096, "libjxl failed to repack the JPEG", output, outputLength);
}

}

// With a null `output` or `output_length` it returns 0 without an error text. Otherwise both are
// cleared first, so they stay null and 0 on failure, and `error` is written only then.
extern "C" int jxl_bridge_encode(const JxlEncodeRequest* request, uint8_t** output,
                                 uint64_t* output_length, char* error, uint64_t error_size)
{
    if (!output || !output_length)
        return 0;
    *output = nullptr;
    *output_length = 0;
    uint64_t stride = 0;
    const char* failure = validate(request, stride);
    if (!failure)
        failure = encode(*request, stride, output, output_length);
    if (failure) {
        copyJxlErrorText(failure, error, error_size);
        return 0;
    }
    return 1;
}

// Follows the same contract as jxl_bridge_encode for the outputs and the error text.
extern "C" int jxl_bridge_repack_jpeg(const uint8_t* jpeg, uint64_t jpeg_length, int32_t effort,
                                      int32_t threads, uint8_t** output, uint64_t* output_length,
                                      char* error, uint64_t error_size)
{
    if (!output || !output_length)
        return 0;
    *output = nullptr;
    *output_length = 0;
    const char* failure = (!jpeg || jpeg_length == 0)
        ? "no JPEG was given to repack"
        : repack(jpeg, jpeg_length, effort, threads, output, output_length);
    if (failure) {
        copyJxlErrorText(failure, error, error_size);
        return 0;
    }
    return 1;
}

// Matches the malloc in drainOutput; null is ignored.
extern "C" void jxl_bridge_free(uint8_t* buffer)
{
    std::free(buffer);
}

// Quality 100 maps to distance 0, which jxl_bridge_encode takes as lossless; 90 maps to 1.0.
extern "C" float jxl_bridge_distance_from_quality(int quality)
{
    return JxlEncoderDistanceFromQuality(float(quality));
}

// Decodes no pixels: it subscribes only to the basic information and stops at that event. Data
// that ends before it, or is not JPEG XL, returns 0. Each of the three results may be null if not
// wanted, and none is written on failure.
extern "C" int jxl_bridge_probe(const uint8_t* data, uint64_t length, uint64_t* width,
                                uint64_t* height, uint8_t* has_alpha)
{
    if (!data || length == 0 || !fitsSize(length))
        return 0;
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    if (!decoder)
        return 0;
    JxlBasicInfo info;
    if (JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(decoder.get(), data, size_t(length)) != JXL_DEC_SUCCESS)
        return 0;
    JxlDecoderCloseInput(decoder.get());
    if (JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO
        || JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        return 0;
    if (width)
        *width = info.xsize;
    if (height)
        *height = info.ysize;
    if (has_alpha)
        *has_alpha = info.alpha_bits != 0 ? 1 : 0;
    return 1;
}
