// JPEG through libjpeg-turbo. The first downscale happens in the DCT (scale M/8), which is what makes
// a bounded decode of a large photo cheap. CMYK and YCCK files are turned into sRGB through lcms2
// with the file's own profile, or by the plain ink formula when there is none.
//
// libjpeg-turbo has vector inverse DCTs for 8, 4, 2 and 1 eighths only: at 3, 5, 6 or 7 eighths a
// shrunk decode spent as long in its plain inverse DCTs as in reading the file's data. There the
// decompressor is given vector forms of them (JpegScaledIdct), which make the same samples. With
// spare cores such a sequential file is read into its coefficients on the picture's thread while
// the inverse DCT and colour conversion of the block rows read so far run in bands on the spare
// cores, through the decompressor's routines for the file (so the pixels are the ones of a decode
// row by row).
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/JpegScaledIdct.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/ImageIO/OrientationTransform.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <jpegint.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Progressive files can hold any number of scans, each a full pass over the picture; hostile files
// use that to make a small file cost minutes.
constexpr int kMaxScans = 1000;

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

void onError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onWarning(j_common_ptr info, int level)
{
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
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
        reinterpret_cast<ErrorManager*>(info->err)->stopped = true;
        onError(info);
    }
}

// The bytes of a file still being written (a look check's decode beside its encoder): a read
// past what is there waits for more, the end of a finished file reads as jpeg_mem_src's does,
// and a feed that failed ends the decode as a file that could not be read.
struct FeedSource {
    jpeg_source_mgr base {};
    const ByteFeed* feed = nullptr;
    qsizetype offset = 0; // of the first byte not yet handed to libjpeg

    static void nothing(j_decompress_ptr) { }

    static boolean fill(j_decompress_ptr cinfo)
    {
        auto* source = reinterpret_cast<FeedSource*>(cinfo->src);
        const std::optional<QByteArrayView> more = source->feed->from(source->offset);
        if (!more) {
            onError(reinterpret_cast<j_common_ptr>(cinfo)); // jumps out of the decode
            return FALSE;
        }
        if (more->isEmpty()) {
            static const JOCTET end[2] = { 0xFF, JPEG_EOI };
            WARNMS(cinfo, JWRN_JPEG_EOF);
            source->base.next_input_byte = end;
            source->base.bytes_in_buffer = 2;
            return TRUE;
        }
        source->base.next_input_byte = reinterpret_cast<const JOCTET*>(more->data());
        source->base.bytes_in_buffer = size_t(more->size());
        source->offset += more->size();
        return TRUE;
    }

    static void skip(j_decompress_ptr cinfo, long count)
    {
        jpeg_source_mgr* source = cinfo->src;
        if (count <= 0)
            return;
        while (count > long(source->bytes_in_buffer)) {
            count -= long(source->bytes_in_buffer);
            fill(cinfo);
        }
        source->next_input_byte += size_t(count);
        source->bytes_in_buffer -= size_t(count);
    }

    void install(j_decompress_ptr cinfo, const ByteFeed& bytes)
    {
        feed = &bytes;
        base.init_source = nothing;
        base.fill_input_buffer = fill;
        base.skip_input_data = skip;
        base.resync_to_restart = jpeg_resync_to_restart;
        base.term_source = nothing;
        cinfo->src = &base;
    }
};

struct Session {
    jpeg_decompress_struct cinfo {};
    // A decode libjpeg gave up for a reason of ours: a stopped picture ends as stopped, memory that
    // ran out is said as such, not as a file it could not read.
    void throwIfEndedEarly() const
    {
        if (error.stopped)
            throw SpareCores::Stopped();
        if (error.base.msg_code == JERR_OUT_OF_MEMORY)
            throw std::bad_alloc();
    }

    ErrorManager error {};
    ScanLimit progress {};

    FeedSource feedSource {};

