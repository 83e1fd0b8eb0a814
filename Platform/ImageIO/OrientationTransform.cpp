#include "Platform/ImageIO/OrientationTransform.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Each orientation as the matrix that maps a stored pixel's offset from the centre (x right, y down)
// to its displayed offset: {a, b, c, d} means (x, y) -> (a x + b y, c x + d y).
using Matrix = std::array<int, 4>;
constexpr std::array<Matrix, 9> kMatrices { {
    { 1, 0, 0, 1 },   // (unused 0)
    { 1, 0, 0, 1 },   // 1 as stored
    { -1, 0, 0, 1 },  // 2 mirrored left-right
    { -1, 0, 0, -1 }, // 3 turned 180
    { 1, 0, 0, -1 },  // 4 mirrored top-bottom
    { 0, 1, 1, 0 },   // 5 transposed
    { 0, -1, 1, 0 },  // 6 turned 90 clockwise
    { 0, -1, -1, 0 }, // 7 transversed
    { 0, 1, -1, 0 },  // 8 turned 90 anticlockwise
} };

Matrix multiply(const Matrix& m, const Matrix& n) // m after n
{
    return { m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2], m[2] * n[1] + m[3] * n[3] };
}

const Matrix& matrixOf(int orientation)
{
    return kMatrices[size_t(orientation >= 1 && orientation <= 8 ? orientation : 1)];
}

int orientationOf(const Matrix& m)
{
    for (int o = 1; o <= 8; ++o)
        if (kMatrices[size_t(o)] == m)
            return o;
    return 1;
}

// Where stored pixel (0, 0) lands in the output, as a byte offset, and how far one step right and
// one step down in the source move in the output.
struct Walk {
    qsizetype origin = 0;
    qsizetype stepX = 0;
    qsizetype stepY = 0;
};

Walk walkFor(int orientation, int w, int h, qsizetype outLine, int bpp)
{
    const Matrix& m = kMatrices[size_t(orientation)];
    const bool swap = OrientationTransform::swapsSides(orientation);
    const int ow = swap ? h : w, oh = swap ? w : h;
    auto target = [&](int x, int y) {
        // Offsets doubled so that centres of even-sized pictures stay whole numbers.
        const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
        const int tx = m[0] * dx + m[1] * dy, ty = m[2] * dx + m[3] * dy;
        return std::pair<int, int> { (tx + ow - 1) / 2, (ty + oh - 1) / 2 };
    };
    const auto origin = target(0, 0);
    const auto right = target(1, 0);
    const auto down = w > 1 || h > 1 ? target(0, 1) : origin;
    Walk walk;
    walk.origin = qsizetype(origin.second) * outLine + qsizetype(origin.first) * bpp;
    walk.stepX = (qsizetype(right.second) - origin.second) * outLine + qsizetype(right.first - origin.first) * bpp;
    walk.stepY = (qsizetype(down.second) - origin.second) * outLine + qsizetype(down.first - origin.first) * bpp;
    return walk;
}

// Moves source rows firstRow ... firstRow + count - 1 (`rows` points at the first, bytesPerLine
// apart, width pixels of Bpp bytes each) to their places, `base` being where pixel (0, 0) lands.
// A quarter turn walks square tiles: the output rows it writes into stay in the cache while a tile
// is walked, where a whole source row would touch a different output row on every pixel. The
// other moves keep rows whole, which they write from end to end (twice as fast as in tiles).
template<int Bpp>
void walkTiles(uchar* base, const Walk& walk, const uchar* rows, qsizetype bytesPerLine, int width, int firstRow,
               int count, bool quarterTurn)
{
    const int tile = quarterTurn ? 64 : std::max(width, 1);
    const int end = firstRow + count;
    for (int top = firstRow; top < end; top += tile) {
        const int bottom = qMin(top + tile, end);
        for (int left = 0; left < width; left += tile) {
            const int right = qMin(left + tile, width);
            for (int y = top; y < bottom; ++y) {
                const uchar* in = rows + (y - firstRow) * bytesPerLine + qsizetype(left) * Bpp;
                uchar* p = base + y * walk.stepY + left * walk.stepX;
                for (int x = left; x < right; ++x, in += Bpp, p += walk.stepX)
                    std::memcpy(p, in, Bpp);
            }
        }
    }
}

}

int OrientationTransform::fromContainer(int turnsAnticlockwise, std::optional<int> mirror)
{
    Matrix m = kMatrices[1];
    for (int i = 0; i < (turnsAnticlockwise & 3); ++i)
        m = multiply(kMatrices[8], m);
    if (mirror)
        m = multiply(kMatrices[*mirror == MirrorLeftRight ? 2 : 4], m);
    return orientationOf(m);
}

int OrientationTransform::combined(int first, int second)
{
    return orientationOf(multiply(matrixOf(second), matrixOf(first)));
}

std::optional<Picture> OrientationTransform::oriented(const Picture& picture, int orientation)
{
    if (orientation < 2 || orientation > 8 || picture.isNull())
        return std::nullopt;
    const int w = picture.width, h = picture.height;
    const bool swap = swapsSides(orientation);
    auto out = Picture::allocate(swap ? h : w, swap ? w : h, picture.depth);
    if (!out)
        return std::nullopt;
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const int bpp = picture.bytesPerPixel();
    const Walk walk = walkFor(orientation, w, h, out->bytesPerLine(), bpp);
    if (bpp == 8)
        walkTiles<8>(out->row(0) + walk.origin, walk, picture.row(0), picture.bytesPerLine(), w, 0, h, swap);
    else
        walkTiles<4>(out->row(0) + walk.origin, walk, picture.row(0), picture.bytesPerLine(), w, 0, h, swap);
    return out;
}

Picture OrientationTransform::apply(const Picture& picture, int orientation)
{
    std::optional<Picture> out = oriented(picture, orientation);
    return out ? std::move(*out) : picture;
}

QImage OrientationTransform::apply(const QImage& image, int orientation)
{
    if (orientation < 2 || orientation > 8 || image.isNull() || image.depth() != 32)
        return image;
    const int w = image.width(), h = image.height();
    const bool swap = swapsSides(orientation);
    QImage out(swap ? h : w, swap ? w : h, image.format());
    if (out.isNull())
        return image;
    out.setColorSpace(image.colorSpace());
    out.setDevicePixelRatio(image.devicePixelRatio());
    placeRows(out, w, h, orientation, image.constBits(), image.bytesPerLine(), 0, h);
    return out;
}

void OrientationTransform::placeRows(QImage& out, int width, int height, int orientation, const uchar* rows,
                                     qsizetype bytesPerLine, int firstRow, int count)
{
    if (orientation < 1 || orientation > 8 || out.depth() != 32)
        return;
    const bool swap = swapsSides(orientation);
    if (out.width() != (swap ? height : width) || out.height() != (swap ? width : height) || firstRow < 0
        || count < 0 || firstRow + count > height)
        return;
    const Walk walk = walkFor(orientation, width, height, out.bytesPerLine(), 4);
    walkTiles<4>(out.bits() + walk.origin, walk, rows, bytesPerLine, width, firstRow, count, swap);
}
