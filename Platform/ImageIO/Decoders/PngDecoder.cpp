// PNG and APNG through libpng, for every file the direct road (PngDirect.cpp) does not take.
// libpng reads the still picture (for an APNG, its default image); the frame count of an APNG comes
// from its acTL chunk, which we find by walking the chunks ourselves. A picture wanted at a fraction
// of its size is averaged down by a whole factor while its rows are read, the way a JPEG scales in
// its DCT, so that it never lies in memory whole.
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/ImageIO/Decoders/ProfileMending.h"
#include "Platform/ImageIO/ImageLimits.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct Reader {
    const uchar* data;
    qsizetype size;
    qsizetype at;
};

void readBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (qsizetype(count) > reader->size - reader->at)
        png_error(png, "read past end");
    std::memcpy(out, reader->data + reader->at, count);
    reader->at += qsizetype(count);
}

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) { }

// libpng's allocations, noted when one fails: libpng itself only reports a failure to read.
png_voidp allocate(png_structp png, png_alloc_size_t size)
{
    void* block = std::malloc(size);
    if (!block)
        *static_cast<bool*>(png_get_mem_ptr(png)) = true;
    return block;
}

void release(png_structp, png_voidp block)
{
    std::free(block);
}

quint32 bigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The frame count an APNG declares before its image data; 1 for a still PNG.
int apngFrameCount(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = bigEndian32(data + at);
        const char* type = reinterpret_cast<const char*>(data + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "acTL", 4) == 0 && length >= 8 && at + 8 + 4 <= bytes.size()) {
            const quint32 frames = bigEndian32(data + at + 8);
            return frames < 1 ? 1 : int(qMin<quint32>(frames, ImageLimits::kMaxFrameCount));
        }
        if (length > quint32(bytes.size()))
            break;
        at += 12 + qsizetype(length);
    }
    return 1;
}

struct Session {
    bool outOfMemory = false;
    png_structp png = nullptr;
    png_infop info = nullptr;
    Reader reader;

    explicit Session(QByteArrayView bytes)
        : reader { reinterpret_cast<const uchar*>(bytes.data()), bytes.size(), 0 }
    {
        png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning, &outOfMemory, allocate, release);
        if (png)
            info = png_create_info_struct(png);
        if (info) {
            png_set_read_fn(png, &reader, readBytes);
            // Declared sizes are judged by ImageLimits, not by libpng's default million.
            png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
            png_set_chunk_malloc_max(png, 16 << 20);
        }
    }
    ~Session() { png_destroy_read_struct(&png, &info, nullptr); }
    bool ok() const { return png && info; }
};

bool readHeader(Session& s, SourceInfo* out)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_info(s.png, s.info);
    out->width = int(qMin<png_uint_32>(png_get_image_width(s.png, s.info), 0x7fffffff));
    out->height = int(qMin<png_uint_32>(png_get_image_height(s.png, s.info), 0x7fffffff));
    const int colorType = png_get_color_type(s.png, s.info);
    const int bitDepth = png_get_bit_depth(s.png, s.info);
    out->bitDepth = colorType == PNG_COLOR_TYPE_PALETTE ? 8 : bitDepth;
    out->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(s.png, s.info, PNG_INFO_tRNS);
    out->colorModel = (colorType & PNG_COLOR_MASK_COLOR) ? QStringLiteral("RGB") : QStringLiteral("Gray");
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(s.png, s.info, &name, &compression, &profile, &profileLength) && profile)
        out->iccProfile = QByteArray(reinterpret_cast<const char*>(profile), int(profileLength));
    else if (!png_get_valid(s.png, s.info, PNG_INFO_sRGB)) // libpng drops a profile whose header it refuses
        out->iccProfile = ProfileMending::pngChunkProfile({reinterpret_cast<const char*>(s.reader.data), s.reader.size});
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    if (png_get_pHYs(s.png, s.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX > 0 && resY > 0) {
        out->dpiX = resX * 0.0254;
        out->dpiY = resY * 0.0254;
    }
    return true;
}

// How libpng hands over the rows once its transforms are set: RGBA, 8 or 16 bits.
struct Layout {
    bool sixteen = false;
    int passes = 1;
    size_t rowBytes = 0;
};

bool prepare(Session& s, Layout* layout)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_info(s.png, s.info);
    const int colorType = png_get_color_type(s.png, s.info);
    layout->sixteen = png_get_bit_depth(s.png, s.info) == 16;
    png_set_expand(s.png);
    if (!(colorType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(s.png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_add_alpha(s.png, layout->sixteen ? 0xffff : 0xff, PNG_FILLER_AFTER);
    if (layout->sixteen && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_swap(s.png);
    layout->passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    layout->rowBytes = png_get_rowbytes(s.png, s.info);
    return true;
}

bool readAllRows(Session& s, int passes, Picture* picture)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < picture->height; ++y)
            png_read_row(s.png, picture->row(y), nullptr);
    return true;
}

bool readOneRow(Session& s, uchar* row)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_row(s.png, row, nullptr);
    return true;
}

bool readPixels(Session& s, Picture* picture, const SourceInfo& info, int minLongEdge)
{
    Layout layout;
    if (!prepare(s, &layout))
        return false;
    const Picture::Depth depth = layout.sixteen ? Picture::Depth::sixteen : Picture::Depth::eight;
    // Interlaced rows come in seven passes over the whole picture: those are read whole.
    const int k = layout.passes == 1 ? PngDirect::shrinkFactor(info.width, info.height, minLongEdge) : 1;
    auto allocated = Picture::allocate((info.width + k - 1) / k, (info.height + k - 1) / k, depth);
    if (!allocated || layout.rowBytes != size_t(info.width) * size_t(allocated->bytesPerPixel()))
        return false;
    *picture = std::move(*allocated);
    if (k == 1)
        return readAllRows(s, layout.passes, picture);
    const auto nextRow = [&s](auto* row) { return readOneRow(s, reinterpret_cast<uchar*>(row)); };
    return layout.sixteen ? PngDirect::shrinkRows<quint16>(info.width, info.height, k, picture, 0, picture->height, nextRow)
                          : PngDirect::shrinkRows<uchar>(info.width, info.height, k, picture, 0, picture->height, nextRow);
}

}

std::optional<SourceInfo> Decoders::probePng(QByteArrayView bytes)
{
    Session session(bytes);
    SourceInfo info;
    if (!session.ok() || !readHeader(session, &info))
        return std::nullopt;
    info.frameCount = apngFrameCount(bytes);
    info.metadataFromFile = true;
    return info;
}

std::optional<Picture> Decoders::decodePng(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    if (std::optional<Picture> picture = PngDirect::decode(bytes, info, minLongEdge)) {
        picture->iccProfile = keptProfile(info.iccProfile, info.colorModel);
        return picture;
    }
    return decodePngThroughLibpng(bytes, info, minLongEdge);
}

std::optional<Picture> Decoders::decodePngThroughLibpng(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    Session session(bytes);
    Picture picture;
    if (!session.ok() || !readPixels(session, &picture, info, minLongEdge)) {
        if (session.outOfMemory)
            throw std::bad_alloc();
        return std::nullopt;
    }
    picture.iccProfile = keptProfile(info.iccProfile, info.colorModel);
    return picture;
}
