// Only some rows of a JPEG at full size, one picture per range: read from the file's data, or from
// the coefficients its encoder kept for them (ServedCoefficients), which spares reading that data.
#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegCoefficientPages.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegRoads.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegSession.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/JpegCoefficients.h"

// After jpeglib.h (JpegSession.h): the input controller's count of scans, the coefficient
// controller's arrays and the memory manager, which ServedCoefficients stands in for.
#include <jpegint.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace JpegDecoder {

namespace {

// The rows of each range at full size, into bands allocated beforehand (one per range, of the
// picture's width); libjpeg skips the rows between them without their inverse DCT, upsampling or
// colour conversion, and the rows after the last range are never produced. First the header: a file
// of several scans is set up in buffered-image mode (*severalScans), so that its data is read by
// readScans, with the arrays it goes into known beforehand; its rows are the same.
bool startRows(Session& s, DecodeTarget target, bool* cmyk, bool* severalScans)
{
    if (setjmp(s.error.jump))
        return false;
    jpeg_read_header(&s.cinfo, TRUE);
    *cmyk = chooseOutput(s, target);
    *severalScans = s.cinfo.inputctl->has_multiple_scans;
    s.cinfo.buffered_image = *severalScans ? TRUE : FALSE;
    startDecompress(s.cinfo);
    return true;
}

bool readRows(Session& s, const QList<RowRange>& ranges, QList<Picture>* bands, DecodeTarget target, bool cmyk)
{
    if (setjmp(s.error.jump))
        return false;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const RowRange range = ranges[i];
        Picture& band = (*bands)[i];
        if (range.first + range.count > int(s.cinfo.output_height) || band.width != int(s.cinfo.output_width))
            return false;
        const JDIMENSION skip = JDIMENSION(range.first) - s.cinfo.output_scanline;
        if (skip > 0 && jpeg_skip_scanlines(&s.cinfo, skip) != skip)
            return false;
        for (int y = 0; y < range.count; ++y)
            if (!readRow(s, target, cmyk, band.row(y)))
                return false;
    }
    jpeg_abort_decompress(&s.cinfo);
    return true;
}

// A decompression's coefficient arrays served from coefficients its encoder kept (JpegCoefficients),
// in place of the file's data: libjpeg's own output pass (inverse DCT, upsampling, colour
// conversion, skipping) reads them as it would read the arrays filled from the file, so the rows
// are the file's. A block row not kept, or any write, ends the decode as failed.
class ServedCoefficients
{
public:
    explicit ServedCoefficients(const JpegCoefficients& kept)
        : m_kept(kept)
    {
    }

    // Whether the kept coefficients are for this file's arrays (same components, sides, sampling
    // and quantisation tables), with every component's tables known; then their block rows are
    // laid out for serving.
    bool fit(jpeg_decompress_struct& cinfo)
    {
        if (!cinfo.coef->coef_arrays || cinfo.num_components != int(m_kept.components.size()))
            return false;
        for (int ci = 0; ci < cinfo.num_components; ++ci) {
            const jpeg_component_info& c = cinfo.comp_info[ci];
            const JpegCoefficients::Component& kept = m_kept.components[size_t(ci)];
            const int across = int((c.width_in_blocks + JDIMENSION(c.h_samp_factor) - 1) / JDIMENSION(c.h_samp_factor)) * c.h_samp_factor;
            const int down = int((c.height_in_blocks + JDIMENSION(c.v_samp_factor) - 1) / JDIMENSION(c.v_samp_factor)) * c.v_samp_factor;
            if (kept.blocksPerRow != across || kept.rows != down || int(kept.rowAt.size()) != kept.rows)
                return false;
        }
        if (!latchTables(cinfo))
            return false;
        // The file's own frame and tables, against what the encoder kept them for.
        for (int ci = 0; ci < cinfo.num_components; ++ci) {
            const jpeg_component_info& c = cinfo.comp_info[ci];
            const JpegCoefficients::Component& kept = m_kept.components[size_t(ci)];
            if (c.h_samp_factor != kept.horizontalSampling || c.v_samp_factor != kept.verticalSampling
                || !std::equal(std::begin(c.quant_table->quantval), std::end(c.quant_table->quantval), kept.quantisation.begin()))
                return false;
        }
        for (int ci = 0; ci < cinfo.num_components; ++ci) {
            const JpegCoefficients::Component& kept = m_kept.components[size_t(ci)];
            std::vector<JBLOCKROW>& rows = m_rows[size_t(ci)];
            rows.assign(size_t(kept.rows), nullptr);
            for (int r = 0; r < kept.rows; ++r)
                rows[size_t(r)] = reinterpret_cast<JBLOCKROW>(const_cast<std::int16_t*>(kept.row(r)));
            m_arrays[size_t(ci)] = cinfo.coef->coef_arrays[ci];
        }
        m_count = cinfo.num_components;
        return true;
    }

    // A component's quantisation table is taken as its first scan begins; a file whose first scan
    // holds only some components (jpegli's of subsampled colour: its DC scans one component at a
    // time) has the others' still to come. They are taken here the way that scan would take them,
    // from the tables the header defined (an encoder of ours writes every table there, before the
    // frame; a component whose table is not defined yet fails the decode).
    static bool latchTables(jpeg_decompress_struct& cinfo)
    {
        for (int ci = 0; ci < cinfo.num_components; ++ci) {
            jpeg_component_info& c = cinfo.comp_info[ci];
            if (c.quant_table)
                continue;
            if (c.quant_tbl_no < 0 || c.quant_tbl_no >= NUM_QUANT_TBLS || !cinfo.quant_tbl_ptrs[c.quant_tbl_no])
                return false;
            auto* table = static_cast<JQUANT_TBL*>(
                (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, sizeof(JQUANT_TBL)));
            std::memcpy(table, cinfo.quant_tbl_ptrs[c.quant_tbl_no], sizeof(JQUANT_TBL));
            c.quant_table = table;
        }
        return true;
    }

