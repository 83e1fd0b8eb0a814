/*
 * Builds small image files in memory for tests: a picture of four coloured quadrants is drawn,
 * handed to a format's own library or assembled byte by byte, and returned as a QByteArray. Many
 * encoders here report failure as an empty array. Further functions patch finished files,
 * inserting a chunk, a profile or metadata, or changing header fields, and so take the output of
 * the encoders as input. The DNG builders share one path: a mosaic of the quadrants is written
 * through a callback between setting the tags and closing the directory, then optionally marked as
 * lossless JPEG. Nothing is kept between calls.
 */
#include "support/PictureFixtures.h"

#include "Platform/ImageIO/Exiv2Setup.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <avif/avif.h>
#include <exiv2/exiv2.hpp>
#include <gif_lib.h>
#include <jxl/encode.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <functional>
#include <vector>

namespace PictureFixtures {

// Red is top left, green top right, blue bottom left and white bottom right, so any turn or
// mirroring shows in which colour lies where. With `alpha`, only the white quadrant is translucent
// (64 of 255). Odd sides give the extra column or row to the right or bottom: width 5 splits into
// 2 and 3.
QImage quadrants(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            QColor c = !bottom ? (right ? QColor(0, 255, 0) : QColor(255, 0, 0)) : (right ? QColor(255, 255, 255) : QColor(0, 0, 255));
            if (alpha && right && bottom)
                c.setAlpha(64);
            image.setPixelColor(x, y, c);
        }
    return image;
}

// Quadrants count 0 top left, 1 top right, 2 bottom left, 3 bottom right. The sample is taken at
// the quadrant's middle (x 16 or 48 in a picture 64 wide), away from the borders where lossy
// codecs blend neighbouring colours.
QColor quadrantColour(const QImage& image, int quadrant)
{
    const int x = (quadrant % 2 == 0) ? image.width() / 4 : image.width() * 3 / 4;
    const int y = (quadrant < 2) ? image.height() / 4 : image.height() * 3 / 4;
    return image.pixelColor(x, y);
}

namespace {

// `to` gives the place in the result for each source pixel, not the reverse, so it must reach
// every place once or pixels of `out` stay uninitialised. `swap` exchanges the sides, as the four
// orientations with a quarter turn or transposition need.
QImage remap(const QImage& in, bool swap, const std::function<QPoint(int, int)>& to)
{
    const QImage source = in.convertToFormat(in.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    QImage out(swap ? source.height() : source.width(), swap ? source.width() : source.height(), source.format());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            out.setPixelColor(to(x, y), source.pixelColor(x, y));
    return out;
}

}

// The inverse of what a reader does for the orientation tag: a reader that applies `orientation`
// to the result gets `u` back. For 6 and a 4 x 2 picture, the top left pixel (0, 0) is stored at
// (0, 3), the bottom left of a 2 x 4 picture, and the reader's clockwise turn brings it to the top
// left again. 1 and unknown values return `u` unchanged.
QImage storedForOrientation(const QImage& u, int orientation)
{
    const int w = u.width(), h = u.height();
    switch (orientation) {
    case 2: return remap(u, false, [&](int x, int y) { return QPoint(w - 1 - x, y); });
    case 3: return remap(u, false, [&](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); });
    case 4: return remap(u, false, [&](int x, int y) { return QPoint(x, h - 1 - y); });
    case 5: return remap(u, true, [&](int x, int y) { return QPoint(y, x); });                 // transpose
    case 6: return remap(u, true, [&](int x, int y) { return QPoint(y, w - 1 - x); });         // turned anticlockwise
    case 7: return remap(u, true, [&](int x, int y) { return QPoint(h - 1 - y, w - 1 - x); }); // transverse
    case 8: return remap(u, true, [&](int x, int y) { return QPoint(h - 1 - y, x); });         // turned clockwise
    default: return u;
    }
}

