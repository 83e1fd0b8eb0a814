#pragma once
// One decompression by libjpeg-turbo and the steps every road of the JPEG decoder takes with it:
// its errors, warnings and progress caught, its bytes read from memory or from a file still being
// written, its header read and its output chosen, its rows read. libjpeg reports an error by a
// longjmp: a function that calls into it sets its own jump first and owns no C++ objects itself
// (chooseOutput and readRow are called where one is set), here and in every road of this folder.

#include "Platform/ImageIO/Decoders/Decoder.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <new>

class ByteFeed;
class CmykToRgb;
class RowFeed;

namespace JpegDecoder {

// A file that ends early (or whose data runs into a marker) makes libjpeg invent the missing rows.
// That is fine for a small picture, but a tiny hostile file declaring a huge one would have us
// invent a gigabyte of grey: beyond this many pixels such a file is refused instead.
constexpr qint64 kMaxInventedPixels = qint64(16) << 20;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    bool refuseDamage = false;
    bool stopped = false; // the picture's work was stopped mid-way (SpareCores::StopWhen)
};

struct ScanLimit {
    jpeg_progress_mgr base;
};

// The bytes of a file still being written (a look check's decode beside its encoder): a read
// past what is there waits for more, the end of a finished file reads as jpeg_mem_src's does,
// and a feed that failed ends the decode as a file that could not be read.
struct FeedSource {
    jpeg_source_mgr base {};
    const ByteFeed* feed = nullptr;
    qsizetype offset = 0; // of the first byte not yet handed to libjpeg

    void install(j_decompress_ptr cinfo, const ByteFeed& bytes);

private:
    static void nothing(j_decompress_ptr);
    static boolean fill(j_decompress_ptr cinfo);
    static void skip(j_decompress_ptr cinfo, long count);
};

struct Session {
    jpeg_decompress_struct cinfo {};
    // A decode libjpeg gave up for a reason of ours: a stopped picture ends as stopped, memory that
    // ran out is said as such, not as a file it could not read.
    void throwIfEndedEarly() const;

    ErrorManager error {};
    ScanLimit progress {};

    FeedSource feedSource {};

    Session();
    Session(QByteArrayView bytes);
    Session(const ByteFeed& bytes);
    ~Session();
};

// The decompressor started, and then its output pass (when it is set up now, outside buffered-image
// mode) given the vector forms of the library's plain scaled inverse DCTs: same samples, less time.
void startDecompress(jpeg_decompress_struct& cinfo);

// An output pass of buffered-image mode over the scans read so far, with the same vector forms.
boolean startOutput(jpeg_decompress_struct& cinfo);

// The header's facts for a probe.
bool readHeader(Session& s, SourceInfo* info);

// The scale M/8 of a decode whose long edge must stay at least minLongEdge.
int scaleNumerator(int width, int height, int minLongEdge);

struct DecodeTarget {
    Picture* picture;
    QByteArray* cmykRow;
    CmykToRgb* cmyk;
    // Where the rows of a full decode are said to be done as they are written, with the profile
    // the picture will carry; none: only the finished picture counts.
    RowFeed* rows = nullptr;
    const QByteArray* profile = nullptr;
};

// The output colour space, the inverse DCT and the damage rule for the size being decoded; a CMYK
// file also gets its row buffer. Called between reading the header and starting the decompressor,
// from the roads' functions (it may jump back into them). True for CMYK.
bool chooseOutput(Session& s, DecodeTarget target, J_COLOR_SPACE colourSpace = JCS_EXT_RGBA);

// The next output row into `out` (RGBA, output_width pixels); called where the jump is set.
bool readRow(Session& s, DecodeTarget target, bool cmyk, uchar* out);

// Every scan's data into the coefficient arrays, as the start of a decode not buffered reads it
// (with the same progress hook between reads), then the output pass over the last scan set up.
bool readScans(Session& s);

}
