#include "bridges/jpegli_bridge.h"

#include "CodecTestSupport.h"

#include "lib/jpegli/encode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 23;

struct Outcome {
    int status = -1;
    std::vector<uint8_t> bytes;
    std::string error;
};

Outcome encode(const JpegliEncodeRequest* request)
{
    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[512];
    std::memset(error, 0, sizeof error);
    Outcome outcome;
    outcome.status = jpegli_bridge_encode(request, &output, &length, error, sizeof error);
    if (output)
        outcome.bytes.assign(output, output + length);
    jpegli_bridge_free(output);
    outcome.error = error;
    return outcome;
}

JpegliEncodeRequest requestFor(const std::vector<uint8_t>& pixels, uint64_t width, uint64_t height,
                               uint64_t components)
{
    JpegliEncodeRequest request {};
    request.pixels = pixels.data();
    request.width = width;
    request.height = height;
    request.components = components;
    request.bytesPerRow = width * components;
    request.distance = 1.0f;
    request.adaptiveQuantization = 1;
    request.bitsPerSample = 8;
    return request;
}

}

TEST(JpegliBridge, NullOutputPlacesReturnAtOnceAndWriteNothing)
{
    const std::vector<uint8_t> rgb = makeTestPicture(kWidth, kHeight, 3);
    const JpegliEncodeRequest request = requestFor(rgb, kWidth, kHeight, 3);
    uint8_t marker = 0;
    for (const bool nullOutput : {true, false}) {
        uint8_t* output = &marker;
        uint64_t length = 77;
        char error[16];
        std::memset(error, '#', sizeof error);
        EXPECT_EQ(jpegli_bridge_encode(&request, nullOutput ? nullptr : &output,
                                       nullOutput ? &length : nullptr, error, sizeof error), 0);
        EXPECT_EQ(output, &marker);
        EXPECT_EQ(length, 77u);
        EXPECT_EQ(std::string(error, sizeof error), std::string(sizeof error, '#'));
    }
}

TEST(JpegliBridge, RefusesBadRequestsWithTheirTexts)
{
    const std::vector<uint8_t> pixels(kWidth * kHeight * 8, 0x80);
    struct Case {
        const char* name;
        void (*change)(JpegliEncodeRequest&);
        const char* text;
    };
    const Case cases[] = {
        {"null pixels", [](JpegliEncodeRequest& r) { r.pixels = nullptr; }, "no image was given to encode"},
        {"width 0", [](JpegliEncodeRequest& r) { r.width = 0; }, "no image was given to encode"},
        {"height 0", [](JpegliEncodeRequest& r) { r.height = 0; }, "no image was given to encode"},
        {"2 components", [](JpegliEncodeRequest& r) { r.components = 2; }, "jpegli takes 1 component (greyscale) or 3 (RGB)"},
        {"4 components", [](JpegliEncodeRequest& r) { r.components = 4; }, "jpegli takes 1 component (greyscale) or 3 (RGB)"},
        {"12 bits", [](JpegliEncodeRequest& r) { r.bitsPerSample = 12; }, "bitsPerSample must be 8 or 16"},
        {"stride below a pixel", [](JpegliEncodeRequest& r) { r.sourceBytesPerPixel = 2; }, "sourceBytesPerPixel is smaller than one pixel"},
        {"stride below a 16-bit pixel", [](JpegliEncodeRequest& r) { r.bitsPerSample = 16; r.sourceBytesPerPixel = 4; },
         "sourceBytesPerPixel is smaller than one pixel"},
        {"odd 16-bit stride", [](JpegliEncodeRequest& r) { r.bitsPerSample = 16; r.sourceBytesPerPixel = 7; r.bytesPerRow = 7 * kWidth; },
         "a 16-bit buffer needs an even sourceBytesPerPixel"},
        {"short rows", [](JpegliEncodeRequest& r) { r.bytesPerRow = 3 * kWidth - 1; }, "bytesPerRow is smaller than one row of pixels"},
        {"short rows at 4-byte pixels", [](JpegliEncodeRequest& r) { r.sourceBytesPerPixel = 4; }, "bytesPerRow is smaller than one row of pixels"},
        // width × stride wraps around to 0 in 64 bits; the row must still count as too long.
        {"row size overflows", [](JpegliEncodeRequest& r) { r.width = uint64_t(1) << 62; r.sourceBytesPerPixel = 4; },
         "bytesPerRow is smaller than one row of pixels"},
    };
    for (const Case& c : cases) {
        JpegliEncodeRequest request = requestFor(pixels, kWidth, kHeight, 3);
        c.change(request);
        uint8_t marker = 0;
        uint8_t* output = &marker;
        uint64_t length = 77;
        char error[512] = {};
        EXPECT_EQ(jpegli_bridge_encode(&request, &output, &length, error, sizeof error), 0) << c.name;
        EXPECT_STREQ(error, c.text) << c.name;
        EXPECT_EQ(output, nullptr) << c.name;
        EXPECT_EQ(length, 0u) << c.name;
    }
    EXPECT_EQ(encode(nullptr).error, "no image was given to encode");
}

