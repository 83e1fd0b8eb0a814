#include "Platform/ImageIO/Picture.h"

#include "Platform/ImageIO/ByteLanes.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/Process/FaultPoints.h"

#include <QColorSpace>
#include <QSysInfo>

#include <cstring>

std::optional<Picture> Picture::allocate(int width, int height, Depth depth)
{
    if (!ImageLimits::fits(width, height))
        return std::nullopt;
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.depth = depth;
    const qint64 bytes = qint64(width) * height * picture.bytesPerPixel();
    if (bytes > ImageLimits::kMaxDecodeBytes)
        return std::nullopt;
    // Uninitialised: a hostile header that declares a large picture and then ends costs address
    // space, not touched pages. The largest allocation of most decoders and steps: where a test
    // makes memory run out.
    FaultPoints::at("picture.allocate");
    picture.pixels = QByteArray(bytes, Qt::Uninitialized);
    return picture;
}

namespace {

// The pixels of a row folded together by AND, each as one Word (a 32-bit word for 8-bit channels, a
// 64-bit one for 16-bit ones), a Block of such words at a time, then word by word.
template <typename Word, typename Block>
TESSARY_LANES Word foldedPixels(const uchar* p, size_t pixels)
{
    Block all;
    std::memset(&all, 0xff, sizeof all);
    constexpr size_t perBlock = sizeof(Block) / sizeof(Word);
    size_t i = 0;
    for (; i + perBlock <= pixels; i += perBlock) {
        Block block;
        std::memcpy(&block, p + i * sizeof(Word), sizeof block);
        all &= block;
    }
    Word folded = ~Word(0);
    for (size_t lane = 0; lane < perBlock; ++lane)
        folded &= all[lane];
    for (; i < pixels; ++i) {
        Word pixel;
        std::memcpy(&pixel, p + i * sizeof(Word), sizeof pixel);
        folded &= pixel;
    }
    return folded;
}

template <typename Word>
Word foldedPixelsPlain(const uchar* p, size_t pixels)
{
    typedef Word Block __attribute__((vector_size(16)));
    return foldedPixels<Word, Block>(p, pixels);
}

template <typename Word>
TESSARY_WIDE Word foldedPixelsWide(const uchar* p, size_t pixels)
{
    typedef Word Block __attribute__((vector_size(32)));
    return foldedPixels<Word, Block>(p, pixels);
}

template <typename Word>
Word foldedRow(const uchar* p, int width)
{
    return PixelLanes::wide() ? foldedPixelsWide<Word>(p, size_t(width)) : foldedPixelsPlain<Word>(p, size_t(width));
}

}

bool Picture::rowIsOpaque(int y) const
{
    // The row's pixels folded together as whole words, alpha in their top bits on a little-endian
    // machine: a loop without an early way out, on vector registers (a photograph is all rows).
    if (depth == Depth::sixteen) {
        const quint64 all = foldedRow<quint64>(row(y), width);
        return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? (all >> 48) == 0xffff : (all & 0xffff) == 0xffff;
    }
    const quint32 all = foldedRow<quint32>(row(y), width);
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? (all >> 24) == 0xff : (all & 0xff) == 0xff;
}

bool Picture::hasTransparency() const
{
    for (int y = 0; y < height; ++y)
        if (!rowIsOpaque(y))
            return true;
    return false;
}

namespace {

// Without a test per pixel, so that the loop runs on vector registers: an opaque pixel comes out
// as it went in, since (v * Max + Max / 2) / Max is v. The products fit 32 bits for 16-bit samples
// too (65535 * 65535 + 32767 < 2^32).
template <typename T, quint32 Max>
void premultiplyRow(T* p, int width)
{
    for (int x = 0; x < width; ++x, p += 4) {
        const quint32 a = p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = T((quint32(p[c]) * a + Max / 2) / Max);
    }
}

template <typename T, quint32 Max>
void unpremultiplyRow(T* p, int width)
{
    for (int x = 0; x < width; ++x, p += 4) {
        const quint32 a = p[3];
        if (a == Max)
            continue;
        for (int c = 0; c < 3; ++c)
            p[c] = a == 0 ? T(0) : T(qMin<quint64>(Max, (quint64(p[c]) * Max + a / 2) / a));
    }
}

// The 8-bit rows on AVX2, a few pixels at a time, the rest of a row as above. Unpremultiplying:
// (c * 255 + a / 2) / a in single precision, exact since the rounded quotient of two whole numbers
// whose sum stays below 2^24 truncates to the whole one.
TESSARY_WIDE void premultiplyRowWide(uchar* p, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i out = _mm_blendv_epi8(ByteLanes::timesFourth(v), v, ByteLanes::fourthLanes());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
    }
    premultiplyRow<uchar, 255>(p, width - x);
}

