// A first check of the codec stack that install-deps builds: if jpegli or libjxl 0.11 is
// missing or broken, these fail before anything subtler does.
#include "lib/jpegli/encode.h"

#include <jxl/decode_cxx.h>
#include <jxl/encode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>
#include <jxl/version.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace {

// Neither side is a multiple of 8 (67 = 8 × 8 + 3, 41 = 5 × 8 + 1), so the JPEG has partly filled
// blocks at its right and bottom edges.
constexpr int kWidth = 67;
constexpr int kHeight = 41;

std::vector<uint8_t> gradient()
{
    std::vector<uint8_t> rgb(kWidth * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &rgb[(y * kWidth + x) * 3];
            // Dividing by the last index makes the ramp reach exactly 255 in the last column;
            // green does the same down the rows.
            p[0] = uint8_t(x * 255 / (kWidth - 1));
            p[1] = uint8_t(y * 255 / (kHeight - 1));
            // The largest value is (66 + 40) × 2 = 212, so blue does not wrap.
            p[2] = uint8_t((x + y) * 2);
        }
    return rgb;
}

// The manager must stay the first member: the handler gets a pointer to it and casts that to the
// whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces the library's default handler, which ends the process. An error_exit handler must not
// return, so it jumps back to the setjmp of the function that made the call.
void onJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Returns the whole file, or an empty vector when jpegli reports an error.
std::vector<uint8_t> encodeWithJpegli(const std::vector<uint8_t>& rgb)
{
    jpeg_compress_struct cinfo {};
    JpegError error {};
    cinfo.err = jpegli_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // Set before the first call that can fail. setjmp returns 0 here at first, and 1 when the
    // handler jumps back.
    if (setjmp(error.jump)) {
        jpegli_destroy_compress(&cinfo);
        free(buffer);
        return {};
    }
    jpegli_create_compress(&cinfo);
    jpegli_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. The distance and
    // progressive level follow, or the defaults would overwrite them.
    jpegli_set_defaults(&cinfo);
    jpegli_set_distance(&cinfo, 1.0f, TRUE);
    jpegli_set_progressive_level(&cinfo, 2);
    jpegli_start_compress(&cinfo, TRUE);
    // jpegli_write_scanlines advances next_scanline, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&rgb[cinfo.next_scanline * kWidth * 3]);
        jpegli_write_scanlines(&cinfo, &row, 1);
    }
    jpegli_finish_compress(&cinfo);
    jpegli_destroy_compress(&cinfo);
    // The memory destination's buffer does not belong to cinfo, so it outlives the destroy and has
    // to be freed here.
    std::vector<uint8_t> out(buffer, buffer + length);
    free(buffer);
    return out;
}

// Decodes with the system's libjpeg-turbo (jpeg_*, not jpegli_*).
bool decodeWithLibjpeg(const std::vector<uint8_t>& jpeg, int& width, int& height)
{
    jpeg_decompress_struct dinfo {};
    JpegError error {};
    dinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&dinfo);
        return false;
    }
    jpeg_create_decompress(&dinfo);
    jpeg_mem_src(&dinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&dinfo, TRUE);
    jpeg_start_decompress(&dinfo);
    // The output size is known only once decompression has started. One row is reused throughout,
    // as the test needs the rows to decode but does not look at their samples.
    std::vector<uint8_t> row(dinfo.output_width * dinfo.output_components);
    while (dinfo.output_scanline < dinfo.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&dinfo, &p, 1);
    }
    width = int(dinfo.output_width);
    height = int(dinfo.output_height);
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);
    return true;
}

}

