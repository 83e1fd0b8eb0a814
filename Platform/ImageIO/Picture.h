#pragma once
// The decoded picture that the whole pipeline hands along: RGBA pixels of 8 or 16 bits per channel,
// rows packed without padding, channels in the order R, G, B, A. 16-bit channels are native-endian
// quint16, the same layout as QImage::Format_RGBA64, and 8-bit pixels are laid out as
// QImage::Format_RGBA8888, so conversion to and from QImage is one row copy.
//
// The colour space is the ICC profile carried with the pixels; an empty profile means sRGB. Only RGB
// profiles travel with a picture: greyscale and CMYK sources are converted or expanded when they are
// decoded.

#include <QByteArray>
#include <QImage>

#include <QList>

#include <optional>

struct Picture {
    enum class Depth { eight = 8, sixteen = 16 };

    int width = 0;
    int height = 0;
    Depth depth = Depth::eight;
    bool premultiplied = false;   // colour channels already multiplied by alpha
    QByteArray iccProfile;        // empty = sRGB
    QByteArray pixels;            // height rows of width * bytesPerPixel() bytes

    bool operator==(const Picture&) const = default;

    // A picture of the given size with uninitialised pixels, or none when the size is not positive or
    // is beyond the bounds of ImageLimits.h (nothing is allocated then).
    static std::optional<Picture> allocate(int width, int height, Depth depth);

    bool isNull() const { return width < 1 || height < 1 || pixels.isEmpty(); }
    int bytesPerChannel() const { return depth == Depth::sixteen ? 2 : 1; }
    int bytesPerPixel() const { return 4 * bytesPerChannel(); }
    qsizetype bytesPerLine() const { return qsizetype(width) * bytesPerPixel(); }
    uchar* row(int y) { return reinterpret_cast<uchar*>(pixels.data()) + y * bytesPerLine(); }
    const uchar* row(int y) const { return reinterpret_cast<const uchar*>(pixels.constData()) + y * bytesPerLine(); }
    quint16* row16(int y) { return reinterpret_cast<quint16*>(row(y)); }
    const quint16* row16(int y) const { return reinterpret_cast<const quint16*>(row(y)); }

    // True when some pixel is not fully opaque.
    bool hasTransparency() const;
    // True when every pixel of row y is fully opaque.
    bool rowIsOpaque(int y) const;

    // The same picture with premultiplied (or straight) colour; a picture already in that form comes
    // back unchanged.
    Picture premultipliedCopy() const;
    Picture unpremultipliedCopy() const;
    // An 8-bit copy (rounded), or the picture itself when it already has 8 bits.
    Picture to8Bit() const;

    // QImage::Format_RGBA8888 / RGBA64 or their premultiplied forms; the ICC profile becomes the
    // image's QColorSpace.
    QImage toQImage() const;
    // Any QImage: 16-bit formats stay 16-bit, everything else becomes 8-bit RGBA. A null image gives
    // a null picture.
    static Picture fromQImage(const QImage& image);
};

// A band of a picture's rows: first, first + 1, ..., first + count - 1.
struct RowRange {
    int first = 0;
    int count = 0;

    bool operator==(const RowRange&) const = default;
    // Every range holds a row, lies inside a picture `height` rows tall and ends before the next one
    // starts.
    static bool sortedApartWithin(const QList<RowRange>& ranges, int height);
};