TEST(JpegliBridge, ErrorTextIsCutToTheBufferAndTerminated)
{
    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[16];

    std::memset(error, '#', sizeof error);
    EXPECT_EQ(jpegli_bridge_encode(nullptr, &output, &length, error, 10), 0);
    EXPECT_EQ(std::string(error, 10), std::string("no image \0", 10));
    EXPECT_EQ(std::string(error + 10, 6), "######");

    std::memset(error, '#', sizeof error);
    EXPECT_EQ(jpegli_bridge_encode(nullptr, &output, &length, error, 1), 0);
    EXPECT_EQ(error[0], '\0');
    EXPECT_EQ(error[1], '#');

    std::memset(error, '#', sizeof error);
    EXPECT_EQ(jpegli_bridge_encode(nullptr, &output, &length, error, 0), 0);
    EXPECT_EQ(std::string(error, sizeof error), std::string(sizeof error, '#'));

    EXPECT_EQ(jpegli_bridge_encode(nullptr, &output, &length, nullptr, 10), 0);
}

// Each layout is filled with 0xEE wherever the encoder must not look, so a wrong step shows
// up as garbage in the decoded picture.
TEST(JpegliBridge, EncodesEveryPixelLayoutBackToTheSourcePicture)
{
    struct Case {
        const char* name;
        int components;
        uint64_t bits;
        uint64_t pixelStep;  // 0 = packed
        uint64_t rowPadding;
    };
    const Case cases[] = {
        {"RGB packed", 3, 8, 0, 0},
        {"RGB with an ignored fourth byte", 3, 8, 4, 0},
        {"RGB padded rows", 3, 8, 3, 5},
        {"bits 0 reads 3-byte pixels", 3, 0, 0, 0},
        {"grey packed", 1, 8, 0, 0},
        {"grey with gaps", 1, 8, 2, 3},
        {"RGB 16-bit", 3, 16, 0, 0},
        {"RGB 16-bit with an ignored sample", 3, 16, 8, 2},
        {"grey 16-bit", 1, 16, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> packed = makeTestPicture(kWidth, kHeight, c.components);
        const bool wide = c.bits == 16;
        const uint64_t pixelSize = uint64_t(c.components) * (wide ? 2 : 1);
        const uint64_t step = c.pixelStep ? c.pixelStep : pixelSize;
        const uint64_t rowStep = step * kWidth + c.rowPadding;
        const std::vector<uint8_t> source = layOutPixels(packed, kWidth, kHeight, c.components, step, rowStep, wide);

        JpegliEncodeRequest request = requestFor(source, kWidth, kHeight, c.components);
        request.sourceBytesPerPixel = c.pixelStep;
        request.bytesPerRow = rowStep;
        request.bitsPerSample = c.bits;
        request.distance = 0.5f;
        const Outcome outcome = encode(&request);
        ASSERT_EQ(outcome.status, 1) << c.name << ": " << outcome.error;

        const auto decoded = decodeJpeg(outcome.bytes);
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_EQ(decoded->width, kWidth) << c.name;
        EXPECT_EQ(decoded->height, kHeight) << c.name;
        ASSERT_EQ(decoded->components, c.components) << c.name;
        EXPECT_LT(meanDifference(decoded->pixels, packed), 3.0) << c.name;
    }
}

// 8-bit pixels with a fourth byte are read in place rather than packed first: the file must be the
// very one that packed RGB gives, whatever the fourth byte holds, at every sampling.
TEST(JpegliBridge, AFourthByteNeitherChangesNorReachesTheFile)
{
    const std::vector<uint8_t> packed = makeTestPicture(kWidth, kHeight, 3);
    std::vector<uint8_t> withAlpha(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) {
        std::memcpy(&withAlpha[4 * i], &packed[3 * i], 3);
        withAlpha[4 * i + 3] = uint8_t(i * 37);
    }
    for (const int chroma : {0, 1, 2}) {
        for (const int progressive : {0, 2}) {
            JpegliEncodeRequest request = requestFor(packed, kWidth, kHeight, 3);
            request.chromaSubsampling = chroma;
            request.progressiveLevel = progressive;
            const Outcome fromPacked = encode(&request);
            request.pixels = withAlpha.data();
            request.sourceBytesPerPixel = 4;
            request.bytesPerRow = 4 * kWidth;
            const Outcome fromFour = encode(&request);
            ASSERT_EQ(fromPacked.status, 1) << fromPacked.error;
            ASSERT_EQ(fromFour.status, 1) << fromFour.error;
            EXPECT_EQ(fromFour.bytes, fromPacked.bytes) << "chroma " << chroma << ", progressive " << progressive;
        }
    }
}

TEST(JpegliBridge, ChromaCodeSetsTheSamplingOfTheFirstComponent)
{
    const std::vector<uint8_t> rgb = makeTestPicture(kWidth, kHeight, 3);
    const std::vector<uint8_t> grey = makeTestPicture(kWidth, kHeight, 1);
    struct Case {
        int components;
        int32_t code;
        std::pair<int, int> sampling;
    };
    const Case cases[] = {
        {3, 0, {1, 1}}, {3, 1, {2, 1}}, {3, 2, {2, 2}}, {3, 3, {1, 1}}, {3, -1, {1, 1}},
        {1, 2, {1, 1}},  // greyscale has no chroma to subsample
    };
    for (const Case& c : cases) {
        JpegliEncodeRequest request = requestFor(c.components == 3 ? rgb : grey, kWidth, kHeight, c.components);
        request.chromaSubsampling = c.code;
        const Outcome outcome = encode(&request);
        ASSERT_EQ(outcome.status, 1) << outcome.error;
        EXPECT_EQ(jpegSamplingOfFirstComponent(outcome.bytes), c.sampling) << c.components << " components, code " << c.code;
        EXPECT_TRUE(decodeJpeg(outcome.bytes)) << c.code;
    }
}

TEST(JpegliBridge, ProgressiveLevelAndDistanceReachJpegli)
{
    const std::vector<uint8_t> rgb = makeTestPicture(kWidth * 4, kHeight * 4, 3);
    JpegliEncodeRequest request = requestFor(rgb, kWidth * 4, kHeight * 4, 3);

    request.progressiveLevel = 0;
    const Outcome sequential = encode(&request);
    request.progressiveLevel = 2;
    const Outcome progressive = encode(&request);
    EXPECT_EQ(jpegFrameMarker(sequential.bytes), 0xC0);
    EXPECT_EQ(jpegFrameMarker(progressive.bytes), 0xC2);

    request.distance = 0.5f;
    const Outcome fine = encode(&request);
    request.distance = 4.0f;
    const Outcome coarse = encode(&request);
    ASSERT_EQ(fine.status, 1);
    ASSERT_EQ(coarse.status, 1);
    EXPECT_GT(fine.bytes.size(), coarse.bytes.size());
}

// A progressive file codes the very coefficients of the sequential one, scan by scan (the
// sequential file's are coded as its rows come, by other code). jpegli is built here with a
// tokenizer of our own for the progressive scans; these pictures take each of its paths to its
// limits: runs of zeros past 16 before a coefficient, end-of-band runs longer than a scan can code
// in one, refinement bits piling up in a run, the largest magnitudes, and coefficients that appear
// only in a later refinement.
TEST(JpegliBridge, ProgressiveScansHoldExactlyTheSequentialFilesCoefficients)
{
    const auto ramps = [](int width, int height, int components) { return makeTestPicture(width, height, components); };
    const auto noise = [](int width, int height, int components) {
        std::vector<uint8_t> pixels(size_t(width) * height * components);
        uint32_t state = 12345;
        for (uint8_t& sample : pixels) {
            state = state * 1664525u + 1013904223u;
            sample = uint8_t(state >> 24);
        }
        return pixels;
    };
    const auto flat = [](int width, int height, int components) {
        return std::vector<uint8_t>(size_t(width) * height * components, 100);
    };
    const auto checkerboard = [](int width, int height, int components) {
        std::vector<uint8_t> pixels(size_t(width) * height * components);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < components; ++c)
                    pixels[(size_t(y) * width + x) * components + c] = (x + y) % 2 ? 255 : 0;
        return pixels;
    };
    // A lone bright pixel in every third block on a dark ground: few coefficients, far apart.
    const auto dots = [](int width, int height, int components) {
        std::vector<uint8_t> pixels(size_t(width) * height * components, 16);
        for (int y = 3; y < height; y += 8)
            for (int x = 5 + (y / 8) % 3 * 8; x < width; x += 24)
                for (int c = 0; c < components; ++c)
                    pixels[(size_t(y) * width + x) * components + c] = 240;
        return pixels;
    };
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(int, int, int)> picture;
        int width, height, components;
        float distance;
        int32_t chroma;
    };
    const Case cases[] = {
        {"ramps, 4:2:0, odd sides", ramps, 611, 409, 3, 1.0f, 2},
        {"noise at the finest distance, 4:4:4", noise, 300, 200, 3, 0.1f, 0},
        {"noise at a coarse distance, 4:2:2", noise, 301, 199, 3, 8.0f, 1},
        // 35,000 blocks without a coefficient past the first: the longest run codes 32,767.
        {"flat grey past the longest end-of-band run", flat, 1600, 1400, 1, 1.0f, 0},
        {"one-pixel checkerboard at the finest distance", checkerboard, 64, 48, 3, 0.1f, 0},
        {"dots, fine", dots, 400, 240, 3, 0.3f, 2},
        {"dots, coarse", dots, 400, 240, 1, 4.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> pixels = c.picture(c.width, c.height, c.components);
        JpegliEncodeRequest request = requestFor(pixels, uint64_t(c.width), uint64_t(c.height), uint64_t(c.components));
        request.distance = c.distance;
        request.chromaSubsampling = c.chroma;
        request.progressiveLevel = 0;
        const Outcome sequential = encode(&request);
        request.progressiveLevel = 2;
        const Outcome progressive = encode(&request);
        ASSERT_EQ(sequential.status, 1) << sequential.error;
        ASSERT_EQ(progressive.status, 1) << progressive.error;
        ASSERT_EQ(jpegFrameMarker(progressive.bytes), 0xC2);

        const auto coded = jpegCoefficients(sequential.bytes);
        const auto scanned = jpegCoefficients(progressive.bytes);
        ASSERT_TRUE(coded && scanned);
        ASSERT_EQ(coded->size(), size_t(c.components));
        ASSERT_EQ(scanned->size(), coded->size());
        for (size_t component = 0; component < coded->size(); ++component) {
            const std::vector<int16_t>& expected = (*coded)[component];
            const std::vector<int16_t>& actual = (*scanned)[component];
            ASSERT_EQ(actual.size(), expected.size()) << "component " << component;
            const auto differs = std::mismatch(expected.begin(), expected.end(), actual.begin());
            EXPECT_TRUE(differs.first == expected.end())
                << "component " << component << ", block " << (differs.first - expected.begin()) / 64
                << ", coefficient " << (differs.first - expected.begin()) % 64;
        }
    }
}