namespace {

// `base` has to stay the first member: jpegFail gets a pointer to it from libjpeg and casts that
// to the whole struct to reach `jump`.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};
// libjpeg's own error_exit ends the process, and a replacement must not return either, so this
// jumps back into encodeJpeg, which then returns an empty array.
void jpegFail(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

struct JpegLayout {
    bool progressive = false;
    int lumaH = 0; // 0 keeps libjpeg's own sampling (2 x 2 for colour)
    int lumaV = 0;
};

// `pixels` holds rows of width * components bytes without padding, and `components` has to match
// `space`.
QByteArray encodeJpeg(int width, int height, int components, J_COLOR_SPACE space, const std::vector<uchar>& pixels, int quality,
    const QByteArray& icc, JpegLayout layout = {})
{
    jpeg_compress_struct cinfo {};
    JpegError error {};
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegFail;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Set after jpeg_set_defaults, which writes the sampling factors itself. The chroma components
    // keep their 1 x 1, so luma 2 x 1 halves the chroma across only and 1 x 1 leaves it at full
    // size.
    if (layout.lumaH > 0) {
        cinfo.comp_info[0].h_samp_factor = layout.lumaH;
        cinfo.comp_info[0].v_samp_factor = layout.lumaV;
    }
    if (layout.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts the profile only between the start of compression and the first scanline.
    if (!icc.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the row.
        JSAMPROW row = const_cast<uchar*>(&pixels[size_t(cinfo.next_scanline) * size_t(width) * size_t(components)]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The memory destination leaves its buffer to the caller, so the bytes are copied out before
    // the free.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(length));
    free(buffer);
    return out;
}

// The image's pixels as rows of 8-bit RGB without padding.
std::vector<uchar> packedRgb(const QImage& image)
{
    // QImage pads its rows to multiples of four bytes (5 RGB pixels take 16 bytes, not 15), so the
    // rows are copied one at a time instead of the whole block.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<uchar> pixels(size_t(rgb.width()) * size_t(rgb.height()) * 3);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(&pixels[size_t(y) * size_t(rgb.width()) * 3], rgb.constScanLine(y), size_t(rgb.width()) * 3);
    return pixels;
}

}

// A greyscale image becomes a one-component file, which is what a grey profile describes; other
// formats are written as RGB, and their alpha is dropped.
QByteArray jpeg(const QImage& image, int quality, const QByteArray& icc)
{
    if (image.format() == QImage::Format_Grayscale8) {
        std::vector<uchar> grey(size_t(image.width()) * size_t(image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(&grey[size_t(y) * size_t(image.width())], image.constScanLine(y), size_t(image.width()));
        return encodeJpeg(image.width(), image.height(), 1, JCS_GRAYSCALE, grey, quality, icc);
    }
    return encodeJpeg(image.width(), image.height(), 3, JCS_RGB, packedRgb(image), quality, icc);
}

// Colour only, at quality 90. Zero for `lumaH` leaves the sampling to libjpeg, whatever `lumaV`
// says.
QByteArray jpegLaidOut(const QImage& image, bool progressive, int lumaH, int lumaV)
{
    return encodeJpeg(image.width(), image.height(), 3, JCS_RGB, packedRgb(image), 90, {}, { progressive, lumaH, lumaV });
}

// The arguments are amounts of ink from 0 to 255, but the samples are stored inverted, as Adobe's
// CMYK JPEGs have them: full ink (255) becomes 0 and bare paper becomes 255.
QByteArray jpegCmyk(int width, int height, int c, int m, int y, int k)
{
    std::vector<uchar> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uchar(255 - c);
        pixels[i + 1] = uchar(255 - m);
        pixels[i + 2] = uchar(255 - y);
        pixels[i + 3] = uchar(255 - k);
    }
    return encodeJpeg(width, height, 4, JCS_CMYK, pixels, 95, {});
}

namespace {

// The io pointer is the QByteArray that png() registered with png_set_write_fn, so the file grows
// there piece by piece.
void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
// An empty function instead of a null pointer, because libpng's default flush would treat the io
// pointer as a FILE.
void pngFlush(png_structp) { }

}

QByteArray png(const QImage& image, bool sixteenBit, const QByteArray& icc)
{
    // An 8-bit greyscale image is written as one grey channel (as a grey profile requires).
    const bool grey = !sixteenBit && image.format() == QImage::Format_Grayscale8;
    // Apart from the grey case the source has four samples per pixel, whether or not alpha is
    // written, so the loops below can step by 4.
    const QImage source = grey ? image : image.convertToFormat(sixteenBit ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    // Asked of the original image, since the converted one has an alpha channel in any case.
    const bool alpha = image.hasAlphaChannel();
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uchar> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, png_uint_32(source.width()), png_uint_32(source.height()), sixteenBit ? 16 : 8,
        grey ? PNG_COLOR_TYPE_GRAY : alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The profile belongs to the chunks ahead of the pixels, so it has to be set before
    // png_write_info writes them.
    if (!icc.isEmpty())
        png_set_iCCP(png, info, "profile", 0, reinterpret_cast<png_const_bytep>(icc.constData()), png_uint_32(icc.size()));
    png_write_info(png, info);
    const int channels = grey ? 1 : alpha ? 4 : 3, bytes = sixteenBit ? 2 : 1;
    row.resize(size_t(source.width()) * size_t(channels * bytes));
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            for (int c = 0; c < channels; ++c) {
                if (sixteenBit) {
                    // PNG stores 16-bit samples high byte first while QImage holds them in the
                    // processor's order, so each is split by hand: 0x1234 becomes 0x12, 0x34.
                    const quint16 v = reinterpret_cast<const quint16*>(source.constScanLine(y))[4 * x + c];
                    row[size_t((x * channels + c) * 2)] = uchar(v >> 8);
                    row[size_t((x * channels + c) * 2 + 1)] = uchar(v & 0xff);
                } else {
                    row[size_t(x * channels + c)] = source.constScanLine(y)[(grey ? 1 : 4) * x + c];
                }
            }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A small valid PNG whose header claims other sides. The pixel data stays that of a 4 x 4 picture,
// so a test can declare huge sides without making a huge file.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray bytes = png(quadrants(4, 4));
    auto put32 = [&](qsizetype at, quint32 v) {
        bytes[at] = char(v >> 24);
        bytes[at + 1] = char(v >> 16);
        bytes[at + 2] = char(v >> 8);
        bytes[at + 3] = char(v);
    };
    // The signature takes 8 bytes, the IHDR chunk's length and type 4 each, so the width starts at
    // byte 16 and the height at 20.
    put32(16, width);
    put32(20, height);
    // The checksum covers the chunk's type and its 13 data bytes, 17 in all from byte 12, and is
    // stored right behind them at 29. Left as it was, it would let a reader reject the header as
    // damaged before looking at the sides.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData() + 12), 17));
    put32(29, crc);
    return bytes;
}

// Puts the profile in by hand, so libpng's checks of a profile on writing do not apply and any
// bytes can be embedded.
QByteArray withIccChunk(const QByteArray& png, const QByteArray& icc)
{
    // Signature, then IHDR's length and type, its data and its checksum: 33 bytes. The profile
    // chunk goes directly behind, ahead of the pixel data as PNG requires.
    const qsizetype ihdrEnd = 8 + 8 + 13 + 4;
    // The first zero ends the profile's name, the second is the compression method (deflate).
    // qCompress puts a four-byte length ahead of the zlib stream, which PNG does not have, so
    // mid(4) removes it.
    QByteArray body = QByteArray("iCCP") + "profile" + '\0' + '\0' + qCompress(icc).mid(4); // zlib's stream
    QByteArray chunk;
    const auto put32 = [](QByteArray& b, quint32 v) {
        b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    };
    // A chunk's length counts its data without the four type bytes, whereas the checksum below
    // includes them.
    put32(chunk, quint32(body.size() - 4));
    chunk.append(body);
    put32(chunk, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return png.left(ihdrEnd) + chunk + png.mid(ihdrEnd);
}

// Inserts an animation control chunk behind IHDR. It merely announces `frames`; no frame chunks
// are added, so the file still holds one picture.
QByteArray withApngFrameCount(const QByteArray& png, int frames)
{
    const qsizetype ihdrEnd = 8 + 8 + 13 + 4;
    QByteArray chunk;
    const auto put32 = [](QByteArray& b, quint32 v) {
        b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    };
    // The data is two 32-bit numbers, the frame count and the number of plays, where 0 means
    // endless.
    put32(chunk, 8);
    QByteArray body("acTL");
    put32(body, quint32(frames));
    put32(body, 0);
    chunk.append(body);
    put32(chunk, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return png.left(ihdrEnd) + chunk + png.mid(ihdrEnd);
}

namespace {

// giflib takes a return value other than `length` as a failed write. UserData is the array passed
// to EGifOpen.
int gifWrite(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

}

QByteArray gif(int width, int height, int frames)
{
    QByteArray out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, gifWrite, &error);
    if (!file)
        return {};
    GifColorType colours[4] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // The version goes out with the header in EGifPutScreenDesc, so it is chosen first; the
    // graphics control extension exists only in GIF89a.
    EGifSetGifVersion(file, true);
    EGifPutScreenDesc(file, width, height, 8, 0, map);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int f = 0; f < frames; ++f) {
        const unsigned char control[4] = { 0x04, 10, 0, 0 }; // 0.1 s, no transparency
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, control);
        EGifPutImageDesc(file, 0, 0, width, height, false, nullptr);
        for (int y = 0; y < height; ++y) {
            // Frame 0 has the colours of quadrants(): indices 0 and 1 above, 2 and 3 below. Each
            // later frame shifts them by one, so frame 1 has green, blue, white and red, and frame
            // 4 equals frame 0.
            for (int x = 0; x < width; ++x)
                line[size_t(x)] = GifPixelType((f + (x >= width / 2) + 2 * (y >= height / 2)) % 4);
            EGifPutLine(file, line.data(), width);
        }
    }
    EGifCloseFile(file, &error);
    // giflib works with its own copy of the colour map, so this one is released here.
    GifFreeMapObject(map);
    return out;
}

QByteArray withGifProfile(const QByteArray& gif, const QByteArray& icc)
{
    // After the header, the logical screen and its colour table.
    const uchar flags = uchar(gif.at(10));
    // Header and logical screen take 6 + 7 bytes. The top flag bit says that a colour table
    // follows, and the low three bits give its size as a power of two: for gif() above they hold
    // 1, so 4 colours of 3 bytes follow and the extension goes in at byte 25.
    const qsizetype start = 13 + ((flags & 0x80) ? 3 * (qsizetype(1) << ((flags & 7) + 1)) : 0);
    QByteArray extension = QByteArray("\x21\xFF\x0B", 3) + "ICCRGBG1012";
    for (qsizetype at = 0; at < icc.size(); at += 255) {
        // GIF data travels in blocks of at most 255 bytes, each behind its length, and an empty
        // block ends the list. A profile of 600 bytes becomes blocks of 255, 255 and 90.
        const QByteArray block = icc.mid(at, 255);
        extension.append(char(block.size())).append(block);
    }
    extension.append('\0');
    return gif.left(start) + extension + gif.mid(start);
}

// libtiff writes to a path here, so the file is made in a temporary folder and read back; the
// folder goes away on return. Each page carries the same picture.
QByteArray tiff(const QImage& image, bool sixteenBit, int pages, const QByteArray& icc)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.tif"));
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return {};
    const bool alpha = image.hasAlphaChannel();
    const QImage source = image.convertToFormat(sixteenBit ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    const int channels = alpha ? 4 : 3;
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(source.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(source.height()));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(sixteenBit ? 16 : 8));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_DEFLATE);
        // Eight rows to a strip, so a picture 48 rows high has six strips and a reader has to join
        // them.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
        if (alpha) {
            // Alpha is declared as not multiplied into the colours, which is how the RGBA formats
            // of QImage above hold it.
            const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
        }
        if (!icc.isEmpty())
            TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
        if (pages > 1) {
            TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            TIFFSetField(t, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(pages));
        }
        const int bytes = sixteenBit ? 2 : 1;
        std::vector<uchar> row(size_t(source.width()) * size_t(channels * bytes));
        for (int y = 0; y < source.height(); ++y) {
            // Source pixels have four samples and the file three or four, so each pixel is copied
            // alone and an unwanted alpha is left behind. 16-bit samples stay in the processor's
            // order, which libtiff expects from its caller.
            for (int x = 0; x < source.width(); ++x)
                std::memcpy(&row[size_t(x * channels * bytes)], source.constScanLine(y) + x * 4 * bytes, size_t(channels * bytes));
            TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
        }
        // Ends the page and starts an empty directory, which is why all tags are set again in each
        // round.
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

namespace {

// The quadrant pattern as an RGGB mosaic: one sample per pixel, of the colour its place in the
// 2 x 2 pattern filters for, 8-bit values times `scale`.
std::vector<uint16_t> quadrantMosaic(int width, int height, int scale)
{
    // `scale` stretches the 8-bit colours to the file's depth: 257 turns 255 into 65535 for 16
    // bits, 16 turns it into 4080, which fits the 4095 of 12 bits.
    const QImage colours = quadrants(width, height);
    std::vector<uint16_t> mosaic;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor c = colours.pixelColor(x, y);
            // Even rows alternate red and green, odd rows green and blue. This has to agree with
            // the CFA pattern in setDngTags, or a reader would swap the colours.
            const int channel = (y % 2 == 0) ? (x % 2 == 0 ? 0 : 1) : (x % 2 == 0 ? 1 : 2);
            mosaic.push_back(uint16_t((channel == 0 ? c.red() : channel == 1 ? c.green() : c.blue()) * scale));
        }
    return mosaic;
}

// The tags of a minimal DNG with one strip of the whole mosaic.
void setDngTags(TIFF* t, int width, int height, int bits, int orientation)
{
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(orientation));
    TIFFSetField(t, TIFFTAG_MAKE, "Tessary");
    TIFFSetField(t, TIFFTAG_MODEL, "Test");
    const uint16_t repeat[] = { 2, 2 };
    TIFFSetField(t, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    // The pattern is red, green, green, blue, in the order quadrantMosaic lays the samples out.
    // The count is passed explicitly because the first byte is zero.
    TIFFSetField(t, TIFFTAG_CFAPATTERN, 4, "\x00\x01\x01\x02");
    const uint8_t version[] = { 1, 4, 0, 0 };
    TIFFSetField(t, TIFFTAG_DNGVERSION, version);
    TIFFSetField(t, TIFFTAG_UNIQUECAMERAMODEL, "Tessary Test");
    // An identity matrix and an equal neutral give no channel a gain over another, so the white
    // quadrant counts as neutral.
    const float matrix[] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    TIFFSetField(t, TIFFTAG_COLORMATRIX1, 9, matrix);
    const float neutral[] = { 1, 1, 1 };
    TIFFSetField(t, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
}

// `writeStrip` runs after the common tags and before the directory is written, so it can add tags
// of its own as well as the pixel data; tiledDng relies on this. Its captures need to live only
// for the duration of the call.
QByteArray writtenDng(int width, int height, int bits, int orientation, const std::function<void(TIFF*)>& writeStrip,
                      bool bigEndian = false)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.dng"));
    // The byte order is fixed in the mode instead of left to the processor, since
    // markedLosslessJpeg reads little-endian files only.
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), bigEndian ? "wb" : "wl");
    if (!t)
        return {};
    setDngTags(t, width, height, bits, orientation);
    writeStrip(t);
    TIFFWriteDirectory(t);
    TIFFClose(t);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A lossless JPEG (SOF3, one component, predictor 1) of `samples`, as DNG files carry their
// mosaic: every difference category has a five-bit code, the difference's bits follow.
QByteArray losslessJpeg(const std::vector<uint16_t>& samples, int width, int height, int bits)
{
    const auto segment = [](QByteArray& out, int marker, const QByteArray& body) {
        // A JPEG segment's length counts its own two bytes too, hence the + 2.
        out.append('\xFF').append(char(marker)).append(char((body.size() + 2) >> 8)).append(char(body.size() + 2));
        out.append(body);
    };
    QByteArray file("\xFF\xD8", 2);
    QByteArray table(1, '\0'); // DC table 0
    // Seventeen codes, all five bits long. Codes of one length are handed out in counting order
    // from zero, so the code of a category is simply its number, and put(category, 5) below needs
    // no table.
    for (int length = 1; length <= 16; ++length)
        table.append(char(length == 5 ? 17 : 0));
    for (int category = 0; category <= 16; ++category)
        table.append(char(category));
    segment(file, 0xC4, table);
    QByteArray frame;
    // The frame header has the sample depth, height before width, then one component with id 1 and
    // sampling 1 x 1.
    frame.append(char(bits)).append(char(height >> 8)).append(char(height)).append(char(width >> 8)).append(char(width));
    frame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0));
    segment(file, 0xC3, frame);
    // The scan header names component 1 with table 0 and selects predictor 1, the left neighbour.
    segment(file, 0xDA, QByteArray("\x01\x01\x00\x01\x00\x00", 6));
    quint32 pending = 0;
    int pendingBits = 0;
    const auto put = [&](quint32 value, int count) {
        // Bits go out from the highest down. A finished byte of 0xFF is followed by a zero,
        // without which a decoder would take it for the start of a marker.
        for (int i = count - 1; i >= 0; --i) {
            pending = pending << 1 | ((value >> i) & 1);
            if (++pendingBits == 8) {
                file.append(char(pending));
                if (pending == 0xFF)
                    file.append('\0');
                pending = 0;
                pendingBits = 0;
            }
        }
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int at = y * width + x;
            // The first sample of a row is predicted from the one above, having no left neighbour,
            // and the very first from half the range: 2048 at 12 bits. A decoder makes the same
            // choices, so they cannot change alone.
            const int predicted = x > 0 ? samples[at - 1] : y > 0 ? samples[at - width] : 1 << (bits - 1);
            const int difference = samples[at] - predicted;
            int category = 0;
            // The category is the number of bits the difference's size needs: 5 gives 3, and so
            // does -5. With 12-bit samples it does not exceed 12.
            while ((1 << category) <= std::abs(difference))
                ++category;
            put(quint32(category), 5);
            // Negative differences are stored offset so that their first bit is 0: -5 in category
            // 3 becomes -5 + 8 - 1 = 2, the bits 010, while +5 is 101. A difference of zero is
            // complete with its code.
            if (category > 0)
                put(quint32(difference > 0 ? difference : difference + (1 << category) - 1), category);
        }
    // The last byte is filled up with ones, as JPEG does ahead of a marker.
    while (pendingBits != 0)
        put(1, 1);
    return file.append("\xFF\xD9", 2);
}

} // namespace

namespace {

// 16 bits per sample and uncompressed, so the samples need no codec. The orientation is recorded
// in the tag alone; the mosaic is the same for all values.
QByteArray mosaicDng(int width, int height, int orientation, bool bigEndian)
{
    const std::vector<uint16_t> mosaic = quadrantMosaic(width, height, 257);
    return writtenDng(width, height, 16, orientation, [&](TIFF* t) {
        for (int y = 0; y < height; ++y)
            TIFFWriteScanline(t, const_cast<uint16_t*>(mosaic.data()) + size_t(y) * size_t(width), uint32_t(y), 0);
    }, bigEndian);
}

} // namespace

QByteArray dng(int width, int height, int orientation)
{
    return mosaicDng(width, height, orientation, false);
}

// Gives a DNG the first four bytes of another TIFF-like format. The body is written in the byte
// order those bytes announce ("MM" for big-endian), so the directory offset behind them and all
// tags still read correctly. A header that is not four bytes long leaves the DNG as it was.
QByteArray dngUnderHeader(int width, int height, QByteArrayView header)
{
    QByteArray bytes = mosaicDng(width, height, 1, header.startsWith("MM"));
    if (bytes.size() >= 4 && header.size() == 4)
        bytes.replace(0, 4, header.toByteArray());
    return bytes;
}

namespace {

// The file's first directory marked as holding lossless JPEG (7), which libtiff would not write raw.
QByteArray markedLosslessJpeg(QByteArray dng)
{
    // Only little-endian files are handled, because u16 below puts the low byte first.
    if (dng.size() < 8 || !dng.startsWith("II"))
        return {};
    const auto u16 = [&dng](qsizetype at) { return quint32(uchar(dng[at])) | quint32(uchar(dng[at + 1])) << 8; };
    // Bytes 4 to 7 of a TIFF hold the offset of its first directory.
    const qsizetype ifd = qsizetype(u16(4) | u16(6) << 16);
    for (quint32 entry = 0; entry < u16(ifd); ++entry) {
        // A directory is a two-byte count followed by entries of 12 bytes: tag, type, count and,
        // from byte 8, the value.
        const qsizetype at = ifd + 2 + 12 * entry;
        if (u16(at) == 259) {
            // Tag 259 is the compression. Its old value, 1 for uncompressed, fits in the low byte,
            // so changing that one byte is enough and no offset in the file moves.
            dng[at + 8] = 7;
            return dng;
        }
    }
    return {};
}

} // namespace

// `share` is the part of the compressed strip that is kept: 1 gives a whole file, 0.5 one whose
// data stops halfway. The tags describe the shortened strip, so the container stays well formed
// and only the decoding runs out of data.
QByteArray losslessDng(int width, int height, double share)
{
    constexpr int bits = 12;
    QByteArray strip = losslessJpeg(quadrantMosaic(width, height, 16), width, height, bits);
    strip.truncate(qsizetype(double(strip.size()) * share));
    // Written uncompressed, then marked as lossless JPEG.
    return markedLosslessJpeg(
        writtenDng(width, height, bits, 1, [&](TIFF* t) { TIFFWriteRawStrip(t, 0, strip.data(), strip.size()); }));
}

// Tiles hold either lossless JPEG data of the quadrants or, with bytesPerTile above zero, that
// many zero bytes. In the second case there is nothing to decode, but the file's structure is
// complete.
QByteArray tiledDng(int width, int height, const DngTiles& tiles)
{
    constexpr int bits = 12;
    const int side = tiles.side;
    // The zero-filled form skips the mosaic, so that large declared sides do not cost memory for
    // every sample.
    const std::vector<uint16_t> mosaic = tiles.bytesPerTile > 0 ? std::vector<uint16_t>() : quadrantMosaic(width, height, 16);
    return markedLosslessJpeg(writtenDng(width, height, bits, 1, [&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(side));
        TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(side));
        // Rounded up, so a part tile at the edge counts as one: width 100 with side 64 gives 2.
        const int across = (width + side - 1) / side;
        const int down = (height + side - 1) / side;
        std::vector<uint16_t> tile(size_t(side) * size_t(side));
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                QByteArray data(tiles.bytesPerTile, '\0');
                if (tiles.bytesPerTile == 0) {
                    // Past the picture's edge a tile repeats its last sample, as cameras pad them.
                    for (int y = 0; y < side; ++y)
                        for (int x = 0; x < side; ++x)
                            tile[size_t(y * side + x)] = mosaic[size_t(qMin(ty * side + y, height - 1) * width + qMin(tx * side + x, width - 1))];
                    data = losslessJpeg(tile, side, side, bits);
                }
                // TIFF numbers its tiles along each row from the top left, so tile (1, 2) of a
                // file 3 across is number 7.
                TIFFWriteRawTile(t, uint32_t(ty * across + tx), data.data(), data.size());
            }
    }));
}

