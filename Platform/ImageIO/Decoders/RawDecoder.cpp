// Camera RAW through LibRaw: developed with the camera's white balance into 16-bit sRGB, at half
// size when the caller wants a picture no larger than that. LibRaw is told not to turn the picture:
// its orientation is reported and applied later with every other format's.
//
// LibRaw reports damaged image data (a cut file, a broken strip) only through its data-error
// callback and count: its return codes still say success and the missing data becomes bands of
// white and black, or, where a loader gives up quietly, the mosaic is left as it was allocated.
// That buffer is cleared before the loader starts (it may hold an earlier picture's pixels), so a
// mosaic the loader never reached reads as zeros: such a file is damaged, not a picture. A file
// whose data cannot cover the size it declares is refused before LibRaw allocates that size.
// Its messages go to our log, never to stderr.
#include "Platform/ImageIO/Decoders/BoxLayout.h"
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/DecoderLog.h"
#include "Platform/ImageIO/ImageLimits.h"

#include <libraw/libraw.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

// The file's bytes as LibRaw reads them. While a mosaic is being unpacked, the first seek that
// finds the mosaic's buffer allocated is LibRaw's move to the start of the data, just before the
// loader fills the buffer: the buffer is cleared there. (LibRaw allocates it with malloc, and
// offers no way to have it cleared.)
class RawStream : public LibRaw_buffer_datastream {
public:
    RawStream(QByteArrayView bytes, LibRaw* owner)
        : LibRaw_buffer_datastream(const_cast<char*>(bytes.data()), size_t(bytes.size()))
        , m_owner(owner)
    {
    }

    void clearBeforeLoading() { m_clearPending = true; }

    int seek(INT64 offset, int whence) override
    {
        auto& data = m_owner->imgdata.rawdata;
        if (m_clearPending && data.raw_alloc) {
            std::memset(data.raw_alloc, 0, size_t(m_owner->imgdata.sizes.raw_pitch) * m_owner->imgdata.sizes.raw_height);
            m_clearPending = false;
        }
        return LibRaw_buffer_datastream::seek(offset, whence);
    }

private:
    LibRaw* m_owner;
    bool m_clearPending = false;
};

// LibRaw with the TIFF directories it read while opening a file in view: every maker's format
// that LibRaw reads as TIFF, under whatever header number (RW2, ORF, the TIFF inside a RAF, ...).
class RawLibrary : public LibRaw {
public:
    using LibRaw::LibRaw;

    // A directory whose picture data (its first strip, or any strip LibRaw listed) is declared to
    // run past the last byte. A tiled directory's fields hold the places of its tile tables, not
    // of data: those are left to the layout walk. Offsets and lengths are LibRaw's 32-bit fields
    // read as unsigned and added in 64 bits, so that a sum past 32 bits never wraps round into
    // the file.
    bool declaresDataPastEnd(qint64 fileSize) const
    {
        const auto outside = [fileSize](int offset, int bytes) {
            return bytes != 0 && quint64(quint32(offset)) + quint64(quint32(bytes)) > quint64(fileSize);
        };
        const unsigned count = qMin<unsigned>(libraw_internal_data.identify_data.tiff_nifds, LIBRAW_IFD_MAXCOUNT);
        for (unsigned i = 0; i < count; ++i) {
            const tiff_ifd_t& ifd = tiff_ifd[i];
            const bool tiled = ifd.t_tile_width > 0 || ifd.t_tile_length > 0;
            if (!tiled && outside(ifd.offset, ifd.bytes))
                return true;
            const int pieces = qMin(ifd.strip_offsets_count, ifd.strip_byte_counts_count);
            for (int p = 0; ifd.strip_offsets && ifd.strip_byte_counts && p < pieces; ++p) {
                if (outside(ifd.strip_offsets[p], ifd.strip_byte_counts[p]))
                    return true;
            }
        }
        return false;
    }
};

struct Raw {
    std::unique_ptr<RawStream> stream; // outlives LibRaw, which reads through it
    RawLibrary lib { LIBRAW_OPTIONS_NONE };
    bool damaged = false;
    bool outOfMemory = false;
};

