// The platform encoder writes its progressive scans itself (ProgressiveScans) where it knows the
// settings, and leaves the rest to libjpeg's jpeg_finish_compress: the files must be the library's
// own, byte for byte, and the library must keep every setting the writer does not know.
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegScanFinish.h"
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"

#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/Process/FaultPoints.h"
#include "support/JpegRowFixtures.h"
#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

extern "C" void jpeg_gen_optimal_table(j_compress_ptr cinfo, JHUFF_TBL* htbl, long freq[]);

namespace {

Picture flat(int width, int height, bool dot)
{
    Picture picture = *Picture::allocate(width, height, Picture::Depth::eight);
    for (int y = 0; y < height; ++y) {
        uchar* p = picture.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const bool inDot = dot && x >= width - 12 && x < width - 9 && y >= height - 12 && y < height - 9;
            p[0] = inDot ? 20 : 131;
            p[1] = inDot ? 30 : 140;
            p[2] = inDot ? 200 : 120;
            p[3] = 255;
        }
    }
    return picture;
}

// Every 8x8 block the same sum of two of the DCT's own patterns: its coefficients are large or
// nearly zero (what rounding leaves), and at quantisers of 1 the first refinement scan finds bits
// to correct in every block and no coefficient newly nonzero, so the bits held for the EOB run
// reach the library's buffer limit, block after block.
Picture repeatedCosines(int width, int height)
{
    Picture picture = *Picture::allocate(width, height, Picture::Depth::eight);
    std::mt19937 random(2);
    std::array<int, 6> b;
    for (int& v : b)
        v = int(random() % 7);
    const auto wave = [](int at, int frequency) { return std::cos(M_PI * (2 * (at % 8) + 1) * (1 + frequency) / 16); };
    for (int y = 0; y < height; ++y) {
        uchar* p = picture.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const double v = 128 + (30 + 4 * b[4]) * wave(x, b[0]) * wave(y, b[1]) + (30 + 4 * b[5]) * wave(x, b[2]) * wave(y, b[3]);
            p[0] = p[1] = p[2] = uchar(std::lround(v));
            p[3] = 255;
        }
    }
    return picture;
}

QByteArray encoded(const Picture& picture, JpegEncoder::Options options, const QVariantMap& metadata, bool library)
{
    options.libraryScans = library;
    return JpegEncoder::encode(picture, options, metadata);
}

// With each form of the writer this processor runs (the SSE2 one is what processors without
// AVX-512 take).
void expectTheLibrarysFile(const Picture& picture, const JpegEncoder::Options& options, const QVariantMap& metadata = {})
{
    const QByteArray library = encoded(picture, options, metadata, true);
    ASSERT_FALSE(library.isEmpty());
    for (const ProgressiveScans::Lanes form : { ProgressiveScans::Lanes::sse2, ProgressiveScans::Lanes::avx512 }) {
        if (!ProgressiveScans::runs(form))
            continue;
        SCOPED_TRACE(testing::Message() << "form " << int(form));
        ProgressiveScans::force(form);
        const QByteArray ours = encoded(picture, options, metadata, false);
        ProgressiveScans::force(std::nullopt);
        ASSERT_EQ(ours.size(), library.size());
        EXPECT_TRUE(ours == library);
    }
}

struct Case {
    const char* name;
    std::function<Picture()> picture;
    ChromaSubsampling chroma;
    double quality = 0.45;
    int libjpegQuality = 0;
    bool withMarkers = false;
};

}

