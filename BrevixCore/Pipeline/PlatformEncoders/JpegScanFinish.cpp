/*
 * Decides whether a prepared libjpeg compressor matches settings whose progressive scans can be
 * written outside the library, then describes its picture, tables, scans and coefficient rows in a
 * frame for that writer. Asking comes first, since describing relies on the table numbers and
 * sampling factors already being checked. Both run after the last row is in and before libjpeg
 * finishes or is destroyed: the frame points into libjpeg's coefficient arrays and does not copy
 * them.
 */
#include "BrevixCore/Pipeline/PlatformEncoders/JpegScanFinish.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

using Script = std::array<ProgressiveScans::Scan, 10>;

// jpeg_simple_progression's scripts: for YCbCr, and its all-purpose one for a single component.
constexpr Script kColourScript { {
    { 3, { 0, 1, 2 }, 0, 0, 0, 1 },
    { 1, { 0 }, 1, 5, 0, 2 },
    { 1, { 2 }, 1, 63, 0, 1 },
    { 1, { 1 }, 1, 63, 0, 1 },
    { 1, { 0 }, 6, 63, 0, 2 },
    { 1, { 0 }, 1, 63, 2, 1 },
    { 3, { 0, 1, 2 }, 0, 0, 1, 0 },
    { 1, { 2 }, 1, 63, 1, 0 },
    { 1, { 1 }, 1, 63, 1, 0 },
    { 1, { 0 }, 1, 63, 1, 0 },
} };
constexpr Script kGreyScript { {
    { 1, { 0 }, 0, 0, 0, 1 },
    { 1, { 0 }, 1, 5, 0, 2 },
    { 1, { 0 }, 6, 63, 0, 2 },
    { 1, { 0 }, 1, 63, 2, 1 },
    { 1, { 0 }, 0, 0, 1, 0 },
    { 1, { 0 }, 1, 63, 1, 0 },
} };
// The grey script fills six of its array's ten places and the rest are zeroed, so a comparison has
// to stop here.
constexpr int kGreyScans = 6;

// Compares scan by scan, in order, including the order of components within a scan. Band limits
// and bit positions (Ss, Se, Ah, Al) must match exactly; the count is checked first so that
// scan_info is not read past its end.
bool sameScript(const jpeg_compress_struct& info, const Script& script, int scans)
{
    if (info.num_scans != scans || !info.scan_info)
        return false;
    for (int s = 0; s < scans; ++s) {
        const jpeg_scan_info& have = info.scan_info[s];
        const ProgressiveScans::Scan& want = script[size_t(s)];
        if (have.comps_in_scan != want.count || have.Ss != want.Ss || have.Se != want.Se || have.Ah != want.Ah
            || have.Al != want.Al)
            return false;
        for (int i = 0; i < want.count; ++i) {
            if (have.component_index[i] != want.components[size_t(i)])
                return false;
        }
    }
    return true;
}

// Luma may be 1x1, 2x1 or 2x2, the three pairs samplingFactors returns; chroma must be 1x1. A luma
// of 1x2 is turned down.
bool knownSampling(const jpeg_component_info& c, bool luma)
{
    if (!luma)
        return c.h_samp_factor == 1 && c.v_samp_factor == 1;
    return (c.h_samp_factor == 1 && c.v_samp_factor == 1) || (c.h_samp_factor == 2 && c.v_samp_factor == 1)
        || (c.h_samp_factor == 2 && c.v_samp_factor == 2);
}

}