    Session()
    {
        cinfo.err = jpeg_std_error(&error.base);
        error.base.error_exit = onError;
        error.base.emit_message = onWarning;
        error.base.output_message = silenceOutput;
        jpeg_create_decompress(&cinfo);
        progress.base.progress_monitor = onProgress;
        cinfo.progress = &progress.base;
    }
    Session(QByteArrayView bytes)
        : Session()
    {
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    }
    Session(const ByteFeed& bytes)
        : Session()
    {
        feedSource.install(&cinfo, bytes);
    }
    ~Session() { jpeg_destroy_decompress(&cinfo); }
};

// The decompressor started, and then its output pass (when it is set up now, outside buffered-image
// mode) given the vector forms of the library's plain scaled inverse DCTs: same samples, less time.
void startDecompress(jpeg_decompress_struct& cinfo)
{
    jpeg_start_decompress(&cinfo);
    if (!cinfo.buffered_image) // in buffered-image mode the methods are chosen by jpeg_start_output
        JpegScaledIdct::install(&cinfo);
}

// An output pass of buffered-image mode over the scans read so far, with the same vector forms.
boolean startOutput(jpeg_decompress_struct& cinfo)
{
    const boolean started = jpeg_start_output(&cinfo, cinfo.input_scan_number);
    JpegScaledIdct::install(&cinfo);
    return started;
}

// Everything that can longjmp happens in these two functions, which own no C++ objects themselves.
bool readHeader(Session& s, SourceInfo* info)
{
    if (setjmp(s.error.jump))
        return false;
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
        free(icc);
    }
    if (s.cinfo.density_unit == 1 && s.cinfo.X_density > 0 && s.cinfo.Y_density > 0) {
        info->dpiX = s.cinfo.X_density;
        info->dpiY = s.cinfo.Y_density;
    } else if (s.cinfo.density_unit == 2 && s.cinfo.X_density > 0 && s.cinfo.Y_density > 0) {
        info->dpiX = s.cinfo.X_density * 2.54;
        info->dpiY = s.cinfo.Y_density * 2.54;
    }
    return true;
}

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

struct DecodeTarget {
    Picture* picture;
    QByteArray* cmykRow;
    CmykToRgb* cmyk;
    // Where the rows of a full decode are said to be done as they are written, with the profile
    // the picture will carry; none: only the finished picture counts.
    RowFeed* rows = nullptr;
    const QByteArray* profile = nullptr;
};

// Rows are said to be done a block row of 4:2:0 at a time: often enough for a reader to follow
// closely, seldom enough that waking it costs nothing worth counting.
constexpr int kRowsPerAdvance = 16;

// The output colour space, the inverse DCT and the damage rule for the size being decoded; a CMYK
// file also gets its row buffer. Called between reading the header and starting the decompressor,
// from the functions below (it may jump back into them). True for CMYK.
bool chooseOutput(Session& s, DecodeTarget target, J_COLOR_SPACE colourSpace = JCS_EXT_RGBA)
{
    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    s.cinfo.out_color_space = cmyk ? JCS_CMYK : colourSpace;
    s.cinfo.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&s.cinfo);
    s.error.refuseDamage = qint64(s.cinfo.output_width) * s.cinfo.output_height > kMaxInventedPixels;
    if (cmyk) {
        *target.cmykRow = QByteArray(qsizetype(s.cinfo.output_width) * 4, Qt::Uninitialized);
        // Adobe's writers store CMYK inverted and say so in their APP14 marker.
        target.cmyk->setInverted(s.cinfo.saw_Adobe_marker);
    }
    return cmyk;
}

// The next output row into `out` (RGBA, output_width pixels).
bool readRow(Session& s, DecodeTarget target, bool cmyk, uchar* out)
{
    JSAMPROW row = cmyk ? reinterpret_cast<JSAMPROW>(target.cmykRow->data()) : out;
    if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1)
        return false;
    if (cmyk)
        target.cmyk->convertRow(reinterpret_cast<const uchar*>(target.cmykRow->constData()), out, int(s.cinfo.output_width));
    return true;
}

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

std::atomic<bool> bandsAllowed{true};

// The scales whose inverse DCTs libjpeg-turbo runs in plain code.
bool hasPlainInverseDct(int scale)
{
    return scale == 3 || scale == 5 || scale == 6 || scale == 7;
}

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

// How far the file's data has been read: each band waits for its block rows, and the reading
// wakes a band only once its rows are there (not every band at every row).
class ReadSoFar
{
public:
    // Block rows 0...rows-1 of every component are read.
    void reached(int rows)
    {
        m_rows.store(rows);
        if (rows >= m_lowestWanted.load())
            wake(rows);
    }
    void ended()
    {
        m_ended.store(true);
        wake(std::numeric_limits<int>::max());
    }
    // False when the reading ended before those rows (a failure or a stop), or the picture was
    // stopped meanwhile (a stop may come before the reading has even begun).
    bool waitFor(int rows)
    {
        std::condition_variable mine;
        std::unique_lock<std::mutex> locked(m_lock);
        const auto waiting = m_waiting.emplace(rows, &mine);
        m_lowestWanted.store(m_waiting.begin()->first);
        const auto there = [&] { return m_rows.load() >= rows || m_ended.load(); };
        bool stopped = false;
        while (!mine.wait_for(locked, std::chrono::milliseconds(5), there))
            if ((stopped = SpareCores::stopped()))
                break;
        m_waiting.erase(waiting);
        m_lowestWanted.store(m_waiting.empty() ? std::numeric_limits<int>::max() : m_waiting.begin()->first);
        return !stopped && m_rows.load() >= rows;
    }
    bool abandoned() const { return m_abandoned.load(); }
    void abandon() { m_abandoned = true; }
    // Block rows read so far, and whether the reading has ended or been given up, without waiting.
    int rows() const { return m_rows.load(); }
    bool over() const { return m_ended.load() || m_abandoned.load(); }

private:
    void wake(int rows)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        for (auto it = m_waiting.begin(); it != m_waiting.end() && it->first <= rows; ++it)
            it->second->notify_one();
    }

    std::mutex m_lock;
    std::multimap<int, std::condition_variable*> m_waiting;
    std::atomic<int> m_rows{0};
    std::atomic<int> m_lowestWanted{std::numeric_limits<int>::max()};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_abandoned{false};
};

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

// The whole-picture coefficient arrays the file's data is read into. libjpeg zeroes each block
// row of them as the reading first reaches it, and on fresh memory every page of that is a fault
// taken by the reading thread, the one thread the decode waits on: a third of a sequential file's
// shrunk decode on a 9-megapixel photograph (27 MB of arrays), and a tenth of a look check's
// decode of a progressive file. A spare core makes the pages present ahead of it.
class CoefficientPages
{
public:
    // Where the arrays of a decompression set up in buffered-image mode lie, before any of its data
    // is read; on the decompression's own thread. It has libjpeg zero each array's first block row,
    // which the reading's first access would do. Empty when they cannot be told.
    static std::optional<CoefficientPages> of(Session& s)
    {
        jpeg_decompress_struct& cinfo = s.cinfo;
        JBLOCKROW firsts[MAX_COMPONENTS] = {};
        if (!cinfo.coef->coef_arrays || cinfo.num_components > MAX_COMPONENTS || !firstRows(s, firsts))
            return std::nullopt;
        CoefficientPages pages;
        pages.m_groups = int(cinfo.total_iMCU_rows);
        for (int ci = 0; ci < cinfo.num_components; ++ci) {
            const jpeg_component_info& c = cinfo.comp_info[ci];
            // The arrays' own sizes (libjpeg's coefficient controller rounds both sides up to
            // whole sampling units); each is one block of memory, rows one after the other.
            const std::uintptr_t blocksPerRow = roundedUp(c.width_in_blocks, c.h_samp_factor);
            const std::uintptr_t rows = roundedUp(c.height_in_blocks, c.v_samp_factor);
            const std::uintptr_t bytes = rows * blocksPerRow * sizeof(JBLOCK);
            // libjpeg makes an array of several blocks once it outgrows its largest allocation (about
            // a gigabyte; today's pixel limit keeps every array at half that): past the bound below
            // the rows are not known to lie one after the other, and nothing is made present.
            constexpr std::uintptr_t oneBlockAtMost = std::uintptr_t(512) << 20;
            if (bytes > oneBlockAtMost)
                return std::nullopt;
            pages.m_arrays.push_back({ reinterpret_cast<std::uintptr_t>(firsts[ci]),
                                       std::uintptr_t(c.v_samp_factor) * blocksPerRow * sizeof(JBLOCK), bytes });
        }
        return pages;
    }