// Past jpegli's size limit the failure comes from inside jpegli, through the bridge's error
// handler: its own text comes back and nothing leaks (the sanitizer build checks that).
TEST(JpegliBridge, FailureInsideJpegliReturnsJpeglisMessage)
{
    struct Case {
        uint64_t width;
        uint64_t pixelStep;
    };
    const Case cases[] = {
        {70000, 0},
        {70000, 4},                     // with a row buffer to release
        {(uint64_t(1) << 32) + 5, 0},   // must not wrap into a small valid width
    };
    const std::vector<uint8_t> pixels(70000 * 4 * 2, 0x40);
    for (const Case& c : cases) {
        JpegliEncodeRequest request = requestFor(pixels, c.width, 2, 3);
        request.sourceBytesPerPixel = c.pixelStep;
        request.bytesPerRow = c.width * (c.pixelStep ? c.pixelStep : 3);
        uint8_t* output = nullptr;
        uint64_t length = 0;
        char error[512] = {};
        EXPECT_EQ(jpegli_bridge_encode(&request, &output, &length, error, sizeof error), 0) << c.width;
        EXPECT_NE(std::string(error).find("too big"), std::string::npos) << error;
        EXPECT_EQ(output, nullptr);
        EXPECT_EQ(length, 0u);
    }
}

