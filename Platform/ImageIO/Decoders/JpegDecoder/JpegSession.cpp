/*
 * Runs libjpeg decodes from a block of memory or a ByteFeed. A library error jumps to the
 * session's jump buffer, so a setjmp whose function is still running must cover the library calls;
 * readHeader and readScans set their own, which is spent once they return, and the other helpers
 * rely on the caller's. With the header read and the scale set, chooseOutput comes first, then
 * startDecompress, then readRow for each row; buffered-image decodes go through readScans before
 * their rows. After a failure, throwIfEndedEarly tells a stop or lack of memory from a bad file.
 */
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegSession.h"
#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdct.h"
#include "Platform/Threads/SpareCores.h"

#include <cstdlib>
#include <optional>

namespace JpegDecoder {

namespace {

// Progressive files can hold any number of scans, each a full pass over the picture; hostile files
// use that to make a small file cost minutes.
constexpr int kMaxScans = 1000;

// The library requires that its error exit never return. The cast holds only while base is the
// first member of ErrorManager.
void onError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onWarning(j_common_ptr info, int level)
{
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    // Negative levels are warnings of corrupt data, the others trace messages. Only the two that
    // mean missing data end the decode, and only under refuseDamage; otherwise the library carries
    // on with filled-in samples.
    if (level < 0 && error->refuseDamage && (error->base.msg_code == JWRN_JPEG_EOF || error->base.msg_code == JWRN_HIT_MARKER))
        longjmp(error->jump, 1);
}
void silenceOutput(j_common_ptr) { }

void onProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(info);
    if (cinfo->input_scan_number > kMaxScans)
        onError(info);
    // Called every few rows of every pass: a stopped picture's decode of a large file ends here
    // rather than after its last row.
    if (SpareCores::stopped()) {
        // Set before the jump, since onError does not return; throwIfEndedEarly reads it
        // afterwards.
        reinterpret_cast<ErrorManager*>(info->err)->stopped = true;
        onError(info);
    }
}

}

void FeedSource::nothing(j_decompress_ptr) { }

boolean FeedSource::fill(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<FeedSource*>(cinfo->src);
    const std::optional<QByteArrayView> more = source->feed->from(source->offset);
    if (!more) {
        onError(reinterpret_cast<j_common_ptr>(cinfo)); // jumps out of the decode
        return FALSE;
    }
    // At the end of the data an end-of-image marker is supplied, so a truncated file finishes
    // instead of suspending. The warning comes first because onWarning may jump out here.
    if (more->isEmpty()) {
        static const JOCTET end[2] = { 0xFF, JPEG_EOI };
        WARNMS(cinfo, JWRN_JPEG_EOF);
        source->base.next_input_byte = end;
        source->base.bytes_in_buffer = 2;
        return TRUE;
    }
    // The library reads the feed's memory in place, so the view must stay valid until the next
    // fill.
    source->base.next_input_byte = reinterpret_cast<const JOCTET*>(more->data());
    source->base.bytes_in_buffer = size_t(more->size());
    source->offset += more->size();
    return TRUE;
}

void FeedSource::skip(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr* source = cinfo->src;
    if (count <= 0)
        return;
    // Each fill replaces the buffer, dropping what was left of it: skipping 100 bytes with 30
    // buffered leaves 70 to skip in the next piece. Past the end, each fill still supplies two
    // bytes, so the loop ends.
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        fill(cinfo);
    }
    source->next_input_byte += size_t(count);
    source->bytes_in_buffer -= size_t(count);
}

void FeedSource::install(j_decompress_ptr cinfo, const ByteFeed& bytes)
{
    // Only pointers are kept: the feed must outlive the decode, and this object must not move
    // while cinfo uses it.
    feed = &bytes;
    base.init_source = nothing;
    base.fill_input_buffer = fill;
    base.skip_input_data = skip;
    base.resync_to_restart = jpeg_resync_to_restart;
    base.term_source = nothing;
    cinfo->src = &base;
}

void Session::throwIfEndedEarly() const
{
    if (error.stopped)
        throw SpareCores::Stopped();
    // Other errors return normally, leaving the caller to report a plain failure.
    if (error.base.msg_code == JERR_OUT_OF_MEMORY)
        throw std::bad_alloc();
}

Session::Session()
{
    // The error manager must be in place before jpeg_create_decompress, which can already report
    // errors; that call clears the rest of the struct, so progress is attached after it.
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = onError;
    error.base.emit_message = onWarning;
    error.base.output_message = silenceOutput;
    jpeg_create_decompress(&cinfo);
    progress.base.progress_monitor = onProgress;
    cinfo.progress = &progress.base;
}

Session::Session(QByteArrayView bytes)
    : Session()
{
    // The bytes are not copied and must outlive the session.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
}

Session::Session(const ByteFeed& bytes)
    : Session()
{
    feedSource.install(&cinfo, bytes);
}

Session::~Session()
{
    jpeg_destroy_decompress(&cinfo);
}

