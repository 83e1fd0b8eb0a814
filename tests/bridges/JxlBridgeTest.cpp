/*
 * Runs the JPEG XL bridge's C functions on generated pictures and checks status, output bytes,
 * error text and decoded result. The encode tests mostly go through requestFor, which fills a
 * plain RGB or RGBA request that a test then alters. The encode and repack helpers make the call,
 * and take moves the returned buffer into an Outcome and releases it. Successful files are decoded
 * again with decodeJxl and compared with what went in. Tests about untouched or cleared output
 * places call the bridge directly, because the helpers hide those places.
 */
#include "bridges/jxl_bridge.h"

#include "CodecTestSupport.h"

#include <jxl/encode.h>
#include <lcms2.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Neither side is a multiple of 8, so pictures end in partial blocks, and a packed RGB row is 37 *
// 3 = 111 bytes, which is not a multiple of 4 either.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

// Owns copies of everything a call produced, so a test can keep several results side by side. The
// bridge reports 1 for success and 0 for refusal, so the initial -1 matches neither.
struct Outcome {
    int status = -1;
    std::vector<uint8_t> bytes;
    std::string error;
};

// Takes over the bridge's buffer: the bytes are copied first and the buffer is released
// afterwards, so callers must not touch output again. The free call also runs with a null output,
// which is what a refused call leaves behind.
Outcome take(int status, uint8_t* output, uint64_t length, const char* error)
{
    Outcome outcome;
    outcome.status = status;
    if (output)
        outcome.bytes.assign(output, output + length);
    jxl_bridge_free(output);
    outcome.error = error;
    return outcome;
}

Outcome encode(const JxlEncodeRequest& request)
{
    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[512] = {};
    const int status = jxl_bridge_encode(&request, &output, &length, error, sizeof error);
    return take(status, output, length, error);
}

// An empty vector is a legitimate argument here: it passes a length of 0, and data() may then be
// null. The refusal test relies on this.
Outcome repack(const std::vector<uint8_t>& jpeg, int32_t effort = 0, int32_t threads = 1)
{
    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[256] = {};
    const int status = jxl_bridge_repack_jpeg(jpeg.data(), jpeg.size(), effort, threads, &output, &length, error, sizeof error);
    return take(status, output, length, error);
}

// The request only borrows the pixel pointer, so the vector must outlive it and must not be
// resized before the encode.
JxlEncodeRequest requestFor(const std::vector<uint8_t>& pixels, uint64_t width, uint64_t height, uint64_t components)
{
    // Value initialisation zeroes each field not set below. That means packed pixels, no ICC
    // profile, no EXIF and no premultiplied flag, so a test only has to set what it is about.
    JxlEncodeRequest request {};
    request.pixels = pixels.data();
    request.width = width;
    request.height = height;
    request.components = components;
    request.bytesPerRow = width * components;
    // Distance 1.0 makes the default encode lossy. Tests that compare samples exactly have to
    // override it.
    request.distance = 1.0f;
    request.effort = 3;
    return request;
}

