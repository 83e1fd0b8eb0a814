// TIFF through libtiff, first page only. 16-bit RGB and grey pages keep their 16 bits; every other
// layout (palette, YCbCr, CMYK, 1-bit, tiles, planes) goes through libtiff's RGBA reader at 8 bits.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/Decoders/TiffLayout.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Libraries/CodecLibraries.h"

#include <QtEndian>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A read position over the caller's bytes, which it does not own. readProc and seekProc keep at
// between 0 and size.
struct Reader {
    const uchar* data;
    qint64 size;
    qint64 at;
};

tmsize_t readProc(thandle_t handle, void* out, tmsize_t count)
{
    auto* r = static_cast<Reader*>(handle);
    // A request past the end becomes a short read: with size 100 and at 90, asking for 20 copies
    // 10, and at the end it copies 0.
    const qint64 n = qBound<qint64>(0, qint64(count), r->size - r->at);
    std::memcpy(out, r->data + r->at, size_t(n));
    r->at += n;
    return tmsize_t(n);
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }
toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* r = static_cast<Reader*>(handle);
    qint64 base = whence == SEEK_CUR ? r->at : whence == SEEK_END ? r->size : 0;
    // toff_t is unsigned, so a backward seek arrives as a huge number; the cast makes it negative
    // again. A target past the end stops at size, and the returned position tells the caller so.
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return toff_t(-1);
    r->at = qMin(target, r->size);
    return toff_t(r->at);
}
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return toff_t(static_cast<Reader*>(handle)->size); }
int mapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* r = static_cast<Reader*>(handle);
    *base = const_cast<uchar*>(r->data);
    *size = toff_t(r->size);
    return 1;
}
void unmapProc(thandle_t, void*, toff_t) { }
// Returning 1 tells libtiff the message has been dealt with, so it does not go on to the
// process-wide handler.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns the open libtiff handle. libtiff keeps the address of reader, so the object must stay where
// it was built, and the bytes must outlive it. tiff is null when opening failed; callers check
// that before anything else.
struct TiffFile {
    Reader reader;
    TIFF* tiff = nullptr;
    explicit TiffFile(QByteArrayView bytes)
        : reader { reinterpret_cast<const uchar*>(bytes.data()), bytes.size(), 0 }
    {
        // Without libtiff the file reads as one that does not decode.
        if (TiffLibrary::missing())
            return;
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        // No single allocation inside libtiff may pass 512 MiB, whatever sizes the file declares.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(512) << 20);
        TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
        // The "m" turns memory mapping off, so libtiff gets its data through readProc and
        // seekProc. Opening for reading also loads the first directory, which is why no page is
        // selected later.
        tiff = TIFFClientOpenExt("source", "rm", &reader, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
            unmapProc, options);
        TIFFOpenOptionsFree(options);
    }
    ~TiffFile()
    {
        if (tiff)
            TIFFClose(tiff);
    }
};

constexpr ttag_t kDngVersionTag = 50706;

// True as soon as the page declares an extra sample, of whatever kind; *associated then says
// whether the first one is premultiplied alpha. On false *associated is left unwritten, so callers
// set it beforehand.
bool hasUnassociatedAlpha(TIFF* tiff, bool* associated)
{
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) || count < 1)
        return false;
    *associated = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    return true;
}

std::optional<Picture> read16Bit(TIFF* tiff, const SourceInfo& info, int samples, bool alpha, bool associated)
{
    const tmsize_t lineBytes = TIFFScanlineSize(tiff);
    // The line buffer is sized from info, while libtiff writes as many bytes as the file's own
    // fields imply. Unless both agree (100 pixels of 3 samples is 600 bytes), a read could run
    // past the buffer.
    if (lineBytes != tmsize_t(info.width) * samples * 2)
        return std::nullopt;
    auto picture = Picture::allocate(info.width, info.height, Picture::Depth::sixteen);
    if (!picture)
        return std::nullopt;
    picture->premultiplied = alpha && associated;
    std::vector<quint16> line(size_t(info.width) * size_t(samples));
    const bool grey = samples <= 2;
    for (int y = 0; y < info.height; ++y) {
        // Rows are read in rising order, as compressed strips need, and arrive in the machine's
        // byte order. One failed row gives up the whole picture.
        if (TIFFReadScanline(tiff, line.data(), uint32_t(y), 0) < 0)
            return std::nullopt;
        quint16* out = picture->row16(y);
        for (int x = 0; x < info.width; ++x) {
            const quint16* s = &line[size_t(x) * size_t(samples)];
            out[4 * x] = s[0];
            out[4 * x + 1] = grey ? s[0] : s[1];
            out[4 * x + 2] = grey ? s[0] : s[2];
            // Alpha is the last sample: s[1] for grey with alpha, s[3] for RGB with alpha. Without
            // it the pixel is made opaque.
            out[4 * x + 3] = alpha ? s[samples - 1] : 0xffff;
        }
    }
    return picture;
}