// One file per format, each showing the quadrants at 64 x 48 and paired with a file name
// extension, so that one test can loop over them all.
std::vector<FormatSample> everyInputFormat()
{
    const QImage picture = quadrants(64, 48);
    return {
        {"jpg", jpeg(picture)}, {"png", png(picture)}, {"gif", gif(64, 48, 1)}, {"bmp", bmp(picture)},
        {"webp", webp(picture, false)}, {"tif", tiff(picture)}, {"heic", heic(picture)}, {"avif", avif(picture)},
        {"jxl", jxl(picture)}, {"dng", tiledDng(64, 48, {})},
    };
}

// Converted to RGB32 first, which has no alpha, so the file is opaque whatever the image was.
QByteArray bmp(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return out;
}

// The lossy form uses quality 90. The output belongs to libwebp's allocator, so it is copied and
// then released with WebPFree; a failed encode has size 0 and gives an empty array.
QByteArray webp(const QImage& image, bool lossless)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    uint8_t* output = nullptr;
    const size_t size = lossless ? WebPEncodeLosslessRGBA(rgba.constBits(), rgba.width(), rgba.height(), int(rgba.bytesPerLine()), &output)
                                 : WebPEncodeRGBA(rgba.constBits(), rgba.width(), rgba.height(), int(rgba.bytesPerLine()), 90, &output);
    QByteArray out(reinterpret_cast<const char*>(output), qsizetype(size));
    WebPFree(output);
    return out;
}