// A Display P3 profile: P3 primaries, D65 white, the sRGB tone curve.
std::vector<uint8_t> displayP3Profile()
{
    const cmsCIExyY white {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    // Parameter order for lcms2's parametric type 4 is gamma, a, b, c, d: (a*x + b)^gamma from d
    // upwards and c*x below. The divisions by 1.055 and 12.92 put the sRGB formula into that form.
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    // All three channels share one curve handle, which is why it is freed once below and not three
    // times.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number size = 0;
    // With a null buffer lcms2 only reports the size needed. The second call then fills a vector
    // of that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return bytes;
}

// The smallest TIFF structure: little-endian header and one empty directory.
const std::vector<uint8_t> kExif = {'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

}

// Without both an output place and a length place there is nowhere to deliver a result, so both
// functions must return 0 before touching anything. The loop leaves out one place at a time, and
// the sentinels (the marker address, 77 and the row of '#') show any write to the place that was
// given or to the error buffer.
TEST(JxlBridge, NullOutputPlacesReturnAtOnceAndWriteNothing)
{
    const std::vector<uint8_t> rgb = makeTestPicture(kWidth, kHeight, 3);
    const std::vector<uint8_t> jpeg = encodeJpegWithLibjpeg(rgb, kWidth, kHeight, false);
    const JxlEncodeRequest request = requestFor(rgb, kWidth, kHeight, 3);
    uint8_t marker = 0;
    for (const bool nullOutput : {true, false}) {
        uint8_t* output = &marker;
        uint64_t length = 77;
        char error[16];
        std::memset(error, '#', sizeof error);
        uint8_t** outputPlace = nullOutput ? nullptr : &output;
        uint64_t* lengthPlace = nullOutput ? &length : nullptr;
        EXPECT_EQ(jxl_bridge_encode(&request, outputPlace, lengthPlace, error, sizeof error), 0);
        EXPECT_EQ(jxl_bridge_repack_jpeg(jpeg.data(), jpeg.size(), 0, 1, outputPlace, lengthPlace, error, sizeof error), 0);
        EXPECT_EQ(output, &marker);
        EXPECT_EQ(length, 77u);
        EXPECT_EQ(std::string(error, sizeof error), std::string(sizeof error, '#'));
    }
}

TEST(JxlBridge, RefusesBadRequestsWithTheirTexts)
{
    // These are static so that the captureless lambdas below can name them and still convert to
    // plain function pointers.
    static const std::vector<uint8_t> pixels(kWidth * kHeight * 8, 0x80);
    static const std::vector<uint8_t> notAProfile(200, 0x5A);
    struct Case {
        const char* name;
        void (*change)(JxlEncodeRequest&);
        const char* text;
    };
    // Each case starts from a valid 37-pixel RGB request with 111-byte rows and breaks one thing.
    // One byte fewer, 110, is too short, and 4-byte pixels would need 148. In the overflow case
    // 2^62 * 4 wraps to 0 in 64 bits, so a plain multiply-and-compare would accept the 111-byte
    // row.
    const Case cases[] = {
        {"null pixels", [](JxlEncodeRequest& r) { r.pixels = nullptr; }, "no image was given to encode"},
        {"width 0", [](JxlEncodeRequest& r) { r.width = 0; }, "no image was given to encode"},
        {"height 0", [](JxlEncodeRequest& r) { r.height = 0; }, "no image was given to encode"},
        {"2 components", [](JxlEncodeRequest& r) { r.components = 2; }, "libjxl takes 3 components (RGB) or 4 (RGBA) here"},
        {"5 components", [](JxlEncodeRequest& r) { r.components = 5; }, "libjxl takes 3 components (RGB) or 4 (RGBA) here"},
        {"stride below a pixel", [](JxlEncodeRequest& r) { r.components = 4; r.sourceBytesPerPixel = 3; },
         "sourceBytesPerPixel is smaller than one pixel"},
        {"short rows", [](JxlEncodeRequest& r) { r.bytesPerRow = 3 * kWidth - 1; }, "bytesPerRow is smaller than one row of pixels"},
        {"short rows at 4-byte pixels", [](JxlEncodeRequest& r) { r.sourceBytesPerPixel = 4; }, "bytesPerRow is smaller than one row of pixels"},
        {"row size overflows", [](JxlEncodeRequest& r) { r.width = uint64_t(1) << 62; r.sourceBytesPerPixel = 4; },
         "bytesPerRow is smaller than one row of pixels"},
        // Past 32 bits the width must not be truncated into a small one that libjxl accepts.
        {"width past 32 bits", [](JxlEncodeRequest& r) { r.width = (uint64_t(1) << 32) + kWidth; r.bytesPerRow = r.width * 3; },
         "libjxl rejected the image description"},
        {"not a colour profile", [](JxlEncodeRequest& r) { r.icc = notAProfile.data(); r.iccLength = notAProfile.size(); },
         "libjxl rejected the colour profile"},
        {"effort 99", [](JxlEncodeRequest& r) { r.effort = 99; }, "libjxl rejected the effort setting"},
        {"distance 30", [](JxlEncodeRequest& r) { r.distance = 30; }, "libjxl rejected the quality setting"},
        {"distance NaN", [](JxlEncodeRequest& r) { r.distance = std::numeric_limits<float>::quiet_NaN(); },
         "libjxl rejected the quality setting"},
    };
    for (const Case& c : cases) {
        JxlEncodeRequest request = requestFor(pixels, kWidth, kHeight, 3);
        c.change(request);
        // Output and length start with non-empty values, so the checks below prove that a refusal
        // resets them to null and 0, and does not merely leave them alone.
        uint8_t marker = 0;
        uint8_t* output = &marker;
        uint64_t length = 77;
        char error[512] = {};
        EXPECT_EQ(jxl_bridge_encode(&request, &output, &length, error, sizeof error), 0) << c.name;
        EXPECT_STREQ(error, c.text) << c.name;
        EXPECT_EQ(output, nullptr) << c.name;
        EXPECT_EQ(length, 0u) << c.name;
    }
    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[512] = {};
    EXPECT_EQ(jxl_bridge_encode(nullptr, &output, &length, error, sizeof error), 0);
    EXPECT_STREQ(error, "no image was given to encode");
}

TEST(JxlBridge, ErrorTextIsCutToTheBufferAndTerminated)
{
    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[16];

    std::memset(error, '#', sizeof error);
    EXPECT_EQ(jxl_bridge_encode(nullptr, &output, &length, error, 10), 0);
    // A capacity of 10 leaves room for nine characters and the terminator. The eleventh byte must
    // still be '#', which shows that nothing was written past the given size. The explicit length
    // keeps the comparison going beyond the embedded zero.
    EXPECT_EQ(std::string(error, 11), std::string("no image \0#", 11));

    std::memset(error, '#', sizeof error);
    EXPECT_EQ(jxl_bridge_repack_jpeg(nullptr, 0, 0, 1, &output, &length, error, 10), 0);
    EXPECT_EQ(std::string(error, 11), std::string("no JPEG w\0#", 11));

    std::memset(error, '#', sizeof error);
    // With a capacity of 0 there is no room even for a terminator, so the buffer must stay as it
    // was. The call after it passes a null buffer with a non-zero capacity, which must also be
    // tolerated.
    EXPECT_EQ(jxl_bridge_repack_jpeg(nullptr, 0, 0, 1, &output, &length, error, 0), 0);
    EXPECT_EQ(std::string(error, sizeof error), std::string(sizeof error, '#'));
    EXPECT_EQ(jxl_bridge_encode(nullptr, &output, &length, nullptr, 10), 0);
}

// Lossless files must give back every sample, so any slip in packing a layout shows; the
// 0xEE filler sits wherever the encoder must not look.
TEST(JxlBridge, LosslessEncodeOfEveryLayoutIsPixelExact)
{
    struct Case {
        const char* name;
        int components;
        uint64_t pixelStep;  // 0 = packed
        uint64_t rowPadding;
        float distance;
    };
    const Case cases[] = {
        {"RGB packed", 3, 0, 0, 0.0f},
        {"RGB with an ignored fourth byte", 3, 4, 0, 0.0f},
        {"RGB padded rows", 3, 3, 7, 0.0f},
        {"RGBA packed", 4, 0, 0, 0.0f},
        {"RGBA with gaps", 4, 6, 2, 0.0f},
        {"negative distance is lossless too", 3, 0, 0, -1.0f},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> packed = makeTestPicture(kWidth, kHeight, c.components);
        // Turns the 0 shorthand into a real step for laying out the source. For RGBA with gaps the
        // step is 6 and a row takes 6 * 37 + 2 = 224 bytes.
        const uint64_t step = c.pixelStep ? c.pixelStep : c.components;
        const uint64_t rowStep = step * kWidth + c.rowPadding;
        const std::vector<uint8_t> source = layOutPixels(packed, kWidth, kHeight, c.components, step, rowStep);
        JxlEncodeRequest request = requestFor(source, kWidth, kHeight, c.components);
        // The raw value is passed on, not the resolved step, so the packed cases also test that
        // the bridge itself reads 0 as tightly packed.
        request.sourceBytesPerPixel = c.pixelStep;
        request.bytesPerRow = rowStep;
        request.distance = c.distance;
        request.effort = 1;
        const Outcome outcome = encode(request);
        ASSERT_EQ(outcome.status, 1) << c.name << ": " << outcome.error;

        const auto decoded = decodeJxl(outcome.bytes);
        ASSERT_TRUE(decoded) << c.name;
        EXPECT_TRUE(decoded->info.uses_original_profile) << c.name;
        // The comparison is with the packed picture, not the laid-out source: gaps and row padding
        // must have vanished from the result.
        EXPECT_EQ(decoded->pixels, packed) << c.name;
    }
}

TEST(JxlBridge, LossyRgbAndRgbaDecodeBackAndProbeTheirHeader)
{
    for (const int components : {3, 4})
        for (const int32_t threads : {0, 1, 4}) {
            const std::vector<uint8_t> pixels = makeTestPicture(kWidth, kHeight, components);
            JxlEncodeRequest request = requestFor(pixels, kWidth, kHeight, components);
            request.threads = threads;
            const Outcome outcome = encode(request);
            ASSERT_EQ(outcome.status, 1) << components << ": " << outcome.error;

            const auto decoded = decodeJxl(outcome.bytes);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->info.xsize, uint32_t(kWidth));
            EXPECT_EQ(decoded->info.ysize, uint32_t(kHeight));
            EXPECT_EQ(decoded->info.alpha_bits, components == 4 ? 8u : 0u);
            EXPECT_FALSE(decoded->info.uses_original_profile);
            // Lossy output cannot match exactly, so only the mean difference is bounded. Swapped
            // channels or shifted rows would be expected to push it well beyond 3.
            EXPECT_LT(meanDifference(decoded->pixels, pixels), 3.0) << components << " components, " << threads << " threads";

            uint64_t width = 0, height = 0;
            // Starts at 7, which is neither valid answer, so a probe that fails to write the flag
            // is caught for RGB as well as RGBA.
            uint8_t hasAlpha = 7;
            ASSERT_EQ(jxl_bridge_probe(outcome.bytes.data(), outcome.bytes.size(), &width, &height, &hasAlpha), 1);
            EXPECT_EQ(width, uint64_t(kWidth));
            EXPECT_EQ(height, uint64_t(kHeight));
            EXPECT_EQ(hasAlpha, components == 4 ? 1 : 0);
        }
}