    // Makes present the pages of the block-row groups the reading has not reached yet, a few groups
    // of every component at a time in the order the reading reaches them, until every group's
    // are or the reading is over. Writes nothing.
    void faultInAhead(const ReadSoFar& progress) const
    {
        static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        // About a megabyte of a colour photograph's arrays a step.
        constexpr int groupsAStep = 4;
        for (int group = 0; group < m_groups; group += groupsAStep) {
            if (progress.over())
                return;
            // Never behind the reading: what it has reached is there already.
            group = std::max(group, progress.rows());
            for (const Array& array : m_arrays) {
                const std::uintptr_t from = (array.first + std::uintptr_t(group) * array.groupBytes + page - 1) & ~(page - 1);
                const std::uintptr_t to = std::min(array.first + std::uintptr_t(group + groupsAStep) * array.groupBytes,
                                                   array.first + array.bytes) & ~(page - 1);
                if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
                    return; // a kernel without it
            }
        }
    }

    // The same for a reading that cannot say how far it is: from the last array's end back to the
    // first's start, about a megabyte at a time, until every page is there or the reading is over.
    void faultInFromTheEnd(const std::atomic<bool>& over) const
    {
        static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        constexpr std::uintptr_t step = std::uintptr_t(1) << 20;
        for (auto array = m_arrays.crbegin(); array != m_arrays.crend(); ++array) {
            const std::uintptr_t start = (array->first + page - 1) & ~(page - 1);
            for (std::uintptr_t to = (array->first + array->bytes) & ~(page - 1); to > start;) {
                if (over.load())
                    return;
                const std::uintptr_t from = to - start > step ? to - step : start;
                if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
                    return; // a kernel without it
                to = from;
            }
        }
    }

private:
    static std::uintptr_t roundedUp(JDIMENSION value, int unit)
    {
        return (std::uintptr_t(value) + std::uintptr_t(unit) - 1) / std::uintptr_t(unit) * std::uintptr_t(unit);
    }

    static bool firstRows(Session& s, JBLOCKROW* firsts)
    {
        if (setjmp(s.error.jump))
            return false;
        for (int ci = 0; ci < s.cinfo.num_components; ++ci)
            firsts[ci] = *s.cinfo.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&s.cinfo),
                                                          s.cinfo.coef->coef_arrays[ci], 0, 1, TRUE);
        return true;
    }

    struct Array
    {
        std::uintptr_t first;      // block row 0
        std::uintptr_t groupBytes; // one group's block rows
        std::uintptr_t bytes;      // the whole array
    };
    std::vector<Array> m_arrays;
    int m_groups = 0;
};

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

enum class BandRoad { notTaken, decoded, failed };

// A shrunk decode at a scale without vector inverse DCTs, in bands on spare cores (see the top of
// the file): the picture's thread reads the file's data while the bands turn the block rows read
// so far into pixels. notTaken leaves the file to the row-by-row decode.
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

// The largest scale M/8 whose long edge is at most maxLongEdge; 1 when even 1/8 is larger.
int largestScaleWithin(int width, int height, int maxLongEdge)
{
    const qint64 longSide = qMax(width, height);
    if (maxLongEdge < 1)
        return 8;
    for (int m = 8; m > 1; --m)
        if ((longSide * m + 7) / 8 <= maxLongEdge) // libjpeg rounds the scaled size up
            return m;
    return 1;
}