TEST(CodecStackSmoke, JpegliEncodesWhatLibjpegTurboDecodes)
{
    const std::vector<uint8_t> jpeg = encodeWithJpegli(gradient());
    // Also stops the test on a failed encode, whose empty vector has no bytes to index below.
    ASSERT_GT(jpeg.size(), 100u);
    // FF D8 is the start-of-image marker that opens a JPEG file.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    int width = 0, height = 0;
    ASSERT_TRUE(decodeWithLibjpeg(jpeg, width, height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
}

TEST(CodecStackSmoke, LibjxlRoundTripsAPicture)
{
    // These macros come from the headers, so they check the version compiled against.
    EXPECT_EQ(JPEGXL_MAJOR_VERSION, 0);
    EXPECT_EQ(JPEGXL_MINOR_VERSION, 11);

    const std::vector<uint8_t> rgb = gradient();
    // Created before the encoder that uses it, so it is destroyed after it.
    auto runner = JxlThreadParallelRunnerMake(nullptr, 2);
    auto encoder = JxlEncoderMake(nullptr);
    ASSERT_EQ(JxlEncoderSetParallelRunner(encoder.get(), JxlThreadParallelRunner, runner.get()), JXL_ENC_SUCCESS);
    JxlBasicInfo info;
    // Fills in every field with a default; only those that differ for this picture are set below.
    JxlEncoderInitBasicInfo(&info);
    info.xsize = kWidth;
    info.ysize = kHeight;
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    ASSERT_EQ(JxlEncoderSetBasicInfo(encoder.get(), &info), JXL_ENC_SUCCESS);
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
    ASSERT_EQ(JxlEncoderSetColorEncoding(encoder.get(), &srgb), JXL_ENC_SUCCESS);
    JxlEncoderFrameSettings* frame = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    JxlEncoderSetFrameDistance(frame, 1.0f);
    const JxlPixelFormat format {3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    ASSERT_EQ(JxlEncoderAddImageFrame(frame, &format, rgb.data(), rgb.size()), JXL_ENC_SUCCESS);
    // Tells the encoder that no more frames follow; without it the output would not be brought to
    // an end.
    JxlEncoderCloseInput(encoder.get());

    std::vector<uint8_t> encoded(4096);
    uint8_t* next = encoded.data();
    size_t available = encoded.size();
    JxlEncoderStatus status;
    while ((status = JxlEncoderProcessOutput(encoder.get(), &next, &available)) == JXL_ENC_NEED_MORE_OUTPUT) {
        // resize may move the storage, so the position is kept as an offset and the pointer
        // rebuilt. With all 4096 bytes used, writing goes on at offset 4096 with 4096 more free.
        const size_t written = next - encoded.data();
        encoded.resize(encoded.size() * 2);
        next = encoded.data() + written;
        available = encoded.size() - written;
    }
    ASSERT_EQ(status, JXL_ENC_SUCCESS);
    encoded.resize(next - encoded.data());

    auto decoder = JxlDecoderMake(nullptr);
    ASSERT_EQ(JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE), JXL_DEC_SUCCESS);
    JxlDecoderSetInput(decoder.get(), encoded.data(), encoded.size());
    JxlDecoderCloseInput(decoder.get());
    JxlBasicInfo decodedInfo {};
    std::vector<uint8_t> pixels;
    // The decoder stops at each subscribed event and whenever it needs a buffer: first the
    // picture's size, then the request for pixel storage, then the finished image, then success.
    // Another status, such as an error or a demand for more input, fails the assertion in the last
    // branch.
    for (;;) {
        const JxlDecoderStatus event = JxlDecoderProcessInput(decoder.get());
        if (event == JXL_DEC_BASIC_INFO) {
            ASSERT_EQ(JxlDecoderGetBasicInfo(decoder.get(), &decodedInfo), JXL_DEC_SUCCESS);
        } else if (event == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            size_t size = 0;
            ASSERT_EQ(JxlDecoderImageOutBufferSize(decoder.get(), &format, &size), JXL_DEC_SUCCESS);
            pixels.resize(size);
            ASSERT_EQ(JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(), pixels.size()), JXL_DEC_SUCCESS);
        } else if (event == JXL_DEC_FULL_IMAGE) {
            continue;
        } else {
            ASSERT_EQ(event, JXL_DEC_SUCCESS);
            break;
        }
    }
    EXPECT_EQ(decodedInfo.xsize, uint32_t(kWidth));
    EXPECT_EQ(decodedInfo.ysize, uint32_t(kHeight));
    // The encoding is lossy, so only the amount is compared: 67 × 41 × 3 = 8241 samples.
    EXPECT_EQ(pixels.size(), rgb.size());
}