TEST(JxlBridge, PremultipliedFlagIsDeclaredOnlyWithAlpha)
{
    for (const int components : {3, 4})
        for (const uint8_t premultiplied : {0, 1}) {
            const std::vector<uint8_t> pixels = makeTestPicture(kWidth, kHeight, components);
            JxlEncodeRequest request = requestFor(pixels, kWidth, kHeight, components);
            request.alphaPremultiplied = premultiplied;
            const Outcome outcome = encode(request);
            ASSERT_EQ(outcome.status, 1) << outcome.error;
            const auto decoded = decodeJxl(outcome.bytes);
            ASSERT_TRUE(decoded);
            // Of the four combinations only RGBA with the flag set may declare premultiplied
            // alpha. For RGB the flag must be dropped without failing the encode.
            EXPECT_EQ(bool(decoded->info.alpha_premultiplied), components == 4 && premultiplied) << components;
        }
}

TEST(JxlBridge, ColourIsTheGivenProfileOrElseSrgb)
{
    const std::vector<uint8_t> pixels = makeTestPicture(kWidth, kHeight, 3);
    const std::vector<uint8_t> p3 = displayP3Profile();
    ASSERT_FALSE(p3.empty());
    for (const bool withProfile : {false, true}) {
        JxlEncodeRequest request = requestFor(pixels, kWidth, kHeight, 3);
        if (withProfile) {
            request.icc = p3.data();
            request.iccLength = p3.size();
        }
        const Outcome outcome = encode(request);
        ASSERT_EQ(outcome.status, 1) << outcome.error;
        const auto decoded = decodeJxl(outcome.bytes);
        ASSERT_TRUE(decoded);
        // The fields below exist only if the decoder can describe the colours as an enumerated
        // encoding, so the ICC profile has to be recognised as P3 and not just carried along as
        // opaque bytes.
        ASSERT_TRUE(decoded->colour) << withProfile;
        EXPECT_EQ(decoded->colour->color_space, JXL_COLOR_SPACE_RGB);
        EXPECT_EQ(decoded->colour->white_point, JXL_WHITE_POINT_D65);
        EXPECT_EQ(decoded->colour->primaries, withProfile ? JXL_PRIMARIES_P3 : JXL_PRIMARIES_SRGB);
        EXPECT_EQ(decoded->colour->transfer_function, JXL_TRANSFER_FUNCTION_SRGB);
    }
}

