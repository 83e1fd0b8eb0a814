#pragma once
// An image source: one picture file (or the bytes of one) opened for questions and a decode.
// It answers the format, the number of pictures (frames, pages, top-level images), the property
// dictionary of picture 0 (ImageProperties.h), its ICC profile and XMP, and decodes picture 0 to a
// Picture, upright and optionally bounded in size. Opening reads the file once; nothing decoded is
// kept, so a source is cheap to hold and safe to share between threads (every method is const).
//
// Errors follow the pipeline's words: a source that cannot be made is "unreadable" (missing, not a
// regular file, empty, unreadable, too large); a source whose count is 0 or whose decode gives none is
// "undecodable", unless the decode says why (DecodeFailure). Whether a file is cut short is the
// caller's separate question (isCutShort()), answered from the same bytes as the decode: a file
// is read once, at the size it had when it was opened, however it grows or changes afterwards.

#include "Platform/ImageIO/Picture.h"
#include "Platform/ImageIO/PictureFormat.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class ByteFeed;
class RowFeed;
struct JpegCoefficients;

class ImageSource {
public:
    // Opens only regular files (never FIFOs, devices or folders). The file's name is used only to
    // tell TIFF-based camera RAW files (NEF, ARW, ...) from plain TIFF; the format comes from the bytes.
    static std::optional<ImageSource> open(const QString& path);
    static std::optional<ImageSource> fromData(const QByteArray& data);
    // The stored size of picture 0 of the file (pixelWidth() x pixelHeight() of open(path)), none
    // when it holds no picture we read. Only the first megabyte is read where it holds the size:
    // a JPEG, PNG, WebP or BMP says it in its headers; other formats are read whole, and so is
    // every file inside a SourceBytes::ReuseScope (which then keeps it for the next question).
    static std::optional<QSize> storedSize(const QString& path);

    PictureFormat format() const;
    // The type identifier of the format ("public.jpeg", "com.canon.cr2-raw-image", ...), or "" when
    // the bytes are no format we read.
    QString typeIdentifier() const;
    // Pictures in the source: frames of a GIF, APNG, WebP, AVIF or JPEG XL animation, pages of a
    // TIFF, top-level images of a HEIF; 0 when the bytes are no picture we can read.
    int count() const;
    // The properties of picture 0, or none when count() is 0 or index is not 0.
    std::optional<QVariantMap> properties(int index = 0) const;
    // The file's own colour profile, exactly as it holds it.
    QByteArray iccProfile() const;
    // What a decode makes of that profile.
    enum class ProfileUse {
        none,       // the file has none
        kept,       // the picture carries it (pictureProfile())
        converted,  // a CMYK profile, the pixels converted into sRGB through it
        damaged,    // no reader can use it (cut short, or declaring more bytes than it holds)
        mismatched, // it describes other pixels than the picture's (a grey profile on colour ones)
    };
    // A damaged or mismatched profile is left out: the pixels are taken as sRGB.
    ProfileUse profileUse() const;
    // The profile a decode gives the picture: iccProfile() mended where a library would refuse a
    // header field that does not change its meaning (ProfileMending.h); empty unless kept.
    QByteArray pictureProfile() const;
    QByteArray xmpPacket() const;
    // The pixel size as stored and the orientation still to apply (1 when none).
    int pixelWidth() const;
    int pixelHeight() const;
    int orientation() const;
    bool hasAlpha() const;
    int bitDepth() const;
    // The file's own structure shows it ends before its picture data does: a missing end marker
    // (JPEG, PNG, GIF), or lengths and places that run past its last byte (every other format).
    // Callers that compress refuse such a file: its missing rows would come out blank or black.
    bool isCutShort() const;
    // Picture 0 carries an HDR gain map beside it (GainMapProbe.h); nothing is decoded to tell.
    bool hasGainMap() const;

    struct DecodeOptions {
        // Long edge of the result at most this (never enlarged); 0 means full size.
        int maxPixelSize = 0;
        // Turn the picture upright by the file's own orientation.
        bool applyOrientation = true;
        // Where the result's rows are said to be done (RowFeed): a JPEG that is decoded at its
        // stored size and needs no turn says each row as it is decoded, so that a reader may
        // follow the decode; every other picture says all its rows once it is whole. A decode that
        // fails leaves the feed as it is: ending it is the caller's.
        RowFeed* rows = nullptr;
    };
    // Why a decode gave no picture.
    enum class DecodeFailure {
        none,
        undecodable,  // not a picture we can decode
        tooLarge,     // its declared size is beyond ImageLimits
        damaged,      // its picture data turned out to be missing or broken
        outOfMemory,  // an allocation failed, in a library or in our own code
    };

    // Picture 0 as straight-alpha RGBA (8 bits, or 16 for deeper sources), or none when it cannot be
    // decoded or exceeds ImageLimits; `failure`, when given, says why. Throws only
    // SpareCores::Stopped, when the picture's work is stopped while a JPEG or a plain PNG is being
    // decoded.
    std::optional<Picture> decode(const DecodeOptions& options, DecodeFailure* failure = nullptr) const;
    std::optional<Picture> decode() const { return decode(DecodeOptions {}); }

    // Picture 0 of a JPEG made small for the screen in its inverse DCT, where the decoder's work
    // shrinks with the size: by the largest step of 1/8 whose long edge is at most maxLongEdge (1/8
    // when none is; 0 keeps the full size), turned by `orientation` (EXIF numbering: orientation()
    // stands it upright, 1 leaves it as stored) band by band as it is decoded, as opaque pixels in
    // QImage::Format_ARGB32_Premultiplied that the decoder writes without a pass of its own.
    // The colours are decode()'s before any profile is applied (iccProfile() is the file's). None
    // for other formats, beyond ImageLimits, or when the picture cannot be decoded.
    std::optional<QImage> decodeJpegForScreen(int maxLongEdge, int orientation = 1) const;

    // Rows first ... first + count - 1 of picture 0 as stored (not turned upright), at full size,
    // one picture per range, with the colours decode() gives them. The ranges must be sorted and
    // apart, each inside the picture; otherwise, or when the picture cannot be decoded, none. A
    // JPEG decodes only those rows' pixels; other formats are decoded whole and cut. Throws only
    // SpareCores::Stopped, as decode() does.
    std::optional<QList<Picture>> decodeRows(const QList<RowRange>& ranges) const;
    // The same rows of a JPEG whose bytes are still being written (a look check's decode beside
    // its encoder), decoded as the bytes come: what decodeRows gives of the finished file. None
    // when the file is not of `size` or cannot be decoded, or the feed fails.
    static std::optional<QList<Picture>> jpegRowsAsWritten(const ByteFeed& bytes, QSize size, const QList<RowRange>& ranges);
    // The same rows of a finished JPEG from the coefficients its encoder kept for them, without
    // reading the file's data: what decodeRows gives of the file. None when the file is not of
    // `size`, or the coefficients do not cover those rows or their frame, sampling or tables are
    // not the file's (Decoders::decodeJpegRows: they must be the ones of the encode that made it).
    static std::optional<QList<Picture>> jpegRowsOf(const QByteArray& file, const JpegCoefficients& coefficients, QSize size,
                                                    const QList<RowRange>& ranges);
    // The same of a file still being written: only its header is waited for.
    static std::optional<QList<Picture>> jpegRowsOf(const ByteFeed& file, const JpegCoefficients& coefficients, QSize size,
                                                    const QList<RowRange>& ranges);

    struct State; // internal, shared by copies

private:
    explicit ImageSource(std::shared_ptr<const State> state);
    std::shared_ptr<const State> m_state;
};
