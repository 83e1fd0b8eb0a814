#pragma once
// The roads a JPEG takes through the decoder, each in a file of its own beside its entry point
// (JpegDecoder.cpp, which chooses among them): the decode row by row (JpegRowByRow.cpp), the
// reference every other road's pixels equal; a shrunk decode in bands on spare cores
// (JpegBands.cpp); a picture for the screen (JpegScreen.cpp); only some rows, from the file's data
// or from coefficients its encoder kept (JpegRows.cpp).

#include "Platform/ImageIO/Decoders/Decoder.h"

#include <QImage>
#include <QList>

namespace JpegDecoder {

// The whole picture (at the scale minLongEdge allows), row by row through libjpeg; a full-size
// decode says its rows in `rows` as they are written.
std::optional<Picture> decodeRowByRow(QByteArrayView bytes, const SourceInfo& info, int minLongEdge, RowFeed* rows);

// The scales whose inverse DCTs libjpeg-turbo runs in plain code, where the bands pay.
bool hasPlainInverseDct(int scale);

enum class BandRoad { notTaken, decoded, failed };

// A shrunk decode at a scale without vector inverse DCTs, in bands on spare cores: the picture's
// thread reads the file's data while the bands turn the block rows read so far into pixels.
// notTaken leaves the file to the decode row by row.
BandRoad decodeInBands(QByteArrayView bytes, int scale, Picture* picture);

// Decoders::decodeJpegForScreen's picture.
std::optional<QImage> decodeForScreen(QByteArrayView bytes, const SourceInfo& info, int maxLongEdge, int orientation);

// Decoders::decodeJpegRows' pictures, from bytes whole (QByteArrayView) or still being written
// (ByteFeed); the second form from the coefficients its encoder kept.
template <typename Bytes>
std::optional<QList<Picture>> rowsOf(const Bytes& bytes, const SourceInfo& info, const QList<RowRange>& ranges);
template <typename Bytes>
std::optional<QList<Picture>> rowsServed(const Bytes& bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                         const JpegCoefficients& coefficients);

}