TEST(JxlBridge, ExifTravelsInItsOwnBoxAndOnlyThenInAContainer)
{
    const std::vector<uint8_t> pixels = makeTestPicture(kWidth, kHeight, 3);
    JxlEncodeRequest request = requestFor(pixels, kWidth, kHeight, 3);
    const Outcome bare = encode(request);
    ASSERT_EQ(bare.status, 1) << bare.error;
    ASSERT_GE(bare.bytes.size(), 2u);
    EXPECT_EQ(bare.bytes[0], 0xFF);  // a bare codestream, no container
    EXPECT_EQ(bare.bytes[1], 0x0A);

    request.exif = kExif.data();
    request.exifLength = kExif.size();
    const Outcome withExif = encode(request);
    ASSERT_EQ(withExif.status, 1) << withExif.error;
    // The box contents start with a four-byte offset to the TIFF header, here 0, followed by the
    // 14 EXIF bytes, so 18 bytes are expected.
    std::vector<uint8_t> expectedBox = {0, 0, 0, 0};
    expectedBox.insert(expectedBox.end(), kExif.begin(), kExif.end());
    int exifBoxes = 0;
    for (const auto& [type, contents] : jxlContainerBoxes(withExif.bytes))
        if (type == "Exif") {
            ++exifBoxes;
            EXPECT_EQ(contents, expectedBox);
        }
    EXPECT_EQ(exifBoxes, 1);
    EXPECT_TRUE(decodeJxl(withExif.bytes));

    // A length of 0 means no EXIF, whatever the pointer says.
    request.exifLength = 0;
    const Outcome emptyExif = encode(request);
    ASSERT_EQ(emptyExif.status, 1);
    // A container file starts with a zero byte, so 0xFF here shows that the output is a bare
    // codestream again.
    EXPECT_EQ(emptyExif.bytes[0], 0xFF);
}