void startDecompress(jpeg_decompress_struct& cinfo)
{
    jpeg_start_decompress(&cinfo);
    if (!cinfo.buffered_image) // in buffered-image mode the methods are chosen by jpeg_start_output
        JpegScaledIdct::install(&cinfo);
}

boolean startOutput(jpeg_decompress_struct& cinfo)
{
    const boolean started = jpeg_start_output(&cinfo, cinfo.input_scan_number);
    JpegScaledIdct::install(&cinfo);
    return started;
}

bool readHeader(Session& s, SourceInfo* info)
{
    if (setjmp(s.error.jump))
        return false;
    // Has to precede jpeg_read_header, which otherwise discards these markers as it passes them.
    jpeg_save_markers(&s.cinfo, JPEG_APP0 + 2, 0xffff); // ICC
    if (jpeg_read_header(&s.cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    info->width = int(s.cinfo.image_width);
    info->height = int(s.cinfo.image_height);
    info->bitDepth = s.cinfo.data_precision;
    info->hasAlpha = false;
    switch (s.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: info->colorModel = QStringLiteral("Gray"); break;
    case JCS_CMYK:
    case JCS_YCCK: info->colorModel = QStringLiteral("CMYK"); break;
    default: info->colorModel = QStringLiteral("RGB"); break;
    }
    JOCTET* icc = nullptr;
    unsigned int iccLength = 0;
    if (jpeg_read_icc_profile(&s.cinfo, &icc, &iccLength) && icc) {
        info->iccProfile = QByteArray(reinterpret_cast<const char*>(icc), int(iccLength));
        // The library joins the profile's markers into a malloc'd buffer that the caller owns.
        free(icc);
    }
    // Unit 1 is dots per inch and unit 2 dots per centimetre, so 118 becomes 299.72. Any other
    // unit gives only an aspect ratio, and the dpi fields stay untouched.
    if (s.cinfo.density_unit == 1 && s.cinfo.X_density > 0 && s.cinfo.Y_density > 0) {
        info->dpiX = s.cinfo.X_density;
        info->dpiY = s.cinfo.Y_density;
    } else if (s.cinfo.density_unit == 2 && s.cinfo.X_density > 0 && s.cinfo.Y_density > 0) {
        info->dpiX = s.cinfo.X_density * 2.54;
        info->dpiY = s.cinfo.Y_density * 2.54;
    }
    return true;
}

// The smallest M/8 whose long edge is still at least minLongEdge: for 4000 and 1600, 3/8 gives
// 1500, so the answer is 4. For 3900 even 7/8 gives only 3500, so it is 8.
int scaleNumerator(int width, int height, int minLongEdge)
{
    const int longSide = qMax(width, height);
    if (minLongEdge < 1 || minLongEdge >= longSide)
        return 8;
    for (int m = 1; m < 8; ++m)
        if ((qint64(longSide) * m + 7) / 8 >= minLongEdge)
            return m;
    return 8;
}

bool chooseOutput(Session& s, DecodeTarget target, J_COLOR_SPACE colourSpace)
{
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    // The library turns YCCK into CMYK but neither into RGB, so readRow finishes these through
    // target.cmyk.
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : colourSpace;
    s.cinfo.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&s.cinfo);
    // Measured on the scaled output; a caller that judges by another size must set it after this
    // call.
    s.error.refuseDamage = qint64(s.cinfo.output_width) * s.cinfo.output_height > kMaxInventedPixels;
    if (cmyk) {
        *target.cmykRow = QByteArray(qsizetype(s.cinfo.output_width) * 4, Qt::Uninitialized);
        // Adobe's writers store CMYK inverted and say so in their APP14 marker.
        target.cmyk->setInverted(s.cinfo.saw_Adobe_marker);
    }
    return cmyk;
}

bool readRow(Session& s, DecodeTarget target, bool cmyk, uchar* out)
{
    JSAMPROW row = cmyk ? reinterpret_cast<JSAMPROW>(target.cmykRow->data()) : out;
    if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1)
        return false;
    if (cmyk)
        target.cmyk->convertRow(reinterpret_cast<const uchar*>(target.cmykRow->constData()), out, int(s.cinfo.output_width));
    return true;
}

bool readScans(Session& s)
{
    if (setjmp(s.error.jump))
        return false;
    for (;;) {
        // jpeg_consume_input does not call the monitor itself, so without this neither the scan
        // limit nor a stop would act while the scans are read.
        if (s.cinfo.progress)
            (*s.cinfo.progress->progress_monitor)(reinterpret_cast<j_common_ptr>(&s.cinfo));
        const int read = jpeg_consume_input(&s.cinfo);
        if (read == JPEG_SUSPENDED)
            return false;
        if (read == JPEG_REACHED_EOI)
            break;
    }
    // All the input is in, so the pass shows the last scan. The library accepts this only in
    // buffered-image mode, after startDecompress.
    return startOutput(s.cinfo);
}

}