QByteArray animatedWebp(int width, int height, int frames)
{
    WebPAnimEncoderOptions options;
    WebPAnimEncoderOptionsInit(&options);
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(width, height, &options);
    WebPConfig config;
    WebPConfigInit(&config);
    config.lossless = 1;
    for (int f = 0; f < frames; ++f) {
        // Each frame is turned a quarter further, so neighbouring frames differ. A quarter turn
        // swaps the sides, and scaling brings them back to those of the canvas, which the encoder
        // requires.
        const QImage frame = quadrants(width, height).transformed(QTransform().rotate(90.0 * f)).scaled(width, height);
        WebPPicture picture;
        WebPPictureInit(&picture);
        picture.width = width;
        picture.height = height;
        // Makes the import fill the ARGB samples, which lossless coding works on, instead of YUV
        // ones.
        picture.use_argb = 1;
        const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888);
        WebPPictureImportRGBA(&picture, rgba.constBits(), int(rgba.bytesPerLine()));
        WebPAnimEncoderAdd(encoder, &picture, f * 100, &config);
        WebPPictureFree(&picture);
    }
    // Frames are added with their start times in milliseconds, so the last one has no end until
    // this empty call: with 3 frames it lasts from 200 to 300.
    WebPAnimEncoderAdd(encoder, nullptr, frames * 100, nullptr);
    WebPData data;
    WebPDataInit(&data);
    WebPAnimEncoderAssemble(encoder, &data);
    QByteArray out(reinterpret_cast<const char*>(data.bytes), qsizetype(data.size));
    WebPDataClear(&data);
    WebPAnimEncoderDelete(encoder);
    return out;
}