bool JpegScanFinish::knows(const jpeg_compress_struct& info)
{
    // The frame carries none of these settings to the writer, so a compressor that departs from
    // them has to be refused here.
    if (!info.progressive_mode || !info.optimize_coding || info.arith_code || info.restart_interval != 0
        || info.restart_in_rows != 0 || info.data_precision != 8 || info.raw_data_in || info.CCIR601_sampling)
        return false;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > 65535 || info.image_height > 65535)
        return false;
    const bool grey = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour = info.num_components == 3 && info.jpeg_color_space == JCS_YCbCr;
    if (!grey && !colour)
        return false;
    if (!sameScript(info, grey ? kGreyScript : kColourScript, grey ? kGreyScans : int(kColourScript.size())))
        return false;
    for (int ci = 0; ci < info.num_components; ++ci) {
        const jpeg_component_info& c = info.comp_info[ci];
        // Table numbers are range-checked before one indexes quant_tbl_ptrs. The index must equal
        // the position because scans name components by it.
        if (!knownSampling(c, ci == 0) || c.quant_tbl_no < 0 || c.quant_tbl_no >= NUM_QUANT_TBLS
            || !info.quant_tbl_ptrs[c.quant_tbl_no] || c.dc_tbl_no < 0 || c.dc_tbl_no >= NUM_HUFF_TBLS
            || c.ac_tbl_no < 0 || c.ac_tbl_no >= NUM_HUFF_TBLS || c.component_index != ci)
            return false;
    }
    return true;
}

// A false return can leave the frame partly filled, so it must then not be used. Growing its lists
// may throw, which the caller has to catch.
bool JpegScanFinish::describe(jpeg_compress_struct& info, const jvirt_barray_ptr* arrays, const JDIMENSION* blocksPerRow,
    const JDIMENSION* rows, int count, ProgressiveScans::Frame& frame)
{
    if (count != info.num_components || count > 4)
        return false;
    frame.width = int(info.image_width);
    frame.height = int(info.image_height);
    frame.components.assign(size_t(count), {});
    for (int ci = 0; ci < count; ++ci) {
        const jpeg_component_info& c = info.comp_info[ci];
        const auto roundUp = [](JDIMENSION n, int unit) { return (n + JDIMENSION(unit) - 1) / JDIMENSION(unit) * JDIMENSION(unit); };
        // The arrays are padded to whole iMCUs. For a 100x100 picture with 2x2 luma, 13 blocks
        // each way round up to 14, matching 7 iMCU rows times 2; chroma has 7 and stays at 7.
        if (!arrays[ci] || blocksPerRow[ci] != roundUp(c.width_in_blocks, c.h_samp_factor)
            || rows[ci] != roundUp(c.height_in_blocks, c.v_samp_factor)
            || rows[ci] != info.total_iMCU_rows * JDIMENSION(c.v_samp_factor))
            return false;
        ProgressiveScans::Component& kept = frame.components[size_t(ci)];
        kept.id = c.component_id;
        kept.horizontalSampling = c.h_samp_factor;
        kept.verticalSampling = c.v_samp_factor;
        kept.quantTable = c.quant_tbl_no;
        kept.dcTable = c.dc_tbl_no;
        kept.acTable = c.ac_tbl_no;
        kept.widthInBlocks = int(c.width_in_blocks);
        kept.heightInBlocks = int(c.height_in_blocks);
        kept.rows.resize(size_t(rows[ci]));
        // The arrays are whole in memory (libjpeg's memory manager here has no backing store), so
        // each row's address stays put.
        for (JDIMENSION r = 0; r < rows[ci]; ++r) {
            const JBLOCKARRAY row = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[ci], r, 1, FALSE);
            // The address of the row's first coefficient, valid until libjpeg frees the array.
            kept.rows[size_t(r)] = row[0][0];
        }
    }
    for (int t = 0; t < NUM_QUANT_TBLS; ++t) {
        if (const JQUANT_TBL* table = info.quant_tbl_ptrs[t])
            std::copy(std::begin(table->quantval), std::end(table->quantval), frame.quantTables[size_t(t)].begin());
    }
    frame.scans.clear();
    for (int s = 0; s < info.num_scans; ++s) {
        const jpeg_scan_info& have = info.scan_info[s];
        ProgressiveScans::Scan scan;
        scan.count = have.comps_in_scan;
        for (int i = 0; i < have.comps_in_scan; ++i)
            scan.components[size_t(i)] = have.component_index[i];
        scan.Ss = have.Ss;
        scan.Se = have.Se;
        scan.Ah = have.Ah;
        scan.Al = have.Al;
        frame.scans.push_back(scan);
    }
    return true;
}
