// A shrunk decode in bands on spare cores. libjpeg-turbo has vector inverse DCTs for 8, 4, 2 and 1
// eighths only: at 3, 5, 6 or 7 eighths a shrunk decode spent as long in its plain inverse DCTs as
// in reading the file's data. There the decompressor is given vector forms of them
// (JpegScaledIdct), which make the same samples, and with spare cores such a sequential file is
// read into its coefficients on the picture's thread while the inverse DCT and colour conversion
// of the block rows read so far run in bands on the spare cores, through the decompressor's
// routines for the file (so the pixels are the ones of the decode row by row, JpegRowByRow.cpp).
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegCoefficientPages.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegReadSoFar.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegRoads.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegSession.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

// After jpeglib.h (JpegSession.h): the decompressor's own inverse DCT, colour conversion,
// coefficient arrays and memory manager, which the bands call.
#include <jpegint.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

namespace JpegDecoder {

namespace {

// Output rows of one block row of the file (an iMCU row) come from whole blocks of every
// component, with no upsampling between: subsampled chroma is decoded at twice the luma's DCT
// size. This is what makes the block rows independent of one another.
bool blockRowsStandAlone(const jpeg_decompress_struct& cinfo)
{
    if (cinfo.progressive_mode || cinfo.num_components > MAX_COMPONENTS)
        return false;
    for (int ci = 0; ci < cinfo.num_components; ++ci) {
        const jpeg_component_info& c = cinfo.comp_info[ci];
        if (c.h_samp_factor * c.DCT_scaled_size != cinfo.max_h_samp_factor * cinfo.min_DCT_scaled_size
            || c.v_samp_factor * c.DCT_scaled_size != cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size)
            return false;
    }
    return true;
}

// A decompression in buffered-image mode set up for its output: its inverse DCTs, their tables
// and its colour conversion are the ones a row-by-row decode of this file uses. *suits is false
// for a file this road does not take (progressive or of several scans, CMYK, upsampled chroma),
// which is then decoded row by row. Reads no picture data.
bool prepareBands(Session& s, int scale, DecodeTarget target, bool* suits)
{
    *suits = false;
    if (setjmp(s.error.jump))
        return false;
    jpeg_read_header(&s.cinfo, TRUE);
    s.cinfo.scale_num = unsigned(scale);
    s.cinfo.scale_denom = 8;
    // A file of several scans would be read whole by the start already.
    if (s.cinfo.inputctl->has_multiple_scans || chooseOutput(s, target) || !blockRowsStandAlone(s.cinfo))
        return true;
    s.cinfo.buffered_image = TRUE;
    startDecompress(s.cinfo);
    startOutput(s.cinfo);
    *suits = true;
    return true;
}

using BlockRows = std::array<std::vector<JBLOCKROW>, MAX_COMPONENTS>;

// The file's coefficients, one block row after the other into the session's whole-picture arrays;
// after each, a pointer to each component's new block rows, and the rows read so far made known.
// The arrays live as long as the session (finishing it would free them).
bool readBlocks(Session& s, BlockRows* blocks, ReadSoFar* progress)
{
    if (setjmp(s.error.jump))
        return false;
    jvirt_barray_ptr* arrays = s.cinfo.coef->coef_arrays;
    for (;;) {
        if (SpareCores::stopped()) {
            s.error.stopped = true;
            return false;
        }
        if (progress->abandoned())
            return false;
        const int read = jpeg_consume_input(&s.cinfo);
        if (read == JPEG_SUSPENDED)
            return false;
        if (read != JPEG_ROW_COMPLETED && read != JPEG_REACHED_EOI)
            continue;
        const int groups = read == JPEG_REACHED_EOI ? int(s.cinfo.total_iMCU_rows) : int(s.cinfo.input_iMCU_row);
        for (int ci = 0; ci < s.cinfo.num_components; ++ci) {
            std::vector<JBLOCKROW>& rows = (*blocks)[ci];
            const JDIMENSION upTo = std::min(JDIMENSION(rows.size()), JDIMENSION(groups) * JDIMENSION(s.cinfo.comp_info[ci].v_samp_factor));
            for (JDIMENSION r = 0; r < upTo; ++r)
                if (!rows[r])
                    rows[r] = *s.cinfo.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&s.cinfo), arrays[ci], r, 1, FALSE);
        }
        progress->reached(groups);
        if (read == JPEG_REACHED_EOI)
            return true;
    }
}

// One band's sample rows of every component for one block row, padded as libjpeg pads its own
// (its vector colour conversion may read a little past the last pixel).
struct BandSamples
{
    std::array<std::vector<JSAMPLE>, MAX_COMPONENTS> storage;
    std::array<std::vector<JSAMPROW>, MAX_COMPONENTS> rows;
    std::array<JSAMPARRAY, MAX_COMPONENTS> image{};

