#include "BrevixUI/Thumbnails/PremultipliedCopy.h"

#include <QColorSpace>

#include <gtest/gtest.h>

namespace {

// Every channel value at every alpha, in each 8-bit RGBA form a decoded picture comes in: the
// copy has the toolkit's own pixels, its colour space and the picture's ratio.
TEST(PremultipliedCopy, GivesTheToolkitsPixelsForEveryValueAndAlpha)
{
    QImage straight(256, 256, QImage::Format_RGBA8888);
    for (int a = 0; a < 256; ++a) {
        auto* line = straight.scanLine(a);
        for (int v = 0; v < 256; ++v) {
            line[4 * v] = uchar(v);
            line[4 * v + 1] = uchar(255 - v);
            line[4 * v + 2] = uchar((v * 7) % 256);
            line[4 * v + 3] = uchar(a);
        }
    }
    straight.setColorSpace(QColorSpace::DisplayP3);
    straight.setDevicePixelRatio(2);
    for (const QImage::Format format :
         {QImage::Format_RGBA8888, QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGBX8888}) {
        const QImage picture = straight.convertToFormat(format);
        const QImage copy = PremultipliedCopy::of(picture);
        ASSERT_EQ(copy.format(), QImage::Format_ARGB32_Premultiplied) << format;
        EXPECT_TRUE(copy == picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << format;
        EXPECT_EQ(copy.colorSpace(), QColorSpace(QColorSpace::DisplayP3)) << format;
        EXPECT_EQ(copy.devicePixelRatio(), 2) << format;
    }
    const QImage deep = straight.convertToFormat(QImage::Format_RGBA64);
    EXPECT_TRUE(PremultipliedCopy::of(deep) == deep.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace
