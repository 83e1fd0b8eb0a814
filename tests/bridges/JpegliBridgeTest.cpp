#include "bridges/jpegli_bridge.h"

#include "CodecTestSupport.h"

#include "lib/jpegli/encode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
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
// tokenizer of our own for the progressive scans; these pictures take each of its paths in the
// script the program uses: runs of zeros past 16 before a coefficient, end-of-band runs longer
// than a scan can code in one, refinement bits piling up in a run, the largest magnitudes a
// picture gives (about 11 bits), and coefficients that appear only in a later refinement.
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

namespace {

// A jpegli compress that writes into memory: made ready for its settings, then finished into
// the file it wrote.
struct JpegliMemoryCompress {
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    unsigned char* buffer = nullptr;
    unsigned long length = 0;

    JpegliMemoryCompress()
    {
        info.err = jpegli_std_error(&errors);
        jpegli_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
        jpegli_mem_dest(&info, &buffer, &length);
    }
    JpegliMemoryCompress(const JpegliMemoryCompress&) = delete;
    JpegliMemoryCompress& operator=(const JpegliMemoryCompress&) = delete;

    std::vector<uint8_t> finish()
    {
        jpegli_finish_compress(&info);
        jpegli_destroy_compress(&info);
        std::vector<uint8_t> file(buffer, buffer + length);
        std::free(buffer);
        return file;
    }
};

// A grey file of given quantised coefficients under a scan script of its own: `seed` picks the
// blocks (from empty to full, magnitudes up to 11 bits and a few at 15), the bands (any Ss..Se,
// a shift of up to 10 with every refinement after it) and a restart interval. std::mt19937 is
// the same sequence everywhere.
std::vector<uint8_t> fileOfCoefficients(uint32_t seed)
{
    std::mt19937 random(seed);
    const auto below = [&random](uint32_t n) { return int(random() % n); };
    JpegliMemoryCompress compress;
    jpeg_compress_struct& info = compress.info;
    const int blocksAcross = 1 + below(40), blocksDown = 1 + below(12);
    info.image_width = JDIMENSION(blocksAcross * 8);
    info.image_height = JDIMENSION(blocksDown * 8);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpegli_set_defaults(&info);
    std::vector<jpeg_scan_info> scans;
    jpeg_scan_info scan {};
    scan.comps_in_scan = 1;
    scans.push_back(scan); // the DC
    for (int first = 1; first <= 63;) {
        scan.Ss = first;
        scan.Se = std::min(63, first + below(below(2) ? 63 : 12));
        scan.Ah = 0;
        scan.Al = below(11);
        scans.push_back(scan);
        for (int shift = scan.Al; shift > 0; --shift) {
            scan.Ah = shift;
            scan.Al = shift - 1;
            scans.push_back(scan);
        }
        first = scan.Se + 1;
    }
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
    info.restart_interval = below(3) == 0 ? 0u : unsigned(1 + below(7));
    info.optimize_coding = TRUE;
    const auto arrays = static_cast<jvirt_barray_ptr*>(
        info.mem->alloc_small(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, sizeof(jvirt_barray_ptr)));
    arrays[0] = info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, FALSE,
                                              JDIMENSION(blocksAcross), JDIMENSION(blocksDown), 1);
    jpegli_write_coefficients(&info, arrays);
    for (int row = 0; row < blocksDown; ++row) {
        JBLOCKARRAY blocks = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[0],
                                                          JDIMENSION(row), 1, TRUE);
        for (int b = 0; b < blocksAcross; ++b) {
            JCOEF* block = blocks[0][b];
            const int density = below(5); // none, 1 in 30, 1 in 4, 1 in 2, all
            const int widest = 1 + below(11);
            block[0] = JCOEF(below(200) - 100);
            for (int k = 1; k < 64; ++k) {
                const bool set = density == 4 || (density == 3 && below(2) == 0)
                    || (density == 2 && below(4) == 0) || (density == 1 && below(30) == 0);
                int value = 0;
                if (set) {
                    const int bits = below(16) == 0 ? 15 : 1 + below(uint32_t(widest));
                    value = std::max(1, int(random() & ((1u << bits) - 1)));
                    if (random() & 1)
                        value = -value;
                }
                block[k] = JCOEF(value);
            }
        }
    }
    return compress.finish();
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

}

// jpegli is built here with a tokenizer of our own for the progressive scans, meant to write
// exactly the files of Debian's source. Its files of given coefficients, under scan scripts of
// every shape (which the pictures above do not reach: other bands and shifts, restarts), are those
// that source writes: their hashes were recorded from it, built without our patches. A stream that
// decodes to the same coefficients yet codes them otherwise (a run of zeros as zero-run codes before
// an end of band) shows only here. Another jpeg-xl release that codes differently fails it too,
// and is then to be looked at before the hashes are recorded again (the failures print them).
TEST(JpegliBridge, CoefficientsUnderAnyScanScriptGiveTheFilesOfDebiansJpegli)
{
    const uint64_t recorded[] = {
        0x5f4d769ae7595341ull, 0x16154f43f248382bull, 0x60e2e28940edf15dull,
        0x5be4627f36d81461ull, 0x660ca9621ade3196ull, 0xdefd327b8ddc6a3full,
        0x24ac3adc7c8c141dull, 0xe49748447086322dull, 0x7437f3dcabafdafdull,
        0x46ef9d416bba6996ull, 0x330534a7847590eaull, 0xe484fb84ba1e4eabull,
        0xc259aa250939cdf9ull, 0xedca0b4a4f929c1eull, 0x11cdb96553c490d6ull,
        0x870e2ba3a6081c34ull, 0xacb457719af1e4fbull, 0x6d9f18c00e86e42eull,
        0xf02f7bad99a41389ull, 0xafe21cb3bebdb9eeull, 0xe84884c0ae62393aull,
        0x3a4d630ad5add79aull, 0xca1b1059fc124b3dull, 0x5ac0396e710b29ccull,
        0x621a57003da4c70ull, 0x4a28ee2a8ed4671cull, 0xc36a00e67e5b0877ull,
        0x7239f30135ecbf22ull, 0xdc432734c4ca0910ull, 0x5d973afa9d75e78bull,
        0xe583fbd8719ac552ull, 0x5121371607913c98ull, 0xbb71a7d7f2289476ull,
        0xffb100665f0339a1ull, 0x86f8e4a7dca070ffull, 0x83d764c2b76b8824ull,
        0x5200953d2374514eull, 0x90a8178a73418318ull, 0x7cf2828053d02023ull,
        0x67b5350fe9df7a56ull, 0x4bc922ad8c749efcull, 0xa50ab110a561e3b2ull,
        0x13526aa87463a86cull, 0x6f28475330bf78acull, 0xa9747cd393be0006ull,
        0x815bc4fdbf7791d6ull, 0xe0780fe884061bceull, 0x8c7fe11ad3a49ed8ull,
    };
    for (uint32_t seed = 0; seed < std::size(recorded); ++seed) {
        const std::vector<uint8_t> file = fileOfCoefficients(seed);
        EXPECT_EQ(fnv1a(file), recorded[seed]) << "seed " << seed << ": 0x" << std::hex << fnv1a(file) << "ull";
        const auto coefficients = jpegCoefficients(file);
        EXPECT_TRUE(coefficients) << "seed " << seed;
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
    JpegliMemoryCompress compress;
    jpeg_compress_struct& info = compress.info;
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
    return compress.finish();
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