// A picture whose file is many of the bridge's 16 KB pieces (and outgrows its first buffer).
std::vector<uint8_t> noisyPicture(int width, int height)
{
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    uint32_t state = 12345;
    for (uint8_t& sample : rgb) {
        state = state * 1664525u + 1013904223u;
        sample = uint8_t(state >> 24);
    }
    return rgb;
}

// The file as jpegli's own memory destination writes it, with the bridge's settings.
std::vector<uint8_t> jpegliMemoryFile(const std::vector<uint8_t>& rgb, int width, int height, int progressiveLevel)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpegli_std_error(&errors);
    jpegli_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpegli_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpegli_set_defaults(&info);
    jpegli_set_distance(&info, 0.5f, TRUE);
    jpegli_set_progressive_level(&info, progressiveLevel);
    jpegli_enable_adaptive_quantization(&info, TRUE);
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpegli_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb.data() + size_t(info.next_scanline) * width * 3);
        jpegli_write_scanlines(&info, &row, 1);
    }
    jpegli_finish_compress(&info);
    jpegli_destroy_compress(&info);
    std::vector<uint8_t> file(buffer, buffer + length);
    std::free(buffer);
    return file;
}

struct StopAfter {
    int answerFrom;  // the ask from which on the answer is "stop" (0: never)
    int asked = 0;
    static int ask(void* context)
    {
        auto* self = static_cast<StopAfter*>(context);
        ++self->asked;
        return self->answerFrom > 0 && self->asked >= self->answerFrom;
    }
};

