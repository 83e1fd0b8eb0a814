#pragma once

// The second JPEG encoder. Every JPEG output is first written by the platform encoder; jpegli
// then encodes the very same finished picture, the platform file's header (JFIF, EXIF, XMP, ICC
// and any other APPn segment) is carried over onto jpegli's tables and scans, and the result
// replaces the platform file only when it is strictly smaller and looks at least as good.
//
// Stateless and thread-safe: every operation works on its arguments alone. Nothing here fails
// loudly: an operation that cannot do its work gives nothing (or false), and the caller keeps the
// platform file. How the pipeline uses it, for a picture without a gain map:
//
//     const ChromaSubsampling chroma = JpegliCodec::chroma(picture, settings.chromaSubsampling);
//     if (auto kept = JpegliCodec::reencode(picture, settings.progressiveJPEG, chroma,
//                                           platformJPEG, settings.quality))
//         output = *kept, usedJpegli = true;
//
// With a gain map the same steps run on the primary picture taken out of the platform file
// (MPFMuxer::primary): encode, splice(primary, jpegli), smaller than the primary, looksTheSame
// against the primary, then MPFMuxer::join with the gain map; reencode() does the middle three.

#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QList>
#include <QRect>

#include <mutex>
#include <optional>

class ByteFeed;
class RowFeed;
struct JpegCoefficients;
struct RowRange;

namespace JpegliCodec {

// The jpegli distance for a quality setting (0…1, clamped; NaN counts as 0): jpegli's own
// quality-to-distance mapping, interpolated between its whole qualities, times a factor that
// tunes jpegli's sizes against the platform encoder's at the same setting (see distanceFactor).
float distance(double forQuality);
// The factor alone: 1.0 up to 0.3, 0.805 above 0.9, linear between (0.3, 1.0), (0.5, 0.766),
// (0.6, 0.636), (0.75, 0.764), (0.9, 0.805).
double distanceFactor(double quality);

// The chroma subsampling to encode this picture with: the setting itself unless it is automatic.
// Automatic counts the colours of the picture sampled (nearest pixel, no blending) at most 128 px
// on its long side: fewer than 4096 distinct colours (a flat graphic, where halved chroma smears
// edges) gives full; 4096 or more (a photograph) gives half. A picture that cannot be drawn gives full. Never automatic.
ChromaSubsampling chroma(const Picture& picture, ChromaSubsampling setting);

// The same choice for a picture whose rows are still being decoded, made as soon as the rows there
// decide it: the colours counted so far can only grow, so a photograph is known for one once its
// sampled rows hold 4096 colours (about a third of the way down a photograph), and anything else
// once its last sampled row is there. The answer chroma() gives the finished picture; none when the
// rows' feed fails first (a decode that failed, or a stopped picture).
std::optional<ChromaSubsampling> chroma(const RowFeed& rows, ChromaSubsampling setting);

// What a caller already knows of the picture it hands to an encode: whether it has see-through
// pixels and whether it is grey (none: the encode looks), and its rows while they are still being
// decoded (each is waited for before it is read; both questions must then be answered).
struct Known
{
    std::optional<bool> transparent{};
    std::optional<bool> grey{};
    const RowFeed* rows = nullptr;
};

// The bridge's sampling code for a chroma case: full 0, horizontal 1, half 2, and automatic 2
// (only reached when a caller passes it unresolved).
int bridgeCode(ChromaSubsampling chroma);

// A complete JPEG file of the finished picture from jpegli, or none when jpegli fails. The
// picture's pixels are sent in its own colour space (the platform file's ICC profile describes
// them once spliced), made opaque over white. 8-bit pictures are sent as 8-bit samples, 16-bit
// pictures as 16-bit samples so that jpegli quantises from the full precision. progressive
// selects jpegli's progressive level 2 (else sequential); adaptive quantisation is always on.
// A picture whose rows are still coming (known.rows) fails when their feed does. Given
// coefficients, the block rows of the file under coefficients->wanted are kept there as it codes
// them (JpegliCoefficientRows), for the look check to score the file from; they are left without
// components when they cannot be had (a sequential file). The file is the same either way.
std::optional<QByteArray> encode(const Picture& picture, bool progressive, ChromaSubsampling chroma, double quality,
                                 const Known& known = {}, JpegCoefficients* coefficients = nullptr);

// Where the first segment that is not an application segment (APP0…APP15) starts in a JPEG
// file, or none when the bytes are not a JPEG (under 5 bytes, no FF D8 start) or the header is
// malformed or cut short.
std::optional<qsizetype> headerLength(const QByteArray& jpeg);

// The platform file's SOI and application segments, byte for byte and in their order, followed
// by jpegli's file from its first non-application segment (tables, frame, scans, end). jpegli's
// own APPn segments are dropped. A comment segment ends the header, so it and what follows it in
// the platform file are not carried over. None when either header cannot be measured.
std::optional<QByteArray> splice(const QByteArray& metadataFrom, const QByteArray& into);

// The patches the look check compares: up to 3 × 3 rectangles of at most 320 × 320 px at the
// corners, edge middles and centre, duplicates taken once, in row order. None (empty) when the
// picture is under 16 px on a side.
QList<QRect> patches(int width, int height);

// True when the candidate file may replace the reference file: both decode to the picture's
// size, and over the patches scored on both sides (at least one) the candidate's mean SSIM
// against the finished picture is at least the reference's mean minus 0.002.
bool looksTheSame(const QByteArray& candidate, const QByteArray& reference, const Picture& picture);

// looksTheSame in its two halves, for a caller that scores each file as soon as it has it: the
// patches of one finished picture (which must outlive the check), each file scored against them
// on its own (from any thread, at the same time too), then the two files' scores compared.
class LookCheck
{
public:
    using Scores = QList<std::optional<double>>;

