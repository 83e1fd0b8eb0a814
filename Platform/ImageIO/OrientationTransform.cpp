#include "Platform/ImageIO/OrientationTransform.h"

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

}

int OrientationTransform::fromContainer(int turnsAnticlockwise, std::optional<int> mirror)
{
    Matrix m = kMatrices[1];
    for (int i = 0; i < (turnsAnticlockwise & 3); ++i)
        m = multiply(kMatrices[8], m);
    if (mirror)
        m = multiply(kMatrices[*mirror == MirrorLeftRight ? 2 : 4], m);
    for (int o = 1; o <= 8; ++o)
        if (kMatrices[size_t(o)] == m)
            return o;
    return 1;
}

Picture OrientationTransform::apply(const Picture& picture, int orientation)
{
    if (orientation < 2 || orientation > 8 || picture.isNull())
        return picture;
    const int w = picture.width, h = picture.height;
    const bool swap = swapsSides(orientation);
    auto out = Picture::allocate(swap ? h : w, swap ? w : h, picture.depth);
    if (!out)
        return picture;
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const Matrix& m = kMatrices[size_t(orientation)];
    const int ow = out->width, oh = out->height;
    const int bpp = picture.bytesPerPixel();
    // Where stored (0, 0) lands, and how one step right and one step down move in the output.
    auto target = [&](int x, int y) {
        // Offsets doubled so that centres of even-sized pictures stay whole numbers.
        const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
        const int tx = m[0] * dx + m[1] * dy, ty = m[2] * dx + m[3] * dy;
        return std::pair<int, int> { (tx + ow - 1) / 2, (ty + oh - 1) / 2 };
    };
    const auto origin = target(0, 0);
    const auto right = target(1, 0);
    const auto down = w > 1 || h > 1 ? target(0, 1) : origin;
    const qsizetype stepX = (qsizetype(right.second) - origin.second) * out->bytesPerLine() + qsizetype(right.first - origin.first) * bpp;
    const qsizetype stepY = (qsizetype(down.second) - origin.second) * out->bytesPerLine() + qsizetype(down.first - origin.first) * bpp;
    uchar* base = out->row(origin.second) + qsizetype(origin.first) * bpp;
    for (int y = 0; y < h; ++y) {
        const uchar* in = picture.row(y);
        uchar* p = base + y * stepY;
        for (int x = 0; x < w; ++x, in += bpp, p += stepX)
            std::memcpy(p, in, size_t(bpp));
    }
    return *out;
}