TESSARY_WIDE void unpremultiplyRowWide(uchar* p, int width)
{
    int x = 0;
    for (; x + 2 <= width; x += 2, p += 8) {
        const __m256 v = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
        const __m256 a = _mm256_permute_ps(v, _MM_SHUFFLE(3, 3, 3, 3));
        const __m256 n = _mm256_add_ps(_mm256_mul_ps(v, _mm256_set1_ps(255.f)), _mm256_floor_ps(_mm256_mul_ps(a, _mm256_set1_ps(0.5f))));
        __m256 q = _mm256_min_ps(_mm256_floor_ps(_mm256_div_ps(n, a)), _mm256_set1_ps(255.f));
        // No colour where alpha is 0; alpha as it was.
        q = _mm256_and_ps(q, _mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_NEQ_OQ));
        q = _mm256_blend_ps(q, v, 0x88);
        const __m256i wholes = _mm256_cvttps_epi32(q);
        const __m128i sixteen = _mm_packus_epi32(_mm256_castsi256_si128(wholes), _mm256_extracti128_si256(wholes, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(sixteen, sixteen));
    }
    unpremultiplyRow<uchar, 255>(p, width - x);
}

}

Picture Picture::premultipliedCopy() const
{
    if (premultiplied || isNull())
        return *this;
    // Opaque rows read the same either way: they are left shared with this picture, so an opaque
    // picture costs no copy at all.
    Picture out = *this;
    out.premultiplied = true;
    const bool wide = PixelLanes::wide();
    for (int y = 0; y < height; ++y) {
        if (rowIsOpaque(y))
            continue;
        if (depth == Depth::sixteen)
            premultiplyRow<quint16, 65535>(out.row16(y), width);
        else if (wide)
            premultiplyRowWide(out.row(y), width);
        else
            premultiplyRow<uchar, 255>(out.row(y), width);
    }
    return out;
}

Picture Picture::unpremultipliedCopy() const
{
    if (!premultiplied || isNull())
        return *this;
    Picture out = *this;
    out.premultiplied = false;
    const bool wide = PixelLanes::wide();
    for (int y = 0; y < height; ++y) {
        if (rowIsOpaque(y))
            continue;
        if (depth == Depth::sixteen)
            unpremultiplyRow<quint16, 65535>(out.row16(y), width);
        else if (wide)
            unpremultiplyRowWide(out.row(y), width);
        else
            unpremultiplyRow<uchar, 255>(out.row(y), width);
    }
    return out;
}

Picture Picture::to8Bit() const
{
    if (depth == Depth::eight || isNull())
        return *this;
    auto out = allocate(width, height, Depth::eight);
    if (!out)
        return {};
    out->premultiplied = premultiplied;
    out->iccProfile = iccProfile;
    for (int y = 0; y < height; ++y) {
        const quint16* s = row16(y);
        uchar* d = out->row(y);
        for (int i = 0; i < width * 4; ++i)
            d[i] = uchar((quint32(s[i]) * 255 + 32767) / 65535);
    }
    return *out;
}

QImage Picture::toQImage() const
{
    if (isNull())
        return {};
    QImage::Format format;
    if (depth == Depth::sixteen)
        format = premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64;
    else
        format = premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888;
    QImage image(width, height, format);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), row(y), size_t(bytesPerLine()));
    if (!iccProfile.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(iccProfile);
        if (space.isValid())
            image.setColorSpace(space);
    } else {
        image.setColorSpace(QColorSpace::SRgb);
    }
    return image;
}

Picture Picture::fromQImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const bool deep = image.depth() > 32 || image.format() == QImage::Format_Grayscale16
        || image.format() == QImage::Format_A2BGR30_Premultiplied || image.format() == QImage::Format_A2RGB30_Premultiplied
        || image.format() == QImage::Format_BGR30 || image.format() == QImage::Format_RGB30;
    const bool premultiplied = image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied;
    QImage::Format target;
    if (deep)
        target = premultiplied ? QImage::Format_RGBA64_Premultiplied : QImage::Format_RGBA64;
    else
        target = premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888;
    const QImage converted = image.format() == target ? image : image.convertToFormat(target);
    auto picture = allocate(converted.width(), converted.height(), deep ? Depth::sixteen : Depth::eight);
    if (!picture)
        return {};
    picture->premultiplied = premultiplied;
    for (int y = 0; y < picture->height; ++y)
        std::memcpy(picture->row(y), converted.constScanLine(y), size_t(picture->bytesPerLine()));
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        picture->iccProfile = space.iccProfile();
    return *picture;
}

bool RowRange::sortedApartWithin(const QList<RowRange>& ranges, int height)
{
    int next = 0;
    for (const RowRange& range : ranges) {
        if (range.count < 1 || range.first < next || range.first > height - range.count)
            return false;
        next = range.first + range.count;
    }
    return true;
}