std::optional<Picture> readRgba8(TIFF* tiff, const SourceInfo& info)
{
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tiff, message))
        return std::nullopt;
    auto picture = Picture::allocate(info.width, info.height, Picture::Depth::eight);
    if (!picture)
        return std::nullopt;
    TIFFRGBAImage image {};
    if (!TIFFRGBAImageBegin(&image, tiff, 1, message)) // stop at the first damaged strip
        return std::nullopt;
    // Rows in stored order: the page's orientation is applied later with every other format's.
    image.req_orientation = ORIENTATION_TOPLEFT;
    // Requested and stored orientation now agree, so the reader flips nothing. With the request
    // alone, a bottom-left page would be flipped here and turned again later.
    image.orientation = ORIENTATION_TOPLEFT;
    const int ok = TIFFRGBAImageGet(&image, reinterpret_cast<uint32_t*>(picture->pixels.data()), uint32_t(info.width),
        uint32_t(info.height));
    const bool alpha = image.alpha != 0;
    TIFFRGBAImageEnd(&image);
    if (!ok)
        return std::nullopt;
    // libtiff hands back packed ABGR words; on a little-endian machine those are R, G, B, A bytes.
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        auto* words = reinterpret_cast<quint32*>(picture->pixels.data());
        // A word 0xAABBGGRR lies in big-endian memory as A, B, G, R; swapping its bytes gives R,
        // G, B, A.
        for (qsizetype i = 0, n = qsizetype(info.width) * info.height; i < n; ++i)
            words[i] = qbswap(words[i]);
    }
    picture->premultiplied = alpha; // the RGBA reader always associates alpha
    return picture;
}

}

std::optional<SourceInfo> Decoders::probeTiff(QByteArrayView bytes)
{
    TiffFile file(bytes);
    if (!file.tiff)
        return std::nullopt;
    SourceInfo info;
    uint32_t width = 0, height = 0;
    // TIFFGetField leaves its variable alone when a tag is absent, so these starting values stand
    // in for missing tags.
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, orientation = ORIENTATION_TOPLEFT;
    if (!TIFFGetField(file.tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(file.tiff, TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    TIFFGetFieldDefaulted(file.tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file.tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(file.tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    // Clamped before the cast, so that a declared width of 4000000000 becomes 2147483647 and not a
    // negative int.
    info.width = int(qMin<uint32_t>(width, 0x7fffffff));
    info.height = int(qMin<uint32_t>(height, 0x7fffffff));
    info.bitDepth = bits;
    bool associated = false;
    info.hasAlpha = hasUnassociatedAlpha(file.tiff, &associated);
    if (TIFFGetField(file.tiff, TIFFTAG_ORIENTATION, &orientation) && orientation >= 1 && orientation <= 8)
        info.orientation = orientation;
    // Palette, YCbCr and other layouts count as RGB. decodeTiff passes this name to keptProfile
    // along with the profile.
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE: info.colorModel = QStringLiteral("Gray"); break;
    case PHOTOMETRIC_SEPARATED: info.colorModel = QStringLiteral("CMYK"); break;
    default: info.colorModel = QStringLiteral("RGB"); break;
    }
    uint32_t iccLength = 0;
    void* icc = nullptr;
    // The pointer belongs to libtiff and dies with the file, so the bytes are copied out.
    if (TIFFGetField(file.tiff, TIFFTAG_ICCPROFILE, &iccLength, &icc) && icc && iccLength > 0)
        info.iccProfile = QByteArray(static_cast<const char*>(icc), int(iccLength));
    float resX = 0, resY = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(file.tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(file.tiff, TIFFTAG_XRESOLUTION, &resX) && TIFFGetField(file.tiff, TIFFTAG_YRESOLUTION, &resY)
        && resX > 0 && resY > 0 && unit != RESUNIT_NONE) {
        // Pixels per centimetre become pixels per inch: 118.11 gives about 300. With no unit the
        // two values state only a ratio, so the dpi fields are left as they were.
        const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
        info.dpiX = resX * scale;
        info.dpiY = resY * scale;
    }
    void* dngVersion = nullptr;
    // The tag's presence alone decides; the version it holds is not looked at.
    if (TIFFGetField(file.tiff, kDngVersionTag, &dngVersion))
        info.typeIdentifier = QStringLiteral("com.adobe.raw-image");
    const tdir_t pages = TIFFNumberOfDirectories(file.tiff);
    info.frameCount = int(qBound<tdir_t>(1, pages, ImageLimits::kMaxFrameCount));
    info.metadataFromFile = true;
    return info;
}

// info is expected to come from probeTiff on the same bytes, since both readers size the picture
// from it. The last argument is ignored: the page is decoded at full size.
std::optional<Picture> Decoders::decodeTiff(QByteArrayView bytes, const SourceInfo& info, int)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    TiffFile file(bytes);
    if (!file.tiff)
        return std::nullopt;
    // A page without a photometric tag keeps 0, which is min-is-white, and so goes to readRgba8.
    uint16_t bits = 1, samples = 1, photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(file.tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file.tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(file.tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(file.tiff, TIFFTAG_PLANARCONFIG, &planar);
    bool associated = false;
    const bool alpha = hasUnassociatedAlpha(file.tiff, &associated);
    std::optional<Picture> picture;
    const bool rgb = photometric == PHOTOMETRIC_RGB && (samples == 3 || (samples == 4 && alpha));
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && (samples == 1 || (samples == 2 && alpha));
    // Scanlines cannot be read from a tiled file, and separate planes would give one sample per
    // pixel in each line. Min-is-white grey is left to readRgba8 too, because read16Bit copies
    // samples without inverting them.
    if (bits == 16 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(file.tiff) && (rgb || grey))
        picture = read16Bit(file.tiff, info, samples, alpha, associated);
    else
        picture = readRgba8(file.tiff, info);
    if (picture)
        picture->iccProfile = keptProfile(info.iccProfile, info.colorModel);
    return picture;
}

// Judges the directory layout without opening libtiff or decoding a pixel. One directory with too
// little raw data is enough to make the file count as cut short; the camera RAW decoder asks this
// before it opens LibRaw.
bool Decoders::tiffCutShort(QByteArrayView bytes)
{
    const TiffLayout::Layout layout = TiffLayout::read(bytes);
    return layout.cutShort || std::any_of(layout.directories.cbegin(), layout.directories.cend(), TiffLayout::rawDataTooSmall);
}