// The file is written into the bridge's own buffer a piece at a time, byte for byte the file of
// jpegli's own memory destination; a stop is asked before each row and at each full piece, also
// once every row is in (when jpegli writes out most of the file), and ends the encode right there
// as failed, with nothing handed out (and nothing leaked: the sanitizer build checks that).
TEST(JpegliBridge, AStopAskedAtAnyRowOrPieceOfTheFileEndsTheEncodeThere)
{
    constexpr int width = 320, height = 240;
    const std::vector<uint8_t> rgb = noisyPicture(width, height);
    for (const int level : {0, 2}) {
        SCOPED_TRACE(level);
        JpegliEncodeRequest request = requestFor(rgb, width, height, 3);
        request.distance = 0.5f;
        request.progressiveLevel = level;
        request.chromaSubsampling = 0;
        request.stopAsked = StopAfter::ask;
        StopAfter never{0};
        request.stopContext = &never;
        const Outcome whole = encode(&request);
        ASSERT_EQ(whole.status, 1) << whole.error;
        EXPECT_EQ(whole.bytes, jpegliMemoryFile(rgb, width, height, level));
        const int pieces = never.asked - height;
        ASSERT_GT(whole.bytes.size(), 4u * (16 << 10)) << "the file fits in too few pieces to show them";
        EXPECT_EQ(pieces, int(whole.bytes.size() / (16 << 10))) << "one ask a full piece";

        for (const int stopAt : {1, height / 2, height, height + 1, never.asked}) {
            SCOPED_TRACE(stopAt);
            StopAfter stop{stopAt};
            request.stopContext = &stop;
            const Outcome stopped = encode(&request);
            EXPECT_EQ(stopped.status, 0);
            EXPECT_EQ(stopped.error, "the encode was stopped");
            EXPECT_TRUE(stopped.bytes.empty());
            EXPECT_EQ(stop.asked, stopAt) << "the encode went on past its stop";
        }
    }
}

TEST(JpegliBridge, ConcurrentEncodesKeepTheirOwnErrorState)
{
    const std::vector<uint8_t> rgb = makeTestPicture(kWidth, kHeight, 3);
    const std::vector<uint8_t> wide(70000 * 3, 0x40);
    std::vector<Outcome> outcomes(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < outcomes.size(); ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round) {
                const JpegliEncodeRequest request = i % 2 ? requestFor(wide, 70000, 1, 3) : requestFor(rgb, kWidth, kHeight, 3);
                outcomes[i] = encode(&request);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].status, i % 2 ? 0 : 1) << i;
        EXPECT_EQ(outcomes[i].bytes.empty(), i % 2 == 1) << i;
    }
}

TEST(JpegliBridge, QualityToDistanceIsJpeglisOwnMapping)
{
    // 75 and 76 are the neighbours that a quality of 0.755 is interpolated between.
    const std::pair<int, float> anchors[] = {{90, 1.0f}, {76, 2.26f}, {75, 2.35f}, {50, 4.6f}, {30, 6.4f}};
    for (const auto& [quality, distance] : anchors)
        EXPECT_NEAR(jpegli_bridge_quality_to_distance(quality), distance, 1e-4) << quality;
    for (int quality = 0; quality <= 100; ++quality)
        EXPECT_EQ(jpegli_bridge_quality_to_distance(quality), jpegli_quality_to_distance(quality)) << quality;
}