// A negative angle or mode leaves that transform out. Otherwise the property is only recorded, the
// angle in quarter turns anticlockwise, and the pixels are stored as given, so a reader has to
// apply it.
QByteArray avif(const QImage& image, int irotAngle, int imirMode)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    avifImage* picture = avifImageCreate(uint32_t(rgba.width()), uint32_t(rgba.height()), 8, AVIF_PIXEL_FORMAT_YUV444);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, picture);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.pixels = const_cast<uint8_t*>(rgba.constBits());
    rgb.rowBytes = uint32_t(rgba.bytesPerLine());
    // An opaque image gets no alpha plane, so a reader sees a file without transparency.
    rgb.ignoreAlpha = !image.hasAlphaChannel();
    avifImageRGBToYUV(picture, &rgb);
    if (irotAngle >= 0) {
        // libavif goes by the flag and ignores the angle without it; the mirror below works the
        // same way.
        picture->transformFlags |= AVIF_TRANSFORM_IROT;
        picture->irot.angle = uint8_t(irotAngle);
    }
    if (imirMode >= 0) {
        picture->transformFlags |= AVIF_TRANSFORM_IMIR;
        picture->imir.mode = uint8_t(imirMode);
    }
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    // The finest quantizer and the unreduced chroma (YUV444) chosen above keep the quadrants'
    // colours and borders close to the original.
    encoder->minQuantizer = encoder->maxQuantizer = 0;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = 0;
    avifRWData output = AVIF_DATA_EMPTY;
    QByteArray out;
    if (avifEncoderWrite(encoder, picture, &output) == AVIF_RESULT_OK)
        out = QByteArray(reinterpret_cast<const char*>(output.data), qsizetype(output.size));
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    avifImageDestroy(picture);
    return out;
}

