// A JPEG file of several scans is read into its coefficient arrays in buffered-image mode, while a
// spare core makes their pages present: its pixels must stay those of libjpeg's own decode of the
// file, started and read the plain way, whole or shrunk, and the rows its look check asks for too.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Threads/SpareCores.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <random>

namespace {

// Every colour byte is random, so neighbouring pixels have nothing in common and a misplaced row
// or block shows. The seed comes from the size, which keeps the picture the same from run to run.
// Only width * 3 bytes of a row are written; the padding after them is left alone.
QImage grainy(int width, int height, bool grey = false)
{
    QImage image(width, height, QImage::Format_RGB888);
    std::mt19937 random(unsigned(width * 31 + height));
    std::uniform_int_distribution<int> value(0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            image.scanLine(y)[x] = uchar(value(random));
    return grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

// libjpeg's decode with the settings of ours (RGBA out, the accurate inverse DCT), not buffered.
std::optional<QByteArray> libjpegPlainDecode(const QByteArray& file, int scale, int* width, int* height)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a fatal error, so this reference decode is only for
    // files libjpeg can read, and a failure does not come back as an empty result.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from these bytes without copying them, so the file must stay alive
    // until the decompressor is destroyed.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.constData()), (unsigned long)file.size());
    jpeg_read_header(&cinfo, TRUE);
    // These settings belong between the header and the start: reading the header resets them to
    // defaults, and starting fixes the output size from them.
    cinfo.scale_num = unsigned(scale);
    cinfo.scale_denom = 8;
    cinfo.out_color_space = JCS_EXT_RGBA;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);
    *width = int(cinfo.output_width);
    *height = int(cinfo.output_height);
    QByteArray pixels(qsizetype(*width) * *height * 4, Qt::Uninitialized);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Worked out anew for each row, since output_scanline moves on with every read. Rows are
        // packed without padding: row y begins at y * width * 4.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data()) + qsizetype(cinfo.output_scanline) * *width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// Row y of the picture is held against row firstRow + y of the plain decode, so a band can be
// compared with the whole picture. The loop follows the picture's own height, which the caller
// checks for whole decodes. A failed ASSERT leaves this helper, not the test that called it.
void expectLibjpegPixels(const Picture& picture, const QByteArray& plain, int width, int height, int firstRow = 0)
{
    ASSERT_EQ(picture.width, width);
    for (int y = 0; y < picture.height; ++y)
        ASSERT_EQ(std::memcmp(picture.row(y), plain.constData() + qsizetype(firstRow + y) * width * 4, size_t(width) * 4), 0)
            << "row " << firstRow + y;
    (void)height;
}

} // namespace

TEST(JpegScansDecode, GivesThePixelsOfLibjpegsPlainDecode)
{
    const struct {
        const char* name;
        QByteArray file;
    } files[] = {
        {"progressive 4:2:0", PictureFixtures::jpegLaidOut(grainy(1203, 805), true, 2, 2)},
        {"progressive 4:2:2", PictureFixtures::jpegLaidOut(grainy(333, 211), true, 2, 1)},
        {"progressive 4:4:4", PictureFixtures::jpegLaidOut(grainy(90, 301), true, 1, 1)},
        {"progressive grey", PictureFixtures::jpegLaidOut(grainy(257, 129, true), true, 1, 1)},
        {"one scan", PictureFixtures::jpegLaidOut(grainy(301, 190), false, 2, 2)},
    };
    for (const bool spareCores : { false, true }) {
        // Empty on the first pass and filled on the second, so the same files are decoded without
        // and with picture work declared; it lasts until the end of the pass.
        std::optional<SpareCores::PictureWork> working;
        if (spareCores)
            working.emplace();
        for (const auto& file : files) {
            ASSERT_FALSE(file.file.isEmpty()) << file.name;
            const std::optional<SourceInfo> info = Decoders::probeJpeg(file.file);
            ASSERT_TRUE(info) << file.name;
            const int longSide = std::max(info->width, info->height);
            for (const int scale : { 8, 5, 4 }) {
                SCOPED_TRACE(testing::Message() << file.name << " at " << scale << "/8" << (spareCores ? ", spare cores" : ""));
                int width = 0, height = 0;
                const std::optional<QByteArray> plain = libjpegPlainDecode(file.file, scale, &width, &height);
                // Rounded up as libjpeg rounds its sides: 1203 at 5/8 is 751.875, and (6015 + 7) /
                // 8 gives 752, the width of the plain decode.
                const std::optional<Picture> ours = Decoders::decodeJpeg(file.file, *info, (longSide * scale + 7) / 8);
                ASSERT_TRUE(plain && ours);
                ASSERT_EQ(ours->height, height);
                expectLibjpegPixels(*ours, *plain, width, height);
            }
            // The look check's rows of the same file, at full size.
            int width = 0, height = 0;
            const std::optional<QByteArray> plain = libjpegPlainDecode(file.file, 8, &width, &height);
            // Two ranges with a gap, the second reaching the last row: for 805 rows they are 268
            // from row 0 and 403 from row 402, so rows 268 to 401 are skipped. Subtracting height
            // / 2 keeps the last row of an odd height.
            const QList<RowRange> ranges{ { 0, height / 3 }, { height / 2, height - height / 2 } };
            const std::optional<QList<Picture>> bands = Decoders::decodeJpegRows(file.file, *info, ranges);
            ASSERT_TRUE(plain && bands) << file.name;
            // Bands are matched to ranges by position, so they must come back in the order asked
            // for.
            for (qsizetype i = 0; i < ranges.size(); ++i)
                expectLibjpegPixels((*bands)[i], *plain, width, height, ranges[i].first);
        }
    }
}