// The pixel order of QImage::Format_ARGB32 in memory (B, G, R, A on a little-endian machine).
constexpr J_COLOR_SPACE kScreenOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// RGBA pixels (the CMYK conversion's output) rewritten in place as QImage::Format_ARGB32 pixels.
void rgbaToScreenOrder(uchar* row, int width)
{
    for (int x = 0; x < width; ++x, row += 4) {
        const QRgb pixel = qRgba(row[0], row[1], row[2], row[3]);
        std::memcpy(row, &pixel, 4);
    }
}

// Where the decoder's rows go: straight into the image when it keeps the stored orientation,
// else through a small band that is turned into the image each time it fills, so the picture is
// never held upright and whole beside its turned copy.
struct ScreenTarget {
    QImage* image;
    int orientation;       // EXIF numbering, 1 to 8
    QByteArray* band;      // bandRows rows of the decoded width, for a turned picture
    int bandRows;
};

// The picture at scale/8 into a 32-bit image: the decoder's colour conversion writes the image's
// own pixel order, so no pass over the pixels follows (but the turn's, when there is one).
bool readForScreen(Session& s, int scale, ScreenTarget screen, DecodeTarget target)
{
    if (setjmp(s.error.jump))
        return false;
    jpeg_read_header(&s.cinfo, TRUE);
    s.cinfo.scale_num = unsigned(scale);
    s.cinfo.scale_denom = 8;
    const bool cmyk = chooseOutput(s, target, kScreenOrder);
    // Judged by the size the file declares, not the small one made of it: a tiny file claiming a
    // vast picture is refused here too, and a large photo never shows rows that were invented.
    s.error.refuseDamage = qint64(s.cinfo.image_width) * s.cinfo.image_height > kMaxInventedPixels;
    const int width = int(s.cinfo.output_width);
    const int height = int(s.cinfo.output_height);
    const bool turned = screen.orientation != 1;
    const qsizetype line = qsizetype(width) * 4;
    if (turned && screen.band->size() != line * screen.bandRows)
        return false;
    const bool swap = screen.orientation >= 5;
    *screen.image = QImage(swap ? height : width, swap ? width : height, QImage::Format_ARGB32_Premultiplied);
    if (screen.image->isNull())
        return false;
    uchar* const pixels = turned ? reinterpret_cast<uchar*>(screen.band->data()) : screen.image->bits();
    startDecompress(s.cinfo);
    while (int(s.cinfo.output_scanline) < height) {
        const int first = int(s.cinfo.output_scanline);
        const int rows = turned ? qMin(screen.bandRows, height - first) : 1;
        for (int r = 0; r < rows; ++r) {
            uchar* out = pixels + (turned ? r : first) * line;
            if (!readRow(s, target, cmyk, out))
                return false;
            if (cmyk)
                rgbaToScreenOrder(out, width);
        }
        if (turned)
            OrientationTransform::placeRows(*screen.image, width, height, screen.orientation, pixels, line, first, rows);
    }
    jpeg_finish_decompress(&s.cinfo);
    return true;
}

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

// Every scan's data into the coefficient arrays, as the start of a decode not buffered reads it
// (with the same progress hook between reads), then the output pass over the last scan set up.
bool readScans(Session& s)
{
    if (setjmp(s.error.jump))
        return false;
    for (;;) {
        if (s.cinfo.progress)
            (*s.cinfo.progress->progress_monitor)(reinterpret_cast<j_common_ptr>(&s.cinfo));
        const int read = jpeg_consume_input(&s.cinfo);
        if (read == JPEG_SUSPENDED)
            return false;
        if (read == JPEG_REACHED_EOI)
            break;
    }
    return startOutput(s.cinfo);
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

// The scans of a file of several scans read into arrays whose pages a spare core makes present,
// from their far end towards the reading: the first scan of each component (its DC, quick to read)
// reaches every block row, and there is no telling ahead of it where the reading is.
bool readScansIntoPresentPages(Session& s)
{
    const std::optional<CoefficientPages> pages = CoefficientPages::of(s);
    std::atomic<bool> over{false};
    bool read = false;
    SpareCores::both(
        [&] {
            read = readScans(s);
            over = true;
        },
        [&] {
            if (pages)
                pages->faultInFromTheEnd(over);
        });
    return read;
}

}

