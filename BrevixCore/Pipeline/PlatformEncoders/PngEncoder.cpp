#include "BrevixCore/Pipeline/PlatformEncoders/PngEncoder.h"

#include "BrevixCore/Pipeline/PlatformEncoders/MetadataBlocks.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ExifWriter.h"
#include "Platform/Process/FaultPoints.h"

#include <cmath>
#include <csetjmp>
#include <exception>
#include <vector>

#include <png.h>

namespace {

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) { }

// Where the file grows. libpng calls append from C: an exception must never unwind through its
// frames, so a failed append is noted here and reported through libpng's own error path.
// The exception is kept and thrown again once libpng is left behind (PngEncoder::encode).
struct PngWriteSink {
    QByteArray* out = nullptr;
    std::exception_ptr error;
};

void append(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngWriteSink*>(png_get_io_ptr(png));
    try {
        FaultPoints::at("png.write");
        sink->out->append(reinterpret_cast<const char*>(data), qsizetype(length));
    } catch (...) {
        sink->error = std::current_exception();
    }
    if (sink->error)
        png_error(png, "the file could not grow"); // jumps back to write(), outside any catch block
}

void flush(png_structp) { }

// One row in the file's layout: 16-bit samples big-endian, straight alpha, alpha dropped when the
// picture is opaque; one grey sample (the red one) in place of three for a grey file.
void fileRow(const Picture& picture, int y, bool alpha, bool grey, uchar* out)
{
    const Picture& p = picture;
    const int colours = grey ? 1 : 3;
    const int channels = colours + (alpha ? 1 : 0);
    if (p.depth == Picture::Depth::eight) {
        const uchar* s = p.row(y);
        for (int x = 0; x < p.width; ++x, s += 4, out += channels) {
            const int a = s[3];
            for (int c = 0; c < colours; ++c)
                out[c] = p.premultiplied && a > 0 && a < 255 ? uchar(std::min(255, (s[c] * 255 + a / 2) / a)) : s[c];
            if (alpha)
                out[colours] = uchar(a);
        }
        return;
    }
    const quint16* s = p.row16(y);
    for (int x = 0; x < p.width; ++x, s += 4, out += 2 * channels) {
        const qint64 a = s[3];
        for (int c = 0; c < channels; ++c) {
            const int from = c < colours ? c : 3;
            qint64 v = s[from];
            if (from < 3 && p.premultiplied && a > 0 && a < 65535)
                v = std::min<qint64>(65535, (v * 65535 + a / 2) / a);
            out[2 * c] = uchar(v >> 8);
            out[2 * c + 1] = uchar(v & 0xff);
        }
    }
}

struct Prepared {
    bool grey = false; // one grey channel, carrying the picture's grey profile
    QByteArray icc;
    MetadataBlocks blocks;
    std::optional<std::pair<double, double>> dpi;
    bool alpha = false;
};

// Releases libpng's structures however write() ends: returning, failing through libpng's jump,
// or leaving by an exception of our own code between the libpng calls.
struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool write(const Picture& picture, const Prepared& prep, PngWriteSink& sink)
{
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!structs.png)
        return false;
    png_structp png = structs.png;
    structs.info = png_create_info_struct(png);
    png_infop info = structs.info;
    const int channels = (prep.grey ? 1 : 3) + (prep.alpha ? 1 : 0);
    std::vector<uchar> row(size_t(picture.width) * size_t(channels) * size_t(picture.bytesPerChannel()));
    png_text xmpText {};
    if (!info || setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &sink, append, flush);
    png_set_benign_errors(png, 1);
    png_set_option(png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8 * picture.bytesPerChannel(),
        prep.grey ? (prep.alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                  : (prep.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB),
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!prep.icc.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
            reinterpret_cast<png_const_bytep>(prep.icc.constData()), png_uint_32(prep.icc.size()));
    else
        png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (prep.dpi)
        png_set_pHYs(png, info, png_uint_32(std::lround(prep.dpi->first / 0.0254)),
            png_uint_32(std::lround(prep.dpi->second / 0.0254)), PNG_RESOLUTION_METER);
    if (!prep.blocks.exif.isEmpty())
        png_set_eXIf_1(png, info, png_uint_32(prep.blocks.exif.size()),
            reinterpret_cast<png_bytep>(const_cast<char*>(prep.blocks.exif.constData())));
    if (!prep.blocks.xmp.isEmpty()) {
        xmpText.compression = PNG_ITXT_COMPRESSION_NONE;
        xmpText.key = const_cast<png_charp>("XML:com.adobe.xmp");
        xmpText.text = const_cast<png_charp>(prep.blocks.xmp.constData());
        xmpText.itxt_length = size_t(prep.blocks.xmp.size());
        png_set_text(png, info, &xmpText, 1);
    }
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        fileRow(picture, y, prep.alpha, prep.grey, row.data());
        png_write_row(png, row.data());
    }
    // Every chunk was written before the image data; given the info again, libpng would write the
    // EXIF a second time after it, and a PNG may hold only one eXIf chunk, before the first IDAT.
    png_write_end(png, nullptr);
    return !sink.error;
}

}

bool PngEncoder::carriesProfile(const QByteArray& icc, bool grey)
{
    if (icc.isEmpty())
        return true;
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!structs.png)
        return false;
    structs.info = png_create_info_struct(structs.png);
    if (!structs.info || setjmp(png_jmpbuf(structs.png)))
        return false;
    // As write() asks: a refused profile is then a warning and left out, never a failed file.
    png_set_benign_errors(structs.png, 1);
    png_set_option(structs.png, PNG_SKIP_sRGB_CHECK_PROFILE, PNG_OPTION_ON);
    png_set_IHDR(structs.png, structs.info, 1, 1, 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_iCCP(structs.png, structs.info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
        reinterpret_cast<png_const_bytep>(icc.constData()), png_uint_32(icc.size()));
    return png_get_valid(structs.png, structs.info, PNG_INFO_iCCP) != 0;
}

QByteArray PngEncoder::encode(const Picture& picture, const QVariantMap& metadata)
{
    if (picture.isNull())
        return {};
    Prepared prep;
    // A picture in a grey profile is written as grey: the only PNG a grey profile may describe.
    prep.grey = ColourProfiles::isGrey(picture.iccProfile) && PixelRows::isGreyscale(picture);
    prep.icc = prep.grey ? picture.iccProfile : ColourProfiles::embeddable(picture.iccProfile);
    prep.blocks = MetadataBlocks::from(metadata);
    prep.blocks.exif = ExifWriter::completed(prep.blocks.exif, { picture.width, picture.height, prep.icc.isEmpty(), false });
    prep.dpi = MetadataBlocks::dpi(metadata);
    prep.alpha = picture.hasTransparency();
    QByteArray bytes;
    PngWriteSink sink;
    sink.out = &bytes;
    const bool written = write(picture, prep, sink);
    if (sink.error)
        std::rethrow_exception(sink.error); // the picture's own failure, such as running out of memory
    if (!written)
        return {};
    return bytes;
}
