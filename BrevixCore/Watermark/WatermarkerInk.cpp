// Automatic ink: white or dark, from how bright the picture is where the mark goes.

#include "BrevixCore/Watermark/Watermarker.h"

#include <cmath>

namespace {

constexpr int grid = 8;         // the reduction is grid × grid
constexpr int samplesAcross = 12; // points read per reduced pixel along each side

// The grey of one pixel, over black: transparent parts count as black.
double greyAt(const Picture& picture, int x, int y)
{
    double r, g, b, a;
    if (picture.depth == Picture::Depth::sixteen) {
        const quint16* p = picture.row16(y) + 4 * x;
        r = p[0] / 65535.0, g = p[1] / 65535.0, b = p[2] / 65535.0, a = p[3] / 65535.0;
    } else {
        const uchar* p = picture.row(y) + 4 * x;
        r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0, a = p[3] / 255.0;
    }
    const double grey = 0.299 * r + 0.587 * g + 0.114 * b;
    return picture.premultiplied ? grey : grey * a;
}

// The mean grey of a rectangle of the picture, squeezed to grid × grid whatever its shape; each
// reduced pixel averages an even spread of points over its share rather than every pixel.
Watermarker::Brightness brightnessOf(const Picture& picture, const QRect& rect)
{
    if (picture.isNull() || rect.isEmpty())
        return {};
    double sum = 0;
    for (int gy = 0; gy < grid; ++gy)
        for (int gx = 0; gx < grid; ++gx) {
            double cell = 0;
            for (int sy = 0; sy < samplesAcross; ++sy)
                for (int sx = 0; sx < samplesAcross; ++sx) {
                    const double u = (gx + (sx + 0.5) / samplesAcross) / grid;
                    const double v = (gy + (sy + 0.5) / samplesAcross) / grid;
                    const int x = rect.left() + std::min(rect.width() - 1, int(u * rect.width()));
                    const int y = rect.top() + std::min(rect.height() - 1, int(v * rect.height()));
                    cell += greyAt(picture, x, y);
                }
            // Each reduced pixel is one byte, as an 8-bit grey bitmap would hold it.
            sum += std::round(cell / (samplesAcross * samplesAcross) * 255);
        }
    return {sum / (grid * grid) / 255, true};
}

}

Watermarker::Brightness Watermarker::meanBrightness(const Picture& picture)
{
    return brightnessOf(picture, QRect(0, 0, picture.width, picture.height));
}

Watermarker::Brightness Watermarker::cellBrightness(const Picture& picture, Watermark::Position position)
{
    const double width = picture.width, height = picture.height;
    const int column = int(position) % 3, row = int(position) / 3;
    const double left = column == 0 ? 0 : (column == 1 ? width / 3 : width - width / 3);
    const double top = row == 0 ? 0 : (row == 1 ? height / 3 : height - height / 3);
    // Every pixel the cell touches.
    const QRect cell = QRectF(left, top, width / 3, height / 3).toAlignedRect() & QRect(0, 0, picture.width, picture.height);
    return brightnessOf(picture, cell);
}

Watermark::Ink Watermarker::resolvedInk(const Watermark& mark, const Picture& picture)
{
    if (mark.ink != Watermark::Ink::automatic)
        return mark.ink;
    const bool across = mark.isAcross && mark.kind != Watermark::Kind::qr;
    const Brightness sample = across ? meanBrightness(picture) : cellBrightness(picture, mark.position);
    return sample.sampled && sample.mean > 0.55 ? Watermark::Ink::dark : Watermark::Ink::white;
}

QColor Watermarker::inkColour(Watermark::Ink ink, double opacity)
{
    const double grey = ink == Watermark::Ink::dark ? 20 / 255.0 : 1.0;
    return QColor::fromRgbF(float(grey), float(grey), float(grey), float(std::clamp(opacity, 0.0, 1.0)));
}