namespace {

template <typename Bytes>
std::optional<SourceInfo> probed(const Bytes& bytes)
{
    SourceInfo info;
    Session session(bytes);
    if (!readHeader(session, &info))
        return std::nullopt;
    info.metadataFromFile = true;
    return info;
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

}

namespace {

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

}

std::optional<QList<Picture>> Decoders::decodeJpegRows(QByteArrayView bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                                       const JpegCoefficients& coefficients)
{
    return rowsServed(bytes, info, ranges, coefficients);
}

std::optional<QList<Picture>> Decoders::decodeJpegRows(const ByteFeed& bytes, const SourceInfo& info, const QList<RowRange>& ranges,
                                                       const JpegCoefficients& coefficients)
{
    return rowsServed(bytes, info, ranges, coefficients);
}

std::optional<SourceInfo> Decoders::probeJpeg(QByteArrayView bytes)
{
    return probed(bytes);
}

std::optional<SourceInfo> Decoders::probeJpeg(const ByteFeed& bytes)
{
    return probed(bytes);
}

std::optional<Picture> Decoders::decodeJpeg(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    return decodeJpeg(bytes, info, minLongEdge, nullptr);
}

std::optional<Picture> Decoders::decodeJpeg(QByteArrayView bytes, const SourceInfo& info, int minLongEdge, RowFeed* rows)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    Picture picture;
    const int scale = scaleNumerator(info.width, info.height, minLongEdge);
    if (bandsAllowed.load(std::memory_order_relaxed) && hasPlainInverseDct(scale)
        && info.colorModel != QLatin1String("CMYK") && SpareCores::spare() > 0) {
        switch (decodeInBands(bytes, scale, &picture)) {
        case BandRoad::decoded:
            picture.iccProfile = keptProfile(info.iccProfile, info.colorModel);
            return picture;
        case BandRoad::failed:
            return std::nullopt;
        case BandRoad::notTaken:
            break;
        }
    }
    Session session(bytes);
    QByteArray cmykRow;
    CmykToRgb cmyk(info.colorModel == QLatin1String("CMYK") ? info.iccProfile : QByteArray());
    const QByteArray profile = keptProfile(info.iccProfile, info.colorModel);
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

std::optional<QImage> Decoders::decodeJpegForScreen(QByteArrayView bytes, const SourceInfo& info, int maxLongEdge,
                                                    int orientation)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    const int scale = largestScaleWithin(info.width, info.height, maxLongEdge);
    orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    // 32 rows of the decoded width: small enough to stay in the cache between the decoder's
    // writes and the turn's reads. libjpeg rounds a scaled side up.
    constexpr int bandRows = 32;
    QByteArray band;
    if (orientation != 1)
        band = QByteArray((qsizetype(info.width) * scale + 7) / 8 * 4 * bandRows, Qt::Uninitialized);
    Session session(bytes);
    QImage image;
    QByteArray cmykRow;
    CmykToRgb cmyk(info.colorModel == QLatin1String("CMYK") ? info.iccProfile : QByteArray());
    if (!readForScreen(session, scale, { &image, orientation, &band, bandRows }, { nullptr, &cmykRow, &cmyk })) {
        session.throwIfEndedEarly();
        return std::nullopt;
    }
    return image;
}

std::optional<QList<Picture>> Decoders::decodeJpegRows(QByteArrayView bytes, const SourceInfo& info, const QList<RowRange>& ranges)
{
    return rowsOf(bytes, info, ranges);
}

std::optional<QList<Picture>> Decoders::decodeJpegRows(const ByteFeed& bytes, const SourceInfo& info, const QList<RowRange>& ranges)
{
    return rowsOf(bytes, info, ranges);
}

void Decoders::allowJpegBands(bool allowed)
{
    bandsAllowed.store(allowed);
}