TEST(JxlBridge, RepackedJpegRebuildsTheSameFile)
{
    const int width = 83, height = 61;
    const std::vector<uint8_t> rgb = makeTestPicture(width, height, 3);
    // A JPEG's APP1 segment marks EXIF with this six-byte prefix before the TIFF data. Comparing
    // whole files later proves that the metadata survives along with the image.
    std::vector<uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), kExif.begin(), kExif.end());
    const std::vector<uint8_t> jpeg = encodeJpegWithLibjpeg(rgb, width, height, false, app1);
    ASSERT_FALSE(jpeg.empty());

    // A refused effort is ignored, and so is the pool's absence.
    const std::pair<int32_t, int32_t> settings[] = {{0, 1}, {7, 1}, {9, 4}, {99, 2}};
    for (const auto& [effort, threads] : settings) {
        const Outcome outcome = repack(jpeg, effort, threads);
        ASSERT_EQ(outcome.status, 1) << effort << ": " << outcome.error;
        const auto decoded = decodeJxl(outcome.bytes, true);
        ASSERT_TRUE(decoded) << effort;
        // Byte equality with the original file is the point of repacking; matching pixels alone
        // would not show that the JPEG can be restored.
        EXPECT_EQ(decoded->jpeg, jpeg) << "effort " << effort << ", threads " << threads;
        EXPECT_EQ(decoded->info.xsize, uint32_t(width));
        EXPECT_EQ(decoded->info.ysize, uint32_t(height));
    }
}

