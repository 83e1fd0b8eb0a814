// The vector forms of libjpeg's scaled inverse DCTs give the library's own samples: block by block
// on every instruction set this machine runs, including blocks whose values would overflow 32-bit
// lanes (which must go to the library's routine), and decoded pictures at every scale and layout.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdct.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdctBounds.h"
#include "Platform/Threads/SpareCores.h"
#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <hwy/targets.h>
#include <jpegint.h>

#include <QImage>
#include <QRandomGenerator>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace ScaledIdctTest {
namespace {

struct Decompressor {
    jpeg_decompress_struct cinfo {};
    jpeg_error_mgr error {};
    QByteArray file;

    // A decompressor over `file` at scale/8, started (its range-limit table and its inverse DCTs
    // are set up).
    Decompressor(QByteArray bytes, int scale)
        : file(std::move(bytes))
    {
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.constData()), (unsigned long)file.size());
        jpeg_read_header(&cinfo, TRUE);
        cinfo.scale_num = unsigned(scale);
        cinfo.scale_denom = 8;
        cinfo.dct_method = JDCT_ISLOW;
        jpeg_start_decompress(&cinfo);
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

QImage noisyPhoto(int width, int height, bool grey = false)
{
    return NoisyPictures::noisyGradient(width, height, grey, uint(width * 31 + height), 120);
}

using Block = std::array<JCOEF, DCTSIZE2>;
using Table = std::array<std::uint16_t, DCTSIZE2>;

constexpr Table kStandardLuma = {
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99 };

Table scaled(const Table& table, int percent, int most)
{
    Table out {};
    for (int i = 0; i < DCTSIZE2; ++i)
        out[size_t(i)] = std::uint16_t(std::clamp((table[size_t(i)] * percent + 50) / 100, 1, most));
    return out;
}

Table filled(const std::function<int(int)>& entry)
{
    Table out {};
    for (int i = 0; i < DCTSIZE2; ++i)
        out[size_t(i)] = std::uint16_t(entry(i));
    return out;
}

// The coefficient whose product with the table's entry q lands nearest `dequantised`.
JCOEF toward(int dequantised, int q) { return JCOEF(std::clamp(dequantised / q, -32768, 32767)); }

// A table q with a divisor of v for every entry, so that a block can dequantise to exactly v; none
// if v has no divisor that keeps its coefficient within 16 bits.
std::optional<Table> tableDividing(int v)
{
    for (int q = std::max(1, (v + 32766) / 32767); q <= 32767; ++q)
        if (v % q == 0)
            return filled([q](int) { return q; });
    return std::nullopt;
}

struct Case {
    std::string name;
    Table table;
    Block block;
};

std::vector<Case> casesFor(int size)
{
    const std::vector<std::pair<const char*, Table>> tables = {
        {"ones", filled([](int) { return 1; })},
        {"quality 75", scaled(kStandardLuma, 50, 255)},
        {"quality 10", scaled(kStandardLuma, 500, 255)},
        {"quality 100", filled([](int) { return 1; })},
        {"a different entry at every place", filled([](int i) { return 1 + (i * 37) % 255; })},
        {"16-bit entries, some above 32767", filled([](int i) { return i % 3 == 0 ? 65535 : i % 3 == 1 ? 40000 : 1000 + i; })},
    };
    std::vector<Case> cases;
    QRandomGenerator random{uint(size)};
    for (const auto& [tableName, table] : tables) {
        const std::string t = std::string(" / ") + tableName;
        cases.push_back({"zeros" + t, table, {}});
        for (const int dc : {1, -1, 1016, -1024, 4095, -4096, 32767, -32768}) {
            Block block {};
            block[0] = JCOEF(dc);
            cases.push_back({"DC only " + std::to_string(dc) + t, table, block});
        }
        for (int n = 0; n < 40; ++n) {
            // As in photographs: each coefficient of about the size a real block's DCT gives,
            // fewer and smaller towards the high frequencies.
            Block block {};
            for (int i = 0; i < DCTSIZE2; ++i) {
                const int reach = 2048 / (1 + (i / 8) + (i % 8));
                if (random.bounded(4) != 0)
                    block[size_t(i)] = toward(int(random.bounded(2 * reach + 1)) - reach, std::max<int>(1, table[size_t(i)] % 32768));
            }
            cases.push_back({"as in photographs #" + std::to_string(n) + t, table, block});
        }
        for (int n = 0; n < 20; ++n) {
            // Anything 16 bits hold: mostly beyond the bounds, so the library's routine.
            Block block {};
            for (JCOEF& c : block)
                c = JCOEF(int(random.bounded(65536)) - 32768);
            cases.push_back({"any 16-bit coefficients #" + std::to_string(n) + t, table, block});
        }
        Block extreme {};
        for (int i = 0; i < DCTSIZE2; ++i)
            extreme[size_t(i)] = JCOEF((i + i / 8) % 2 ? -32768 : 32767);
        cases.push_back({"extremes of alternating sign" + t, table, extreme});
        Block largest {};
        largest.fill(32767);
        cases.push_back({"every coefficient at its largest" + t, table, largest});
    }

    // Every dequantised value at the bound the column pass is checked against, and one past it;
    // all of one sign, and of alternating signs.
    const int bound = size == 3 ? JpegIdctBounds::kCoefficients<3> : size == 5 ? JpegIdctBounds::kCoefficients<5> : size == 6 ? JpegIdctBounds::kCoefficients<6>
        : size == 7 ? JpegIdctBounds::kCoefficients<7> : size == 10 ? JpegIdctBounds::kCoefficients<10>
        : size == 12 ? JpegIdctBounds::kCoefficients<12> : JpegIdctBounds::kCoefficients<14>;
    for (const int v : {bound, bound + 1}) {
        const std::optional<Table> table = tableDividing(v);
        if (!table)
            continue;
        const int q = (*table)[0];
        for (const bool alternating : {false, true}) {
            Block block {};
            for (int i = 0; i < DCTSIZE2; ++i)
                block[size_t(i)] = JCOEF((alternating && (i + i / 8) % 2 ? -v : v) / q);
            cases.push_back({"coefficient bound " + std::to_string(v) + (alternating ? " alternating" : ""), *table, block});
        }
    }
    // The work array's bound: a DC-only block's column pass writes 4 x DC down its first column.
    const int work = size == 3 ? JpegIdctBounds::kWork<3> : size == 5 ? JpegIdctBounds::kWork<5> : size == 6 ? JpegIdctBounds::kWork<6>
        : size == 7 ? JpegIdctBounds::kWork<7> : size == 10 ? JpegIdctBounds::kWork<10>
        : size == 12 ? JpegIdctBounds::kWork<12> : JpegIdctBounds::kWork<14>;
    for (const int dc : {work / 4, work / 4 + 1, -(work / 4), -(work / 4) - 1}) {
        Block block {};
        block[0] = JCOEF(dc);
        block[1] = JCOEF(dc / 3);
        cases.push_back({"work bound, DC " + std::to_string(dc), filled([](int) { return 1; }), block});
    }
    return cases;
}

// One block through a routine into rows of `size` samples placed after a margin, which must stay.
std::vector<JSAMPLE> samplesOf(JpegScaledIdct::Method method, j_decompress_ptr cinfo, const Table& table, Block block, int size)
{
    constexpr int margin = 5, width = 40;
    std::vector<JSAMPLE> samples(size_t(width * size), JSAMPLE(0x5a));
    std::vector<JSAMPROW> rows(static_cast<size_t>(size));
    for (int r = 0; r < size; ++r)
        rows[size_t(r)] = samples.data() + r * width;
    // The library's multiplier table for its integer routines: 16-bit entries.
    alignas(32) std::array<std::int16_t, DCTSIZE2> multipliers {};
    for (int i = 0; i < DCTSIZE2; ++i)
        multipliers[size_t(i)] = std::int16_t(table[size_t(i)]);
    jpeg_component_info component {};
    component.dct_table = multipliers.data();
    method(cinfo, &component, block.data(), rows.data(), margin);
    return samples;
}

TEST(JpegScaledIdct, EachVectorFormGivesTheLibrarysSamplesOnEveryInstructionSet)
{
    Decompressor opened(PictureFixtures::jpeg(noisyPhoto(16, 16), 90), 8);
    const JpegScaledIdct::Method library[] = {jpeg_idct_3x3, jpeg_idct_5x5, jpeg_idct_6x6, jpeg_idct_7x7, jpeg_idct_10x10, jpeg_idct_12x12, jpeg_idct_14x14};
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        for (const JpegScaledIdct::Method own : library) {
            const int size = JpegScaledIdct::sizeOf(own);
            const JpegScaledIdct::Method vector = JpegScaledIdct::vectorFor(own);
            ASSERT_NE(vector, nullptr);
            for (const Case& c : casesFor(size)) {
                SCOPED_TRACE(testing::Message() << hwy::TargetName(target) << ", " << size << "x" << size << ": " << c.name);
                ASSERT_EQ(samplesOf(vector, &opened.cinfo, c.table, c.block, size), samplesOf(own, &opened.cinfo, c.table, c.block, size));
            }
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

// Only a component whose method is exactly the library's routine of a size gets its vector form:
// the library's vector 8x8 and 4x4 routines, and any routine of someone else, stay.
TEST(JpegScaledIdct, ReplacesOnlyTheLibrarysOwnPlainRoutines)
{
    const QByteArray file = PictureFixtures::jpegLaidOut(noisyPhoto(64, 48), false, 2, 2);
    const struct {
        int scale;
        JpegScaledIdct::Method luma, chroma;
    } scales[] = {
        {3, jpeg_idct_3x3, jpeg_idct_6x6}, {5, jpeg_idct_5x5, jpeg_idct_10x10}, {6, jpeg_idct_6x6, jpeg_idct_12x12}, {7, jpeg_idct_7x7, jpeg_idct_14x14},
        {4, nullptr, nullptr}, {8, nullptr, nullptr},
    };
    for (const auto& s : scales) {
        SCOPED_TRACE(s.scale);
        Decompressor d(file, s.scale);
        const JpegScaledIdct::Method before[] = {d.cinfo.idct->inverse_DCT[0], d.cinfo.idct->inverse_DCT[1], d.cinfo.idct->inverse_DCT[2]};
        if (s.luma) {
            EXPECT_EQ(before[0], s.luma);
            EXPECT_EQ(before[1], s.chroma);
        }
        JpegScaledIdct::allow(false);
        JpegScaledIdct::install(&d.cinfo);
        JpegScaledIdct::allow(true);
        for (int ci = 0; ci < 3; ++ci)
            EXPECT_EQ(d.cinfo.idct->inverse_DCT[ci], before[ci]) << "not allowed: nothing replaced";
        JpegScaledIdct::install(&d.cinfo);
        for (int ci = 0; ci < 3; ++ci)
            EXPECT_EQ(d.cinfo.idct->inverse_DCT[ci], s.luma ? JpegScaledIdct::vectorFor(before[ci]) : before[ci]);
    }
    Decompressor d(file, 5);
    const JpegScaledIdct::Method foreign = [](j_decompress_ptr, jpeg_component_info*, JCOEFPTR, JSAMPARRAY, JDIMENSION) { };
    d.cinfo.idct->inverse_DCT[0] = foreign;
    JpegScaledIdct::install(&d.cinfo);
    EXPECT_EQ(d.cinfo.idct->inverse_DCT[0], foreign);
    EXPECT_NE(d.cinfo.idct->inverse_DCT[1], jpeg_idct_10x10);
}

// Whole decodes with the vector forms give the library's pictures, at every scale the decoder picks,
// for every layout, read row by row, in buffered-image mode (progressive), in bands on spare cores,
// and for the screen.
TEST(JpegScaledIdct, DecodedPicturesAreTheLibrarysAtEveryScale)
{
    const SpareCores::PictureWork working;
    const struct {
        const char* name;
        QByteArray file;
    } files[] = {
        {"4:2:0", PictureFixtures::jpegLaidOut(noisyPhoto(331, 213), false, 2, 2)},
        {"4:2:2", PictureFixtures::jpegLaidOut(noisyPhoto(250, 171), false, 2, 1)},
        {"4:4:4", PictureFixtures::jpegLaidOut(noisyPhoto(203, 190), false, 1, 1)},
        {"grey", PictureFixtures::jpeg(noisyPhoto(217, 129, true), 90)},
        {"progressive 4:2:0", PictureFixtures::jpegLaidOut(noisyPhoto(260, 181), true, 2, 2)},
        {"smooth, quality 50", PictureFixtures::jpeg(PictureFixtures::quadrants(413, 275), 50)},
    };
    const auto decoded = [](const QByteArray& file, int scale, bool vector, bool bands) {
        const std::optional<SourceInfo> info = Decoders::probeJpeg(file);
        EXPECT_TRUE(info);
        const int longSide = std::max(info->width, info->height);
        JpegScaledIdct::allow(vector);
        Decoders::allowJpegBands(bands);
        std::optional<Picture> picture = Decoders::decodeJpeg(file, *info, (longSide * scale + 7) / 8);
        Decoders::allowJpegBands(true);
        JpegScaledIdct::allow(true);
        return picture;
    };
    const auto forScreen = [](const QByteArray& file, int scale, bool vector) {
        const std::optional<SourceInfo> info = Decoders::probeJpeg(file);
        const int longSide = std::max(info->width, info->height);
        JpegScaledIdct::allow(vector);
        std::optional<QImage> image = Decoders::decodeJpegForScreen(file, *info, (longSide * scale) / 8, 1);
        JpegScaledIdct::allow(true);
        return image;
    };
    for (const auto& file : files) {
        ASSERT_FALSE(file.file.isEmpty()) << file.name;
        for (int scale = 1; scale <= 8; ++scale) {
            SCOPED_TRACE(testing::Message() << file.name << " at " << scale << "/8");
            const std::optional<Picture> library = decoded(file.file, scale, false, false);
            ASSERT_TRUE(library);
            for (const bool bands : {false, true}) {
                const std::optional<Picture> vector = decoded(file.file, scale, true, bands);
                ASSERT_TRUE(vector);
                EXPECT_TRUE(NoisyPictures::samePixels(*library, *vector)) << (bands ? "in bands" : "row by row");
            }
            const std::optional<QImage> screenLibrary = forScreen(file.file, scale, false);
            const std::optional<QImage> screenVector = forScreen(file.file, scale, true);
            ASSERT_TRUE(screenLibrary && screenVector);
            EXPECT_EQ(*screenLibrary, *screenVector) << "for the screen";
        }
    }
}

} // namespace
} // namespace ScaledIdctTest