void onDataError(void* data, const char*, const int offset)
{
    static_cast<Raw*>(data)->damaged = true;
    qCInfo(decoderLog, "camera RAW: damaged image data at offset %d", offset);
}

void onMemoryError(void* data, const char*, const char* where)
{
    static_cast<Raw*>(data)->outOfMemory = true;
    qCInfo(decoderLog, "camera RAW: out of memory in %s", where ? where : "?");
}

std::unique_ptr<Raw> openRaw(QByteArrayView bytes)
{
    auto raw = std::make_unique<Raw>();
    raw->lib.set_dataerror_handler(onDataError, raw.get());
    raw->lib.set_memerror_handler(onMemoryError, raw.get());
    raw->lib.imgdata.params.max_raw_memory_mb = 2048;
    raw->lib.imgdata.params.user_flip = 0;
    raw->stream = std::make_unique<RawStream>(bytes, &raw->lib);
    if (raw->lib.open_datastream(raw->stream.get()) != LIBRAW_SUCCESS)
        return nullptr;
    return raw;
}

int orientationOfFlip(int flip)
{
    switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
    }
}

QString typeOfMaker(const LibRaw& raw, QByteArrayView head)
{
    const QString sniffed = PictureFormats::rawTypeIdentifier(head);
    if (!sniffed.isEmpty())
        return sniffed;
    if (raw.imgdata.idata.dng_version != 0)
        return QStringLiteral("com.adobe.raw-image");
    const QString maker = QString::fromLatin1(raw.imgdata.idata.make).toLower();
    if (maker.startsWith(QLatin1String("nikon")))
        return QStringLiteral("com.nikon.raw-image");
    if (maker.startsWith(QLatin1String("sony")))
        return QStringLiteral("com.sony.arw-raw-image");
    if (maker.startsWith(QLatin1String("pentax")) || maker.startsWith(QLatin1String("ricoh")))
        return QStringLiteral("com.pentax.raw-image");
    if (maker.startsWith(QLatin1String("samsung")))
        return QStringLiteral("com.samsung.raw-image");
    return QStringLiteral("public.camera-raw-image");
}

// A nonzero byte in [data, data + bytes).
bool anyNonZero(const void* data, size_t bytes)
{
    const auto* p = static_cast<const uchar*>(data);
    // Folded a block at a time: a loop without an early way out becomes vector instructions.
    constexpr size_t kBlock = 4096;
    for (size_t at = 0; at < bytes; at += kBlock) {
        uchar folded = 0;
        for (size_t i = at, end = qMin(bytes, at + kBlock); i < end; ++i)
            folded |= p[i];
        if (folded)
            return true;
    }
    return false;
}

// Whether the unpacked data holds anything but zeros. A real sensor never reads exactly zero
// everywhere (noise and the black level see to that); a loader that found no data leaves zeros.
bool holdsData(const LibRaw& raw)
{
    const auto& data = raw.imgdata.rawdata;
    const size_t rows = raw.imgdata.sizes.raw_height;
    const size_t pitch = raw.imgdata.sizes.raw_pitch;
    for (const void* plane : { static_cast<const void*>(data.raw_image), static_cast<const void*>(data.color3_image),
             static_cast<const void*>(data.color4_image), static_cast<const void*>(data.float_image),
             static_cast<const void*>(data.float3_image), static_cast<const void*>(data.float4_image) }) {
        if (plane)
            return anyNonZero(plane, rows * pitch);
    }
    if (raw.imgdata.image)
        return anyNonZero(raw.imgdata.image, size_t(raw.imgdata.sizes.iheight) * raw.imgdata.sizes.iwidth * sizeof(*raw.imgdata.image));
    return true; // nothing we know how to look at
}

// The end of a LibRaw step: memory that ran out and data found damaged are told apart from a file
// LibRaw merely cannot read.
bool stepSucceeded(Raw& raw, int code)
{
    if (raw.outOfMemory || code == LIBRAW_UNSUFFICIENT_MEMORY)
        throw std::bad_alloc();
    if (raw.damaged || raw.lib.error_count() > 0 || code == LIBRAW_DATA_ERROR)
        throw Decoders::DamagedData();
    return code == LIBRAW_SUCCESS;
}

