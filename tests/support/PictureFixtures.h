#pragma once
// Small pictures made by the tests themselves with each format's own encoder, so that the decoders
// are tested against files they did not write. Every encoder returns the file's bytes, or empty
// bytes when the encoder is not available on this machine.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace PictureFixtures {
// Four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right. With alpha,
// the bottom-right quadrant is see-through (alpha 64). Its orientation is visible in every pixel.
QImage quadrants(int width, int height, bool alpha = false);
// The colour a quadrant pattern should show at a point, by quadrant.
QColor quadrantColour(const QImage& image, int quadrant); // 0 TL, 1 TR, 2 BL, 3 BR (sampled at the quadrant's centre)
// A picture stored so that turning it by the EXIF orientation shows `upright` (built pixel by pixel,
// independently of the decoder's own orientation code).
QImage storedForOrientation(const QImage& upright, int orientation);

QByteArray jpeg(const QImage& image, int quality = 95, const QByteArray& icc = {});
// A colour JPEG at quality 90, progressive or not, with the luma sampling factors given (chroma 1 x 1).
QByteArray jpegLaidOut(const QImage& image, bool progressive, int lumaH, int lumaV);
// A CMYK JPEG in the inverted convention of Adobe's writers, filled with one ink mix (0...255 ink).
QByteArray jpegCmyk(int width, int height, int c, int m, int y, int k);
// An 8-bit Format_Grayscale8 image is written as a grey PNG (one channel).
QByteArray png(const QImage& image, bool sixteenBit = false, const QByteArray& icc = {});
// The PNG with an acTL chunk declaring this many frames (the frames themselves are not added).
QByteArray withApngFrameCount(const QByteArray& png, int frames);
// The PNG (made without a profile) with an iCCP chunk holding these bytes, unchecked: libpng
// would refuse to write some profiles a file may still hold.
QByteArray withIccChunk(const QByteArray& png, const QByteArray& icc);
// A 4 x 4 PNG whose header (checksum mended) declares width x height: nothing behind it.
QByteArray pngDeclaring(quint32 width, quint32 height);
QByteArray gif(int width, int height, int frames);
// The GIF with the profile in an ICC application extension before its first frame.
QByteArray withGifProfile(const QByteArray& gif, const QByteArray& icc);
QByteArray tiff(const QImage& image, bool sixteenBit = false, int pages = 1, const QByteArray& icc = {});
QByteArray bmp(const QImage& image);
QByteArray webp(const QImage& image, bool lossless = true);
QByteArray animatedWebp(int width, int height, int frames);
// irotAngle: anticlockwise quarter turns stored in the container (-1: none); imirMode as HEIF's.
QByteArray avif(const QImage& image, int irotAngle = -1, int imirMode = -1);
QByteArray animatedAvif(int width, int height, int frames);
// A HEIF holding `images` top-level pictures (the first is the primary one), with an optional EXIF
// block (a TIFF structure, as exifBlock() makes).
QByteArray heic(const QImage& image, int images = 1, const QByteArray& exif = {});
// An AVIF carrying an EXIF block.
QByteArray avifWithExif(const QImage& image, const QByteArray& exif);
// A TIFF-structured EXIF block naming a camera maker and a capture date.
QByteArray exifBlock(const QString& make, const QString& dateTimeOriginal);
QByteArray jxl(const QImage& image, int orientation = 1);
// A minimal DNG (16-bit RGGB mosaic, even-sized) of the quadrant pattern, with a TIFF orientation.
QByteArray dng(int width, int height, int orientation = 1);
// That DNG under another camera header of TIFF layout: `header` is its first four bytes ("IIU\0"
// as in RW2, "IIRO", "IIRS" or "MMOR" as in ORF; "MM" writes the file in big-endian order).
QByteArray dngUnderHeader(int width, int height, QByteArrayView header);
// The same mosaic (12-bit) as one lossless JPEG strip, as cameras write DNG files; a share below 1
// keeps only that part of the strip, in front of a whole directory.
QByteArray losslessDng(int width, int height, double share = 1);
// A DNG whose mosaic (12-bit RGGB) lies in square tiles of lossless JPEG, as newer cameras write it.
struct DngTiles {
    int side = 16;         // a multiple of 16
    int bytesPerTile = 0;  // 0: each tile holds its part of the mosaic; else that many zero bytes
};
QByteArray tiledDng(int width, int height, const DngTiles& tiles);

// A small picture (the quadrants, 64 x 48) in each format the program reads, under the format's
// usual extension: JPEG, PNG, GIF, BMP, WebP, TIFF, HEIC, AVIF, JPEG XL and a camera's DNG.
struct FormatSample {
    const char* extension;
    QByteArray bytes;
};
std::vector<FormatSample> everyInputFormat();

struct Metadata {
    std::optional<int> orientation;
    QString make, model, lensModel, dateTimeOriginal, artist, copyright;
    std::optional<double> exposureTime, fNumber;
    std::optional<int> iso;
    std::optional<double> latitude, longitude; // north and east positive
    QString iptcCity;
    QStringList iptcKeywords;
    QString xmpCreator;
};
// The file (JPEG, PNG, TIFF or WebP) with this metadata written by Exiv2.
QByteArray withMetadata(const QByteArray& file, const Metadata& metadata);

// A Display P3 profile (not sRGB) made with lcms2, and a grey one: on sRGB's curve, or on a plain
// gamma curve (1.6 lightens the middle tones as a press's dot gain curve does, for a test that
// must see the tones move).
QByteArray displayP3Profile();
QByteArray greyProfile(double gamma = 0);

// Writes bytes to a file; returns the path or "" on failure.
QString write(const QString& path, const QByteArray& bytes);
}