    void install(jpeg_decompress_struct& cinfo)
    {
        cinfo.client_data = this;
        cinfo.mem->access_virt_barray = access;
    }

private:
    static JBLOCKARRAY access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION first, JDIMENSION count, boolean writable)
    {
        auto* self = static_cast<ServedCoefficients*>(info->client_data);
        for (int ci = 0; ci < self->m_count && !writable; ++ci) {
            if (self->m_arrays[size_t(ci)] != array)
                continue;
            std::vector<JBLOCKROW>& rows = self->m_rows[size_t(ci)];
            if (size_t(first) + count > rows.size())
                break;
            if (std::all_of(rows.begin() + first, rows.begin() + first + count, [](JBLOCKROW row) { return row != nullptr; }))
                return rows.data() + first;
            break;
        }
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
        return nullptr;
    }

    const JpegCoefficients& m_kept;
    std::array<jvirt_barray_ptr, MAX_COMPONENTS> m_arrays {};
    std::array<std::vector<JBLOCKROW>, MAX_COMPONENTS> m_rows;
    int m_count = 0;
};

// The header and the output set up over served coefficients: buffered-image mode, so that the
// output pass reads the arrays; the input is told it is over, so that no data is read.
bool startServed(Session& s, DecodeTarget target, bool* cmyk, ServedCoefficients& served)
{
    if (setjmp(s.error.jump))
        return false;
    jpeg_read_header(&s.cinfo, TRUE);
    *cmyk = chooseOutput(s, target);
    s.cinfo.buffered_image = TRUE;
    // Smoothing stands in for coefficients a file has not delivered yet; these are all there.
    s.cinfo.do_block_smoothing = FALSE;
    startDecompress(s.cinfo);
    if (!served.fit(s.cinfo))
        return false;
    served.install(s.cinfo);
    startOutput(s.cinfo);
    s.cinfo.input_iMCU_row = s.cinfo.total_iMCU_rows;
    return true;
}

// One picture for each range, as wide as the file; none when the file is too large, the ranges
// are not sorted and apart within it, or memory for the bands is lacking.
std::optional<QList<Picture>> bandsFor(const SourceInfo& info, const QList<RowRange>& ranges)
{
    if (!ImageLimits::fits(info.width, info.height) || !RowRange::sortedApartWithin(ranges, info.height))
        return std::nullopt;
    QList<Picture> bands;
    for (const RowRange& range : ranges) {
        auto band = Picture::allocate(info.width, range.count, Picture::Depth::eight);
        if (!band)
            return std::nullopt;
        bands.append(std::move(*band));
    }
    return bands;
}

}

template <typename Bytes>
std::optional<QList<Picture>> rowsOf(const Bytes& bytes, const SourceInfo& info, const QList<RowRange>& ranges)
{
    std::optional<QList<Picture>> made = bandsFor(info, ranges);
    if (!made)
        return std::nullopt;
    QList<Picture>& bands = *made;
    Session session(bytes);
    QByteArray cmykRow;
    CmykToRgb cmyk(info.colorModel == QLatin1String("CMYK") ? info.iccProfile : QByteArray());
    const DecodeTarget target{ nullptr, &cmykRow, &cmyk };
    bool cmykOut = false, severalScans = false;
    if (!startRows(session, target, &cmykOut, &severalScans) || (severalScans && !readScansIntoPresentPages(session))
        || !readRows(session, ranges, &bands, target, cmykOut)) {
        session.throwIfEndedEarly();
        return std::nullopt;
    }
    for (Picture& band : bands)
        band.iccProfile = Decoders::keptProfile(info.iccProfile, info.colorModel);
    return made;
}

template <typename Bytes>
std::optional<QList<Picture>> rowsServed(const Bytes& bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                         const JpegCoefficients& coefficients)
{
    if (info.colorModel == QLatin1String("CMYK"))
        return std::nullopt;
    std::optional<QList<Picture>> made = bandsFor(info, ranges);
    if (!made)
        return std::nullopt;
    QList<Picture>& bands = *made;
    Session session(bytes);
    QByteArray cmykRow;
    CmykToRgb noInks({});
    const DecodeTarget target{ nullptr, &cmykRow, &noInks };
    ServedCoefficients served(coefficients);
    bool cmykOut = false;
    if (!startServed(session, target, &cmykOut, served) || !readRows(session, ranges, &bands, target, cmykOut)) {
        session.throwIfEndedEarly();
        return std::nullopt;
    }
    for (Picture& band : bands)
        band.iccProfile = Decoders::keptProfile(info.iccProfile, info.colorModel);
    return made;
}

template std::optional<QList<Picture>> rowsOf(const QByteArrayView&, const SourceInfo&, const QList<RowRange>&);
template std::optional<QList<Picture>> rowsOf(const ByteFeed&, const SourceInfo&, const QList<RowRange>&);
template std::optional<QList<Picture>> rowsServed(const QByteArrayView&, const SourceInfo&, const QList<RowRange>&,
                                                  const JpegCoefficients&);
template std::optional<QList<Picture>> rowsServed(const ByteFeed&, const SourceInfo&, const QList<RowRange>&,
                                                  const JpegCoefficients&);

}