// The result is a bare little-endian TIFF structure without JPEG's "Exif" prefix, in the form that
// avifWithExif and heic take as their `exif` argument.
QByteArray exifBlock(const QString& make, const QString& dateTimeOriginal)
{
    Exiv2::ExifData data;
    data["Exif.Image.Make"] = make.toStdString();
    data["Exif.Photo.DateTimeOriginal"] = dateTimeOriginal.toStdString();
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
}

QByteArray avifWithExif(const QImage& image, const QByteArray& exif)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    avifImage* picture = avifImageCreate(uint32_t(rgba.width()), uint32_t(rgba.height()), 8, AVIF_PIXEL_FORMAT_YUV444);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, picture);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.ignoreAlpha = AVIF_TRUE;
    rgb.pixels = const_cast<uint8_t*>(rgba.constBits());
    rgb.rowBytes = uint32_t(rgba.bytesPerLine());
    avifImageRGBToYUV(picture, &rgb);
    // Attached before the encoder gets the picture, since the metadata is written along with it.
    avifImageSetMetadataExif(picture, reinterpret_cast<const uint8_t*>(exif.constData()), size_t(exif.size()));
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    avifRWData output = AVIF_DATA_EMPTY;
    QByteArray out;
    if (avifEncoderWrite(encoder, picture, &output) == AVIF_RESULT_OK)
        out = QByteArray(reinterpret_cast<const char*>(output.data), qsizetype(output.size));
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    avifImageDestroy(picture);
    return out;
}