TEST(JpegEncoderScans, TheFileIsTheLibrarysByteForByte)
{
    const auto textured = [](int w, int h, bool grey = false) { return [=] { return JpegRowFixtures::textured(w, h, grey, quint32(w * 31 + h)); }; };
    const auto noise = [](int w, int h) {
        return [=] { return NoisyPictures::noise(w, h, Picture::Depth::eight, NoisyPictures::Alpha::opaque, quint32(w + h)); };
    };
    const Case cases[] = {
        { "4:2:0, odd sides", textured(1203, 805), ChromaSubsampling::half },
        { "4:2:2, odd sides", textured(333, 211), ChromaSubsampling::horizontal },
        { "4:4:4", textured(256, 96), ChromaSubsampling::full },
        { "automatic at high quality (4:4:4)", textured(199, 101), ChromaSubsampling::automatic, 0.95 },
        { "automatic at low quality (4:2:0)", textured(201, 99), ChromaSubsampling::automatic, 0.2 },
        { "grey, sampled 1x1", textured(257, 129, true), ChromaSubsampling::full },
        { "grey, sampled 2x1", textured(97, 33, true), ChromaSubsampling::horizontal },
        { "grey, sampled 2x2", textured(123, 77, true), ChromaSubsampling::half },
        { "1x1", textured(1, 1), ChromaSubsampling::half },
        { "1x1 grey", textured(1, 1, true), ChromaSubsampling::half },
        { "one block row, 4:2:2", textured(45, 7), ChromaSubsampling::horizontal },
        { "one block column, 4:2:0", textured(3, 70), ChromaSubsampling::half },
        // Over 0x7FFF luma blocks with nothing in their bands: EOB runs at the cap, and a dot
        // after them ends a run short of it.
        { "flat, EOB runs over 0x7FFF blocks", [] { return flat(1544, 1400, true); }, ChromaSubsampling::half },
        { "flat grey, every block empty", [] { return flat(1480, 1440, false); }, ChromaSubsampling::full },
        // Quantisers of 1 over noise: refinement scans with long runs of correction bits, which
        // force EOB runs out at the bit buffer's limit.
        { "noise at libjpeg 100, 4:4:4", noise(256, 256), ChromaSubsampling::full, 1.0, 100 },
        { "grey, one pattern in every block at libjpeg 100: EOB runs forced out by their correction bits",
            [] { return repeatedCosines(256, 256); }, ChromaSubsampling::full, 1.0, 100 },
        { "noise at libjpeg 100, 4:2:0", noise(203, 117), ChromaSubsampling::half, 1.0, 100 },
        { "noise at libjpeg 5", noise(160, 120), ChromaSubsampling::half, 0.0, 5 },
        { "with EXIF, IPTC, XMP and a colour profile (no JFIF)", textured(300, 200), ChromaSubsampling::half, 0.6, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture = c.picture();
        QVariantMap metadata;
        if (c.withMarkers) {
            picture.iccProfile = PictureFixtures::displayP3Profile();
            metadata = { { QStringLiteral("{Exif}"), QVariantMap { { QStringLiteral("FNumber"), 2.8 } } },
                { ImageProperty::iptcDictionary, QVariantMap { { ImageProperty::iptcCaptionAbstract, QStringLiteral("A caption") } } } };
        }
        JpegEncoder::Options options { c.quality, true, c.chroma };
        options.fixedLibjpegQuality = c.libjpegQuality;
        // Its own bound (no scan here reaches it), and bounds that make scans be walked twice:
        // emptied after every block row, and part of the way through a scan.
        for (const std::size_t most : { std::size_t(0), std::size_t(1), std::size_t(700) }) {
            SCOPED_TRACE(testing::Message() << "kept entries " << most);
            options.mostScanEntries = most;
            expectTheLibrarysFile(picture, options, metadata);
        }
    }
}

// Random sides, pictures, qualities and chroma; TESSARY_SCANS_PROBE=N tries N of them instead.
TEST(JpegEncoderScans, RandomPicturesGiveTheLibrarysFile)
{
    const char* asked = std::getenv("TESSARY_SCANS_PROBE");
    const int tries = asked ? std::atoi(asked) : 12;
    std::mt19937 random(125);
    const ChromaSubsampling chromas[] = { ChromaSubsampling::full, ChromaSubsampling::horizontal, ChromaSubsampling::half,
        ChromaSubsampling::automatic };
    for (int i = 0; i < tries; ++i) {
        const int w = 1 + int(random() % 300);
        const int h = 1 + int(random() % 300);
        const bool grey = random() % 4 == 0;
        const bool noisy = random() % 3 == 0;
        const Picture picture = noisy && !grey
            ? NoisyPictures::noise(w, h, Picture::Depth::eight, NoisyPictures::Alpha::opaque, quint32(random()))
            : JpegRowFixtures::textured(w, h, grey, quint32(random()));
        JpegEncoder::Options options { double(random() % 101) / 100.0, true, chromas[random() % 4] };
        if (random() % 3 == 0)
            options.fixedLibjpegQuality = 1 + int(random() % 100);
        SCOPED_TRACE(testing::Message() << i << ": " << w << "x" << h << (grey ? " grey" : "") << " quality " << options.quality
                                        << " libjpeg " << options.fixedLibjpegQuality << " chroma " << int(options.chroma));
        expectTheLibrarysFile(picture, options);
    }
}

// What readers of the file as it is written see: the same bytes in the feed, the header there
// before the scans, and the kept coefficient rows told before the scans are written.
TEST(JpegEncoderScans, TheFeedAndTheKeptRowsSeeTheLibrarysFile)
{
    const Picture picture = JpegRowFixtures::textured(640, 480, false, 7);
    for (const bool library : { false, true }) {
        SCOPED_TRACE(library);
        ByteFeed feed;
        JpegCoefficients kept;
        kept.wanted = { { 100, 40 } };
        bool told = false;
        kept.told = [&](bool k) { told = k; };
        JpegEncoder::Options options { 0.45, true, ChromaSubsampling::half };
        options.libraryScans = library;
        options.coefficients = &kept;
        const QByteArray file = JpegEncoder::encode(picture, options, {}, &feed);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_TRUE(told);
        EXPECT_EQ(kept.components.size(), 3u);
        const std::optional<QByteArray> fed = feed.first(file.size() + 1);
        ASSERT_TRUE(fed);
        EXPECT_TRUE(*fed == file);
        options.coefficients = nullptr;
        EXPECT_TRUE(file == JpegEncoder::encode(picture, options, {}));
    }
}

// Short of memory before the writer's first byte, the library writes the scans: the picture is
// still made, and is the library's file.
TEST(JpegEncoderScans, WithNoMemoryForTheWriterTheLibraryWritesTheFile)
{
    const Picture picture = JpegRowFixtures::textured(320, 200, false, 7);
    const JpegEncoder::Options options { 0.6, true, ChromaSubsampling::half };
    const QByteArray library = encoded(picture, options, {}, true);
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "jpeg.scans.start") == 0)
            throw std::bad_alloc();
    });
    const QByteArray ours = encoded(picture, options, {}, false);
    FaultPoints::setHandler(nullptr);
    ASSERT_FALSE(ours.isEmpty());
    EXPECT_TRUE(ours == library);
}