    // With rows still being decoded, the picture's patches are made once every row is there, and
    // scoring fails (throws) when the rows' feed does first.
    explicit LookCheck(const Picture& picture, const RowFeed* rows = nullptr);
    bool hasPatches() const { return !m_rects.isEmpty(); }
    // The rows a file is decoded at to be scored: the patches' rows, as few bands as they make.
    QList<RowRange> bands() const;
    // One score per patch (none for a patch either side lacks an image of), or none at all when
    // the file does not decode to the picture's size or the picture has no patches. What fails on
    // the way (an allocation, a stopped picture's decode) is thrown.
    // With the coefficients the file's encoder kept for bands(), the rows come from those (the same
    // pixels, without decoding the file's data) when they cover them.
    std::optional<Scores> scores(const QByteArray& file, const JpegCoefficients* coefficients = nullptr) const;
    // The same of a file still being written, decoded as its bytes come (the scores of the whole
    // file once it is finished), or from its coefficients once its header is there; none once the
    // feed fails.
    std::optional<Scores> scores(const ByteFeed& file, const JpegCoefficients* coefficients = nullptr) const;
    // Whether the candidate's scores let it replace the reference (looksTheSame's rule).
    static bool holds(const std::optional<Scores>& candidate, const std::optional<Scores>& reference);

private:
    // The finished picture's own patches, made once by whichever file is scored first.
    const QList<std::optional<Picture>>& references() const;
    // The patches' scores over the decoded rows of the bands the patches lie in.
    std::optional<Scores> scored(const std::optional<QList<Picture>>& decoded, const QList<RowRange>& bands) const;

    const Picture& m_picture;
    const RowFeed* m_rows;
    QList<QRect> m_rects;
    mutable std::once_flag m_referencesMade;
    mutable QList<std::optional<Picture>> m_references;
};

// The whole road in one call: encode, splice with the platform file, and return the spliced
// file only when it is strictly smaller than platformJPEG and looksTheSame holds against it
// (the look check is not run for a file that is not smaller). chroma is passed on as it is.
// Whatever fails on the way gives none, and the platform file stands; only a stopped picture's
// SpareCores::Stopped is thrown.
std::optional<QByteArray> reencode(const Picture& picture, bool progressive, ChromaSubsampling chroma,
                                   const QByteArray& platformJPEG, double quality);
// The two halves of reencode, for a caller that makes jpegli's file while the platform file is
// being made: encode() that throws nothing but SpareCores::Stopped (a stopped picture stops), and
// the rest of the road over its result, which throws nothing else either.
std::optional<QByteArray> tryEncode(const Picture& picture, bool progressive, ChromaSubsampling chroma, double quality,
                                    const Known& known = {}, JpegCoefficients* coefficients = nullptr);
std::optional<QByteArray> keptOver(const Picture& picture, const std::optional<QByteArray>& body,
                                   const QByteArray& platformJPEG);
// The first step of keptOver: jpegli's body spliced with the platform file's header, when that is
// strictly smaller than the platform file (the only file worth a look check).
std::optional<QByteArray> smallerSplice(const std::optional<QByteArray>& body, const QByteArray& platformJPEG);

}
