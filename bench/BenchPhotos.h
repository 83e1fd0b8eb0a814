// The benchmarks' shared source pictures: a 5120x2880 photo-like JPEG (smooth gradients with fine
// noise, so the DCT has real work to do), written once per process at libjpeg quality 90, and
// photo-like pictures of any size for whole batches.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace BenchPhotos {

// Smooth gradients with fine noise (`noise` levels either way): compresses like a photograph, not
// like a flat test card; a small `noise` gives the smoother look of a rendered wallpaper.
inline QImage photograph(int width, int height, quint32 seed, int noise = 12)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(quint32(2 * noise))) - noise;
            const int r = int(127 + 100 * std::sin(x * 0.002 + seed)) + grain;
            const int g = int(127 + 100 * std::cos(y * 0.003)) + grain;
            const int b = (x ^ y) % 256 / 2 + 64 + grain;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

// A 48-megapixel (8000x6000) photo-like JPEG at quality 90, written once per process to a
// temporary folder; empty when it cannot be written.
inline QString photo48File()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("photo48.jpg"));
        const bool written = dir.isValid() && photograph(8000, 6000, 11).save(file, "JPEG", 90);
        return written ? file : QString();
    }();
    return path;
}

constexpr int kLargeWidth = 5120;
constexpr int kLargeHeight = 2880;

inline const QByteArray& largeJpeg()
{
    static const QByteArray bytes = [] {
        std::vector<unsigned char> rgb(size_t(kLargeWidth) * kLargeHeight * 3);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-12, 12);
        for (int y = 0; y < kLargeHeight; ++y)
            for (int x = 0; x < kLargeWidth; ++x) {
                unsigned char* p = &rgb[(size_t(y) * kLargeWidth + x) * 3];
                const double t = std::sin(x * 0.002) * 0.5 + 0.5, u = std::cos(y * 0.003) * 0.5 + 0.5;
                p[0] = (unsigned char)std::clamp(int(255 * t) + noise(random), 0, 255);
                p[1] = (unsigned char)std::clamp(int(255 * u) + noise(random), 0, 255);
                p[2] = (unsigned char)std::clamp(int(128 * (t + u)) + noise(random), 0, 255);
            }
        jpeg_compress_struct cinfo {};
        jpeg_error_mgr error {};
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long length = 0;
        jpeg_mem_dest(&cinfo, &buffer, &length);
        cinfo.image_width = kLargeWidth;
        cinfo.image_height = kLargeHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * kLargeWidth * 3];
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(length));
        std::free(buffer);
        return out;
    }();
    return bytes;
}

}