TEST(JpegEncoderScans, TheOptimalTableIsTheLibrarys)
{
    // A count list whose plain Huffman codes run past 16 bits (Fibonacci-like counts), and one
    // with a single symbol.
    std::array<long, 257> fibonacci {};
    long a = 1, b = 1;
    for (int s = 0; s < 30; ++s) {
        fibonacci[size_t(s * 3)] = a;
        const long next = a + b;
        a = b;
        b = next;
    }
    std::array<long, 257> single {};
    single[0x11] = 5;
    std::array<long, 257> everySymbol {};
    for (int s = 0; s < 256; ++s)
        everySymbol[size_t(s)] = 1 + (s * 7919) % 1000;
    for (std::array<long, 257>* counts : { &fibonacci, &single, &everySymbol }) {
        std::array<long, 257> ours = *counts;
        std::array<long, 257> theirs = *counts;
        ProgressiveScans::HuffmanTable table;
        ASSERT_TRUE(ProgressiveScans::optimalTable(ours.data(), table));
        JHUFF_TBL library {};
        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_gen_optimal_table(&info, &library, theirs.data());
        jpeg_destroy_compress(&info);
        for (int l = 1; l <= 16; ++l)
            EXPECT_EQ(table.bits[size_t(l)], library.bits[l]) << l;
        for (int i = 0; i < table.count(); ++i)
            EXPECT_EQ(table.values[size_t(i)], library.huffval[i]) << i;
    }
}

