#pragma once
// Pictures and checks shared by the tests of rows decoded from kept JPEG coefficients.

#include "Platform/ImageIO/Picture.h"
#include "support/NoisyPictures.h"

#include <gtest/gtest.h>

#include <QList>

#include <cstring>

namespace JpegRowFixtures {

// Noise over a gradient: neighbouring samples differ everywhere (so a block out of order, an
// upsampling or an edge fault shows), yet the picture is not all noise.
inline Picture textured(int width, int height, bool grey, quint32 seed)
{
    Picture picture = NoisyPictures::noise(width, height, Picture::Depth::eight, NoisyPictures::Alpha::opaque, seed);
    for (int y = 0; y < height; ++y) {
        uchar* p = picture.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            for (int c = 0; c < 3; ++c)
                p[c] = uchar((p[c] / 4 + (x * 255 / width + y * 128 / height) * 3 / 4) & 0xFF);
            if (grey)
                p[1] = p[2] = p[0];
        }
    }
    return picture;
}

// The bands equal, pixel for pixel.
inline void expectSameRows(const QList<Picture>& ours, const QList<Picture>& file)
{
    ASSERT_EQ(ours.size(), file.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].width, file[i].width);
        ASSERT_EQ(ours[i].height, file[i].height);
        for (int y = 0; y < ours[i].height; ++y)
            ASSERT_EQ(std::memcmp(ours[i].row(y), file[i].row(y), size_t(ours[i].width) * 4), 0) << "band " << i << " row " << y;
    }
}

} // namespace JpegRowFixtures