TEST(JxlBridge, RepackRefusalsKeepTheirTexts)
{
    const std::vector<uint8_t> rgb = makeTestPicture(kWidth, kHeight, 3);
    const std::vector<uint8_t> arithmetic = encodeJpegWithLibjpeg(rgb, kWidth, kHeight, true);
    ASSERT_FALSE(arithmetic.empty());
    // 0xC9 is the frame marker for sequential arithmetic coding. Without this check, a JPEG
    // library that fell back to Huffman coding would make the refusal below fail for a misleading
    // reason.
    ASSERT_EQ(jpegFrameMarker(arithmetic), 0xC9);  // really arithmetic-coded
    const std::string refused = "libjxl refused this JPEG — arithmetic coding and some progressive scans cannot be repacked";
    EXPECT_EQ(repack(arithmetic).error, refused);
    EXPECT_EQ(repack(std::vector<uint8_t>(300, 0x42)).error, refused);
    EXPECT_EQ(repack({}).error, "no JPEG was given to repack");

    uint8_t* output = nullptr;
    uint64_t length = 0;
    char error[256] = {};
    // Null data with a non-zero length has to be refused like an empty JPEG, before the pointer is
    // read.
    EXPECT_EQ(jxl_bridge_repack_jpeg(nullptr, 100, 0, 1, &output, &length, error, sizeof error), 0);
    EXPECT_STREQ(error, "no JPEG was given to repack");
}

TEST(JxlBridge, ProbeReadsOnlyJpegXlHeaders)
{
    const std::vector<uint8_t> rgb = makeTestPicture(kWidth, kHeight, 3);
    const Outcome repacked = repack(encodeJpegWithLibjpeg(rgb, kWidth, kHeight, false));
    ASSERT_EQ(repacked.status, 1) << repacked.error;

    // Every place is optional.
    uint64_t width = 0;
    EXPECT_EQ(jxl_bridge_probe(repacked.bytes.data(), repacked.bytes.size(), &width, nullptr, nullptr), 1);
    EXPECT_EQ(width, uint64_t(kWidth));
    EXPECT_EQ(jxl_bridge_probe(repacked.bytes.data(), repacked.bytes.size(), nullptr, nullptr, nullptr), 1);

    const std::vector<uint8_t> jpeg = encodeJpegWithLibjpeg(rgb, kWidth, kHeight, false);
    // A repacked file keeps its JPEG rebuild data in a container, and the first 12 bytes of a
    // container are only its signature box. The probe therefore sees the right format but no image
    // header.
    const std::vector<uint8_t> truncated(repacked.bytes.begin(), repacked.bytes.begin() + 12);
    for (const std::vector<uint8_t>* bytes : {&jpeg, &truncated}) {
        // Distinct starting values show that a failed probe leaves all three places untouched,
        // unlike a refused encode, which clears its outputs.
        uint64_t w = 5, h = 6;
        uint8_t alpha = 7;
        EXPECT_EQ(jxl_bridge_probe(bytes->data(), bytes->size(), &w, &h, &alpha), 0);
        EXPECT_EQ(w, 5u);
        EXPECT_EQ(h, 6u);
        EXPECT_EQ(alpha, 7);
    }
    EXPECT_EQ(jxl_bridge_probe(nullptr, 100, &width, nullptr, nullptr), 0);
    EXPECT_EQ(jxl_bridge_probe(repacked.bytes.data(), 0, &width, nullptr, nullptr), 0);
}

TEST(JxlBridge, DistanceFromQualityIsLibjxlsOwnMapping)
{
    // Quality 100 is distance 0, which the encode takes as lossless.
    const std::pair<int, float> anchors[] = {{100, 0.0f}, {90, 1.0f}, {75, 2.35f}, {30, 6.4f}, {0, 25.0f}};
    for (const auto& [quality, distance] : anchors)
        EXPECT_NEAR(jxl_bridge_distance_from_quality(quality), distance, 1e-4) << quality;
    // Exact float equality is intended, since both sides should come from the same libjxl
    // function. The anchors above do a different job: they would reveal a change in libjxl's own
    // mapping, which this loop would follow unnoticed.
    for (int quality = 0; quality <= 100; ++quality)
        EXPECT_EQ(jxl_bridge_distance_from_quality(quality), JxlEncoderDistanceFromQuality(float(quality))) << quality;
}