namespace {

// A small compress set up as the encoder sets it, `vary` applied before it starts: whether our
// writer takes the scans (read between the last row and the finish, which the library then does).
struct Errors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failed(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    ADD_FAILURE() << message;
    std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1);
}

bool writerKnows(const std::function<void(jpeg_compress_struct&)>& vary, bool grey = false, int lumaH = 2, int lumaV = 2)
{
    jpeg_compress_struct info {};
    Errors errors {};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failed;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<JSAMPLE> row(64 * 4, 90);
    bool known = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 40;
    info.image_height = 24;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    info.optimize_coding = TRUE;
    info.comp_info[0].h_samp_factor = lumaH;
    info.comp_info[0].v_samp_factor = lumaV;
    jpeg_simple_progression(&info);
    vary(info);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[] = { row.data() };
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    known = JpegScanFinish::knows(info);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(out);
    return known;
}

}

TEST(JpegEncoderScans, TheLibraryWritesWhatTheWriterDoesNotKnow)
{
    const auto none = [](jpeg_compress_struct&) { };
    EXPECT_TRUE(writerKnows(none, false, 1, 1));
    EXPECT_TRUE(writerKnows(none, false, 2, 1));
    EXPECT_TRUE(writerKnows(none, false, 2, 2));
    EXPECT_TRUE(writerKnows(none, true, 1, 1));
    EXPECT_TRUE(writerKnows(none, true, 2, 2));

    static jpeg_scan_info ownScript[10];
    struct Unknown {
        const char* name;
        std::function<void(jpeg_compress_struct&)> vary;
    };
    const Unknown unknown[] = {
        { "restart intervals in blocks", [](jpeg_compress_struct& i) { i.restart_interval = 4; } },
        { "restart intervals in rows", [](jpeg_compress_struct& i) { i.restart_in_rows = 1; } },
        { "arithmetic coding", [](jpeg_compress_struct& i) {
             i.arith_code = TRUE;
             i.optimize_coding = FALSE; // it has no tables to optimise
         } },
        { "sequential", [](jpeg_compress_struct& i) { i.num_scans = 0; i.scan_info = nullptr; } },
        { "another script", [](jpeg_compress_struct& i) {
             std::copy(i.scan_info, i.scan_info + i.num_scans, ownScript);
             ownScript[1].Se = 9;
             ownScript[4].Ss = 10;
             i.scan_info = ownScript;
         } },
        { "four components (CMYK)", [](jpeg_compress_struct& i) {
             i.in_color_space = JCS_CMYK;
             i.input_components = 4;
             jpeg_set_colorspace(&i, JCS_CMYK);
             jpeg_simple_progression(&i);
         } },
        { "RGB stored as RGB", [](jpeg_compress_struct& i) {
             jpeg_set_colorspace(&i, JCS_RGB);
             jpeg_simple_progression(&i);
         } },
        { "chroma sampled 2x1", [](jpeg_compress_struct& i) { i.comp_info[1].h_samp_factor = 2; } },
        { "luma sampled 1x2", [](jpeg_compress_struct& i) { i.comp_info[0].h_samp_factor = 1; } },
        { "luma sampled 4x2", [](jpeg_compress_struct& i) { i.comp_info[0].h_samp_factor = 4; } },
    };
    for (const Unknown& u : unknown) {
        SCOPED_TRACE(u.name);
        EXPECT_FALSE(writerKnows(u.vary));
    }
}