QByteArray animatedAvif(int width, int height, int frames)
{
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    // Ten ticks to the second, and each frame is added with a duration of one tick, so it shows
    // for 0.1 s.
    encoder->timescale = 10;
    bool ok = true;
    for (int f = 0; f < frames && ok; ++f) {
        const QImage rgba = quadrants(width, height).convertToFormat(QImage::Format_RGBA8888);
        avifImage* picture = avifImageCreate(uint32_t(width), uint32_t(height), 8, AVIF_PIXEL_FORMAT_YUV420);
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, picture);
        rgb.format = AVIF_RGB_FORMAT_RGBA;
        rgb.ignoreAlpha = AVIF_TRUE;
        rgb.pixels = const_cast<uint8_t*>(rgba.constBits());
        rgb.rowBytes = uint32_t(rgba.bytesPerLine());
        avifImageRGBToYUV(picture, &rgb);
        // A failed frame ends the loop and skips the finish below, so the result is empty and not
        // a shorter animation.
        ok = avifEncoderAddImage(encoder, picture, 1, AVIF_ADD_IMAGE_FLAG_NONE) == AVIF_RESULT_OK;
        avifImageDestroy(picture);
    }
    avifRWData output = AVIF_DATA_EMPTY;
    QByteArray out;
    if (ok && avifEncoderFinish(encoder, &output) == AVIF_RESULT_OK)
        out = QByteArray(reinterpret_cast<const char*>(output.data), qsizetype(output.size));
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    return out;
}

namespace {

heif_error heifWrite(heif_context*, const void* data, size_t size, void* userdata)
{
    static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
    return { heif_error_Ok, heif_suberror_Unspecified, "" };
}

}

// `images` is the number of top-level pictures, all with the same pixels. The result is empty when
// libheif has no HEVC encoder or an image fails to encode.
QByteArray heic(const QImage& image, int images, const QByteArray& exif)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const bool alpha = image.hasAlphaChannel();
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    QByteArray out;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, 95);
        heif_image* picture = nullptr;
        heif_image_create(rgba.width(), rgba.height(), heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &picture);
        heif_image_add_plane(picture, heif_channel_interleaved, rgba.width(), rgba.height(), 8);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        // The source has four bytes per pixel and the plane three when there is no alpha. The
        // plane's rows may be padded as well, so its own stride is used.
        for (int y = 0; y < rgba.height(); ++y)
            for (int x = 0; x < rgba.width(); ++x)
                std::memcpy(plane + y * stride + x * (alpha ? 4 : 3), rgba.constScanLine(y) + 4 * x, alpha ? 4 : 3);
        bool encoded = true;
        for (int i = 0; i < images; ++i) {
            heif_image_handle* handle = nullptr;
            // After a failure the remaining rounds encode nothing, and the writing below is
            // skipped.
            encoded = encoded && heif_context_encode_image(context, picture, encoder, nullptr, &handle).code == heif_error_Ok;
            // The metadata goes to the first image, which libheif makes the primary one.
            if (encoded && i == 0 && !exif.isEmpty())
                heif_context_add_exif_metadata(context, handle, exif.constData(), int(exif.size()));
            if (handle)
                heif_image_handle_release(handle);
        }
        if (encoded) {
            heif_writer writer { 1, heifWrite };
            heif_context_write(context, &writer, &out);
        }
        heif_image_release(picture);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return out;
}

QByteArray jxl(const QImage& image, int orientation)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const bool alpha = image.hasAlphaChannel();
    JxlEncoder* encoder = JxlEncoderCreate(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(rgba.width());
    info.ysize = uint32_t(rgba.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    // The alpha depth and the extra channel have to agree with each other and with the channel
    // count of the pixel format below.
    info.alpha_bits = alpha ? 8 : 0;
    info.num_extra_channels = alpha ? 1 : 0;
    // Lossless coding requires this: otherwise the encoder converts the colours to its own
    // internal space.
    info.uses_original_profile = JXL_TRUE;
    // Only recorded. The pixels go in unturned, so a caller who wants an upright result passes an
    // image from storedForOrientation.
    info.orientation = JxlOrientation(orientation);
    QByteArray out;
    if (JxlEncoderSetBasicInfo(encoder, &info) == JXL_ENC_SUCCESS) {
        JxlColorEncoding colour;
        JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
        JxlEncoderSetColorEncoding(encoder, &colour);
        JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder, nullptr);
        JxlEncoderSetFrameLossless(settings, JXL_TRUE);
        JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 1);
        std::vector<uchar> pixels;
        for (int y = 0; y < rgba.height(); ++y)
            for (int x = 0; x < rgba.width(); ++x)
                for (int c = 0; c < (alpha ? 4 : 3); ++c)
                    pixels.push_back(rgba.constScanLine(y)[4 * x + c]);
        const JxlPixelFormat format { uint32_t(alpha ? 4 : 3), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0 };
        JxlEncoderAddImageFrame(settings, &format, pixels.data(), pixels.size());
        // Says that no further frames come; without it the loop below would not reach the end of
        // the file.
        JxlEncoderCloseInput(encoder);
        out.resize(4096);
        uint8_t* next = reinterpret_cast<uint8_t*>(out.data());
        size_t avail = size_t(out.size());
        JxlEncoderStatus status;
        while ((status = JxlEncoderProcessOutput(encoder, &next, &avail)) == JXL_ENC_NEED_MORE_OUTPUT) {
            // Growing the array may move it, so the position is kept as a count of bytes and the
            // pointer is worked out anew. With all 4096 bytes used, the array grows to 8192 and
            // writing goes on at 4096 with 4096 free.
            const qsizetype used = next - reinterpret_cast<uint8_t*>(out.data());
            out.resize(out.size() * 2);
            next = reinterpret_cast<uint8_t*>(out.data()) + used;
            avail = size_t(out.size() - used);
        }
        out.truncate(next - reinterpret_cast<uint8_t*>(out.data()));
        if (status != JXL_ENC_SUCCESS)
            out.clear();
    }
    JxlEncoderDestroy(encoder);
    return out;
}