    explicit BandSamples(const jpeg_decompress_struct& cinfo)
    {
        const int groupRows = cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size;
        for (int ci = 0; ci < cinfo.num_components; ++ci) {
            const jpeg_component_info& c = cinfo.comp_info[ci];
            const size_t stride = (size_t(c.width_in_blocks) * size_t(c.DCT_scaled_size) + 127) / 64 * 64;
            storage[ci].resize(stride * size_t(groupRows) + 64);
            rows[ci].resize(size_t(groupRows));
            for (int r = 0; r < groupRows; ++r)
                rows[ci][size_t(r)] = storage[ci].data() + stride * size_t(r);
            image[size_t(ci)] = rows[ci].data();
        }
    }
};

// Block rows first...first+count-1 into the picture: each component's inverse DCT, then the
// colour conversion of the rows they make.
void decodeBlockRows(jpeg_decompress_struct& cinfo, const BlockRows& blocks, Picture& picture, int first, int count)
{
    FaultPoints::at("jpeg.bands");
    BandSamples samples(cinfo);
    const int groupRows = cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size;
    std::vector<JSAMPROW> out(static_cast<size_t>(groupRows));
    for (int group = first; group < first + count; ++group) {
        for (int ci = 0; ci < cinfo.num_components; ++ci) {
            jpeg_component_info* c = &cinfo.comp_info[ci];
            const int size = c->DCT_scaled_size;
            for (int v = 0; v < c->v_samp_factor; ++v) {
                const size_t row = size_t(group) * size_t(c->v_samp_factor) + size_t(v);
                if (row >= blocks[ci].size())
                    break;
                JSAMPARRAY into = samples.rows[ci].data() + v * size;
                for (JDIMENSION x = 0; x < c->width_in_blocks; ++x)
                    cinfo.idct->inverse_DCT[ci](&cinfo, c, blocks[ci][row][x], into, x * JDIMENSION(size));
            }
        }
        const int top = group * groupRows;
        const int rows = std::min(groupRows, int(cinfo.output_height) - top);
        for (int r = 0; r < rows; ++r)
            out[size_t(r)] = picture.row(top + r);
        cinfo.cconvert->color_convert(&cinfo, samples.image.data(), 0, out.data(), rows);
    }
}

}

bool hasPlainInverseDct(int scale)
{
    return scale == 3 || scale == 5 || scale == 6 || scale == 7;
}

BandRoad decodeInBands(QByteArrayView bytes, int scale, Picture* picture)
{
    Session session(bytes);
    QByteArray unusedRow;
    CmykToRgb noInks({});
    bool suits = false;
    if (!prepareBands(session, scale, { nullptr, &unusedRow, &noInks }, &suits)) {
        session.throwIfEndedEarly();
        return BandRoad::failed;
    }
    if (!suits)
        return BandRoad::notTaken;
    jpeg_decompress_struct& cinfo = session.cinfo;
    BlockRows blocks;
    for (int ci = 0; ci < cinfo.num_components; ++ci)
        blocks[ci].assign(cinfo.comp_info[ci].height_in_blocks, nullptr);
    auto allocated = Picture::allocate(int(cinfo.output_width), int(cinfo.output_height), Picture::Depth::eight);
    if (!allocated)
        return BandRoad::failed;
    *picture = std::move(*allocated);
    ReadSoFar progress;
    bool whole = false;
    std::atomic<bool> unmade{false};
    const std::optional<CoefficientPages> pages = CoefficientPages::of(session);
    // About a millisecond of work a band.
    constexpr int fewestBlockRowsABand = 4;
    SpareCores::both(
        [&] {
            // The pages ahead of the reading only on a core of their own: after it they are there.
            SpareCores::both(
                [&] {
                    whole = readBlocks(session, &blocks, &progress);
                    progress.ended();
                },
                [&] {
                    if (pages)
                        pages->faultInAhead(progress);
                });
        },
        [&] {
            try {
                SpareCores::forRows(int(cinfo.total_iMCU_rows), fewestBlockRowsABand, [&](int first, int count) {
                    if (progress.waitFor(first + count))
                        decodeBlockRows(cinfo, blocks, *picture, first, count);
                    else
                        unmade = true;
                });
            } catch (...) {
                progress.abandon(); // the reading ends early too
                throw;
            }
        });
    if (!whole) {
        session.throwIfEndedEarly();
        return BandRoad::failed;
    }
    if (unmade)
        throw SpareCores::Stopped(); // a band gave up waiting: the picture was stopped
    return BandRoad::decoded;
}

}
