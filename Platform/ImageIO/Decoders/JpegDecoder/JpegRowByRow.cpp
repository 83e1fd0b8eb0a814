// The decode row by row through libjpeg: the reference, whose pixels the decode in bands
// (JpegBands.cpp) gives and whose rows the decodes of some rows (JpegRows.cpp) give. A file of
// several scans has its data read first, into arrays a spare core makes present
// (JpegCoefficientPages.h).
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegCoefficientPages.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegRoads.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegSession.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Process/FaultPoints.h"

// After jpeglib.h (JpegSession.h): the input controller's count of scans.
#include <jpegint.h>

namespace JpegDecoder {

namespace {

// Rows are said to be done a block row of 4:2:0 at a time: often enough for a reader to follow
// closely, seldom enough that waking it costs nothing worth counting.
constexpr int kRowsPerAdvance = 16;

// The header, the output's size and its picture; a file of several scans is set up in
// buffered-image mode (*severalScans), so that its data is read by readScans with the arrays it
// goes into known beforehand; its pixels are the same.
bool startPixels(Session& s, const SourceInfo& info, int minLongEdge, DecodeTarget target, bool* cmyk, bool* severalScans)
{
    if (setjmp(s.error.jump))
        return false;
    jpeg_read_header(&s.cinfo, TRUE);
    s.cinfo.scale_num = unsigned(scaleNumerator(info.width, info.height, minLongEdge));
    s.cinfo.scale_denom = 8;
    *cmyk = chooseOutput(s, target);
    auto allocated = Picture::allocate(int(s.cinfo.output_width), int(s.cinfo.output_height), Picture::Depth::eight);
    if (!allocated)
        return false;
    *target.picture = std::move(*allocated);
    if (target.rows) {
        target.picture->iccProfile = *target.profile;
        target.rows->begin(*target.picture);
    }
    *severalScans = s.cinfo.inputctl->has_multiple_scans;
    s.cinfo.buffered_image = *severalScans ? TRUE : FALSE;
    startDecompress(s.cinfo);
    return true;
}

bool readPixels(Session& s, DecodeTarget target, bool cmyk, bool severalScans)
{
    if (setjmp(s.error.jump))
        return false;
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        if (!readRow(s, target, cmyk, target.picture->row(int(s.cinfo.output_scanline))))
            return false;
        const int done = int(s.cinfo.output_scanline);
        if (target.rows && (done % kRowsPerAdvance == 0 || done == int(s.cinfo.output_height))) {
            FaultPoints::at("jpeg.rows");
            target.rows->advance(done);
        }
    }
    if (severalScans)
        jpeg_finish_output(&s.cinfo);
    jpeg_finish_decompress(&s.cinfo);
    return true;
}

}

std::optional<Picture> decodeRowByRow(QByteArrayView bytes, const SourceInfo& info, int minLongEdge, RowFeed* rows)
{
    Picture picture;
    const int scale = scaleNumerator(info.width, info.height, minLongEdge);
    Session session(bytes);
    QByteArray cmykRow;
    CmykToRgb cmyk(info.colorModel == QLatin1String("CMYK") ? info.iccProfile : QByteArray());
    const QByteArray profile = Decoders::keptProfile(info.iccProfile, info.colorModel);
    RowFeed* const fed = scale == 8 ? rows : nullptr;
    // However the decode ends (a stop, damage, memory running out), the rows the feed's readers
    // were told are done stay readable until the feed goes: its readers are usually well behind.
    struct KeptForReaders
    {
        RowFeed* feed;
        const Picture& picture;
        ~KeptForReaders()
        {
            if (feed)
                feed->keep(picture.pixels);
        }
    } kept{fed, picture};
    const DecodeTarget target{ &picture, &cmykRow, &cmyk, fed, &profile };
    bool cmykOut = false, severalScans = false;
    if (!startPixels(session, info, minLongEdge, target, &cmykOut, &severalScans)
        || (severalScans && !readScansIntoPresentPages(session)) || !readPixels(session, target, cmykOut, severalScans)) {
        session.throwIfEndedEarly();
        return std::nullopt;
    }
    picture.iccProfile = profile;
    if (fed)
        fed->keep(picture.pixels);
    kept.feed = nullptr;
    return picture;
}

}