// Adds the fields that are set in `m` to a copy of `file` and leaves its other metadata as it was.
// Anything Exiv2 throws, for instance for a format it cannot write, becomes an empty array.
QByteArray withMetadata(const QByteArray& file, const Metadata& m)
{
    Exiv2Setup::ensure();
    // Held until the return, since reading and writing the metadata below both use Exiv2's XMP
    // toolkit, which is not safe to use from several threads at once.
    const std::lock_guard xmpLock(Exiv2Setup::xmpLock());
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()), long(file.size()));
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        if (m.orientation)
            exif["Exif.Image.Orientation"] = uint16_t(*m.orientation);
        if (!m.make.isEmpty())
            exif["Exif.Image.Make"] = m.make.toStdString();
        if (!m.model.isEmpty())
            exif["Exif.Image.Model"] = m.model.toStdString();
        if (!m.artist.isEmpty())
            exif["Exif.Image.Artist"] = m.artist.toStdString();
        if (!m.copyright.isEmpty())
            exif["Exif.Image.Copyright"] = m.copyright.toStdString();
        if (!m.dateTimeOriginal.isEmpty())
            exif["Exif.Photo.DateTimeOriginal"] = m.dateTimeOriginal.toStdString();
        if (!m.lensModel.isEmpty())
            exif["Exif.Photo.LensModel"] = m.lensModel.toStdString();
        if (m.exposureTime)
            exif["Exif.Photo.ExposureTime"] = Exiv2::floatToRationalCast(float(*m.exposureTime));
        // Stored in tenths: 2.8 becomes 28/10.
        if (m.fNumber)
            exif["Exif.Photo.FNumber"] = Exiv2::URational(int(*m.fNumber * 10), 10);
        if (m.iso)
            exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(*m.iso);
        // Exif holds an angle as three fractions. 48.8584 has 48 degrees, 51.504 minutes and so
        // 30.24 seconds, written as "48/1 51/1 3024/100".
        const auto dms = [](double degrees) {
            const int d = int(degrees);
            const double minutes = (degrees - d) * 60;
            const int mi = int(minutes);
            const int centiseconds = int(std::lround((minutes - mi) * 60 * 100));
            return QStringLiteral("%1/1 %2/1 %3/100").arg(d).arg(mi).arg(centiseconds).toStdString();
        };
        // A position needs both values. Exif's fractions are unsigned, so the sign goes into the
        // reference letter and the size alone into the number.
        if (m.latitude && m.longitude) {
            exif["Exif.GPSInfo.GPSLatitudeRef"] = *m.latitude >= 0 ? "N" : "S";
            Exiv2::URationalValue latitude;
            latitude.read(dms(std::fabs(*m.latitude)));
            exif["Exif.GPSInfo.GPSLatitude"] = latitude;
            exif["Exif.GPSInfo.GPSLongitudeRef"] = *m.longitude >= 0 ? "E" : "W";
            Exiv2::URationalValue longitude;
            longitude.read(dms(std::fabs(*m.longitude)));
            exif["Exif.GPSInfo.GPSLongitude"] = longitude;
        }
        if (!m.iptcCity.isEmpty())
            image->iptcData()["Iptc.Application2.City"] = m.iptcCity.toStdString();
        for (const QString& keyword : m.iptcKeywords) {
            Exiv2::StringValue value(keyword.toStdString());
            // Keywords may repeat in IPTC, so each is added as an entry of its own; assigning
            // through the key would keep replacing one.
            image->iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
        }
        if (!m.xmpCreator.isEmpty())
            image->xmpData()["Xmp.dc.creator"] = m.xmpCreator.toStdString();
        image->writeMetadata();
        // The image works on memory and not on a file, so the changed bytes are fetched from its
        // io object after writeMetadata.
        Exiv2::BasicIo& io = image->io();
        io.open();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf buffer = io.read(long(io.size()));
        io.close();
        return QByteArray(reinterpret_cast<const char*>(buffer.pData_), qsizetype(buffer.size_));
    } catch (...) {
        return {};
    }
}

namespace {

// The first call, without a buffer, only reports the size, and the second fills the array. The
// profile is closed here, so callers must not use it afterwards.
QByteArray saveProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    cmsSaveProfileToMem(profile, out.data(), &size);
    cmsCloseProfile(profile);
    return out;
}

// Type 4 takes gamma, a, b, c, d and means (a * x + b) ^ gamma from d upwards and c * x below,
// which is the sRGB curve with its straight start: 0.02 gives 0.02 / 12.92, about 0.0015. The
// caller frees the curve.
cmsToneCurve* srgbCurve()
{
    const cmsFloat64Number parameters[5] = { 2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045 };
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

}

QByteArray displayP3Profile()
{
    const cmsCIExyY white { 0.3127, 0.3290, 1.0 };
    const cmsCIExyYTRIPLE primaries { { 0.680, 0.320, 1.0 }, { 0.265, 0.690, 1.0 }, { 0.150, 0.060, 1.0 } };
    cmsToneCurve* curve = srgbCurve();
    // One curve serves all three channels, so it is freed once. Little CMS stores its own copies
    // of curves and text, which is why both can go before the profile is saved.
    cmsToneCurve* curves[3] = { curve, curve, curve };
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Display P3 (test)");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsFreeToneCurve(curve);
    return saveProfile(profile);
}

// A `gamma` of zero or less selects the sRGB curve. The white point is D50, that of the ICC
// connection space.
QByteArray greyProfile(double gamma)
{
    cmsToneCurve* curve = gamma > 0 ? cmsBuildGamma(nullptr, gamma) : srgbCurve();
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return saveProfile(profile);
}

// Returns the path so that a call can stand where a path is expected, or an empty string when the
// file does not open or takes fewer bytes than given. The file is closed by the time the caller
// has the result.
QString write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

}
