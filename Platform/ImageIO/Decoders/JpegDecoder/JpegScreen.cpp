// A JPEG for the screen: shrunk in the DCT to the largest scale within the long edge asked for,
// into a 32-bit image in the screen's pixel order, turned upright as it is read.
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegRoads.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegSession.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/OrientationTransform.h"

#include <cstring>

namespace JpegDecoder {

namespace {

// The largest scale M/8 whose long edge is at most maxLongEdge; 1 when even 1/8 is larger.
int largestScaleWithin(int width, int height, int maxLongEdge)
{
    const qint64 longSide = qMax(width, height);
    if (maxLongEdge < 1)
        return 8;
    for (int m = 8; m > 1; --m)
        if ((longSide * m + 7) / 8 <= maxLongEdge) // libjpeg rounds the scaled size up
            return m;
    return 1;
}

// The pixel order of QImage::Format_ARGB32 in memory (B, G, R, A on a little-endian machine).
constexpr J_COLOR_SPACE kScreenOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// RGBA pixels (the CMYK conversion's output) rewritten in place as QImage::Format_ARGB32 pixels.
void rgbaToScreenOrder(uchar* row, int width)
{
    for (int x = 0; x < width; ++x, row += 4) {
        const QRgb pixel = qRgba(row[0], row[1], row[2], row[3]);
        std::memcpy(row, &pixel, 4);
    }
}

// Where the decoder's rows go: straight into the image when it keeps the stored orientation,
// else through a small band that is turned into the image each time it fills, so the picture is
// never held upright and whole beside its turned copy.
struct ScreenTarget {
    QImage* image;
    int orientation;       // EXIF numbering, 1 to 8
    QByteArray* band;      // bandRows rows of the decoded width, for a turned picture
    int bandRows;
};

// The picture at scale/8 into a 32-bit image: the decoder's colour conversion writes the image's
// own pixel order, so no pass over the pixels follows (but the turn's, when there is one).
bool readForScreen(Session& s, int scale, ScreenTarget screen, DecodeTarget target)
{
    if (setjmp(s.error.jump))
        return false;
    jpeg_read_header(&s.cinfo, TRUE);
    s.cinfo.scale_num = unsigned(scale);
    s.cinfo.scale_denom = 8;
    const bool cmyk = chooseOutput(s, target, kScreenOrder);
    // Judged by the size the file declares, not the small one made of it: a tiny file claiming a
    // vast picture is refused here too, and a large photo never shows rows that were invented.
    s.error.refuseDamage = qint64(s.cinfo.image_width) * s.cinfo.image_height > kMaxInventedPixels;
    const int width = int(s.cinfo.output_width);
    const int height = int(s.cinfo.output_height);
    const bool turned = screen.orientation != 1;
    const qsizetype line = qsizetype(width) * 4;
    if (turned && screen.band->size() != line * screen.bandRows)
        return false;
    const bool swap = screen.orientation >= 5;
    *screen.image = QImage(swap ? height : width, swap ? width : height, QImage::Format_ARGB32_Premultiplied);
    if (screen.image->isNull())
        return false;
    uchar* const pixels = turned ? reinterpret_cast<uchar*>(screen.band->data()) : screen.image->bits();
    startDecompress(s.cinfo);
    while (int(s.cinfo.output_scanline) < height) {
        const int first = int(s.cinfo.output_scanline);
        const int rows = turned ? qMin(screen.bandRows, height - first) : 1;
        for (int r = 0; r < rows; ++r) {
            uchar* out = pixels + (turned ? r : first) * line;
            if (!readRow(s, target, cmyk, out))
                return false;
            if (cmyk)
                rgbaToScreenOrder(out, width);
        }
        if (turned)
            OrientationTransform::placeRows(*screen.image, width, height, screen.orientation, pixels, line, first, rows);
    }
    jpeg_finish_decompress(&s.cinfo);
    return true;
}

}

std::optional<QImage> decodeForScreen(QByteArrayView bytes, const SourceInfo& info, int maxLongEdge, int orientation)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    const int scale = largestScaleWithin(info.width, info.height, maxLongEdge);
    orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    // 32 rows of the decoded width: small enough to stay in the cache between the decoder's
    // writes and the turn's reads. libjpeg rounds a scaled side up.
    constexpr int bandRows = 32;
    QByteArray band;
    if (orientation != 1)
        band = QByteArray((qsizetype(info.width) * scale + 7) / 8 * 4 * bandRows, Qt::Uninitialized);
    Session session(bytes);
    QImage image;
    QByteArray cmykRow;
    CmykToRgb cmyk(info.colorModel == QLatin1String("CMYK") ? info.iccProfile : QByteArray());
    if (!readForScreen(session, scale, { &image, orientation, &band, bandRows }, { nullptr, &cmykRow, &cmyk })) {
        session.throwIfEndedEarly();
        return std::nullopt;
    }
    return image;
}

}