// The TIFF-based makers (DNG, NEF, ARW, CR2, ...) and the box-based ones (CR3) state where their
// data lies.
bool structureCutShort(QByteArrayView bytes)
{
    return Decoders::tiffCutShort(bytes)
        || (bytes.size() >= 8 && bytes.sliced(4, 4) == QByteArrayView("ftyp") && BoxLayout::boxesCutShort(bytes));
}

// Where LibRaw found the picture data of any maker's format: at or past the end, or before the
// start (an offset past 31 bits); or a TIFF directory it read declares data past the end. (How
// far the data runs is otherwise each loader's own affair; LibRaw's data size means different
// things to different ones.)
bool dataPastEnd(Raw& raw, qint64 fileSize)
{
    const INT64 offset = raw.lib.get_internal_data_pointer()->unpacker_data.data_offset;
    return offset < 0 || offset >= INT64(fileSize) || raw.lib.declaresDataPastEnd(fileSize);
}

}

bool Decoders::rawCutShort(QByteArrayView bytes)
{
    if (structureCutShort(bytes))
        return true;
    const auto opened = openRaw(bytes);
    return opened && dataPastEnd(*opened, bytes.size());
}

std::optional<SourceInfo> Decoders::probeRaw(QByteArrayView bytes)
{
    auto opened = openRaw(bytes);
    if (!opened)
        return std::nullopt;
    const LibRaw* raw = &opened->lib;
    const auto& sizes = raw->imgdata.sizes;
    SourceInfo info;
    info.width = sizes.width;
    info.height = sizes.height;
    info.bitDepth = 16;
    info.hasAlpha = false;
    info.orientation = orientationOfFlip(sizes.flip);
    info.metadataFromFile = true;
    info.typeIdentifier = typeOfMaker(*raw, bytes.first(qMin<qsizetype>(bytes.size(), 64)));
    if (info.width < 1 || info.height < 1)
        return std::nullopt;
    return info;
}

std::optional<Picture> Decoders::decodeRaw(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    if (structureCutShort(bytes))
        throw DamagedData();
    auto opened = openRaw(bytes);
    if (!opened)
        return std::nullopt;
    if (dataPastEnd(*opened, bytes.size()))
        throw DamagedData();
    LibRaw* raw = &opened->lib;
    auto& params = raw->imgdata.params;
    params.output_bps = 16;
    params.output_color = 1; // sRGB
    params.use_camera_wb = 1;
    params.half_size = minLongEdge > 0 && qint64(minLongEdge) * 2 <= qMax(info.width, info.height);
    opened->stream->clearBeforeLoading();
    if (!stepSucceeded(*opened, raw->unpack()))
        return std::nullopt;
    if (!holdsData(*raw))
        throw DamagedData();
    if (!stepSucceeded(*opened, raw->dcraw_process()))
        return std::nullopt;
    int error = 0;
    libraw_processed_image_t* image = raw->dcraw_make_mem_image(&error);
    if (!image) {
        stepSucceeded(*opened, error);
        return std::nullopt;
    }
    std::unique_ptr<libraw_processed_image_t, void (*)(libraw_processed_image_t*)> owned(image, LibRaw::dcraw_clear_mem);
    if (image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 16)
        return std::nullopt;
    auto picture = Picture::allocate(image->width, image->height, Picture::Depth::sixteen);
    if (!picture || qint64(image->data_size) < qint64(image->width) * image->height * 6)
        return std::nullopt;
    const auto* in = reinterpret_cast<const quint16*>(image->data);
    for (int y = 0; y < picture->height; ++y) {
        quint16* out = picture->row16(y);
        const quint16* s = in + qsizetype(y) * image->width * 3;
        for (int x = 0; x < picture->width; ++x) {
            out[4 * x] = s[3 * x];
            out[4 * x + 1] = s[3 * x + 1];
            out[4 * x + 2] = s[3 * x + 2];
            out[4 * x + 3] = 0xffff;
        }
    }
    return picture;
}
