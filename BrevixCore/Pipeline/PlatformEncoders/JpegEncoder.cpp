#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"

#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegScanFinish.h"
#include "BrevixCore/Pipeline/PlatformEncoders/MetadataBlocks.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "BrevixCore/Pipeline/PlatformEncoders/SettingTable.h"
#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/ImageIO/ExifWriter.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void quiet(j_common_ptr, int) { }
void quietMessage(j_common_ptr) { }

// libjpeg asks this before each row it is given and before each block row of every pass it makes
// once it has them all (the tables' gathering, the progressive scans): a stopped picture's file
// ends there as failed instead of being finished for no one.
void stopIfAsked(j_common_ptr info)
{
    bool stopped = true;
    try {
        stopped = SpareCores::stopped();
    } catch (...) {
        // The question itself failed: ending the encode costs only this file.
    }
    if (stopped)
        onError(info);
}

constexpr qsizetype kMaxMarkerPayload = 65533;

void writeMarker(jpeg_compress_struct* info, int marker, const QByteArray& signature, const QByteArray& payload)
{
    if (payload.isEmpty() || signature.size() + payload.size() > kMaxMarkerPayload)
        return;
    const QByteArray data = signature + payload;
    jpeg_write_marker(info, marker, reinterpret_cast<const JOCTET*>(data.constData()), unsigned(data.size()));
}

void writeMetadata(jpeg_compress_struct* info, const MetadataBlocks& blocks, const QByteArray& icc)
{
    writeMarker(info, JPEG_APP0 + 1, QByteArray("Exif\0\0", 6), blocks.exif);
    writeMarker(info, JPEG_APP0 + 1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29), blocks.xmp);
    if (!icc.isEmpty())
        jpeg_write_icc_profile(info, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
    writeMarker(info, JPEG_APP0 + 13, QByteArray("Photoshop 3.0\0", 14), MetadataBlocks::photoshopResources(blocks.iptc));
}

// Everything libjpeg touches between setjmp and a possible longjmp lives in this frame, prepared
// before the jump point, so no C++ object is skipped over.
// How the picture's rows reach libjpeg. An opaque 8-bit picture is read in place, its fourth byte
// skipped; anything else is converted a row at a time (flattened onto white, rounded to 8 bits).
// A greyscale picture is written as one component.
struct RowLayout {
    bool grey = false;
    bool inPlace = false;

    static RowLayout of(const Picture& picture, std::optional<bool> transparent, std::optional<bool> grey)
    {
        RowLayout layout;
        // Asked only when not known (value_or would ask the whole picture either way).
        layout.grey = grey ? *grey : PixelRows::isGreyscale(picture);
        layout.inPlace = !layout.grey && picture.depth == Picture::Depth::eight
            && !(transparent ? *transparent : picture.hasTransparency());
        return layout;
    }
};

// libjpeg's destination: a piece at a time into a buffer of its own, each full piece kept for the
// whole file and, when a feed is given, appended to it as it is written. libjpeg's own memory
// destination is not used: an encode given up after its buffer grew (a stop, a failure) leaves
// the caller a pointer to the first buffer, which libjpeg has freed already, and the new one lost.
struct PieceDestination {
    jpeg_destination_mgr base {};
    ByteFeed* feed = nullptr;
    QByteArray* file = nullptr;
    std::array<JOCTET, 16384> piece {};

    static void start(j_compress_ptr info)
    {
        auto* self = reinterpret_cast<PieceDestination*>(info->dest);
        self->base.next_output_byte = self->piece.data();
        self->base.free_in_buffer = self->piece.size();
    }
    // Called from inside libjpeg, which no exception may cross: memory that cannot be had for the
    // file is reported the library's way, as it reports its own, and the encode fails alone.
    void hand(j_compress_ptr info, size_t length)
    {
        bool handed = false;
        try {
            const char* bytes = reinterpret_cast<const char*>(piece.data());
            file->append(bytes, qsizetype(length));
            if (feed)
                feed->append(bytes, qsizetype(length));
            handed = true;
        } catch (...) {
        }
        if (!handed) {
            info->err->msg_code = JERR_OUT_OF_MEMORY;
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        }
    }
    static boolean full(j_compress_ptr info)
    {
        auto* self = reinterpret_cast<PieceDestination*>(info->dest);
        self->hand(info, self->piece.size());
        start(info);
        return TRUE;
    }
    static void end(j_compress_ptr info)
    {
        auto* self = reinterpret_cast<PieceDestination*>(info->dest);
        self->hand(info, self->piece.size() - self->base.free_in_buffer);
    }
    // Bytes written past libjpeg (the scans ProgressiveScans writes), after those it left in the
    // piece; false when memory for them cannot be had. Never jumps out.
    bool take(const std::uint8_t* bytes, size_t length)
    {
        try {
            const size_t waiting = piece.size() - base.free_in_buffer;
            const char* left = reinterpret_cast<const char*>(piece.data());
            file->append(left, qsizetype(waiting));
            if (feed)
                feed->append(left, qsizetype(waiting));
            base.next_output_byte = piece.data();
            base.free_in_buffer = piece.size();
            file->append(reinterpret_cast<const char*>(bytes), qsizetype(length));
            if (feed)
                feed->append(reinterpret_cast<const char*>(bytes), qsizetype(length));
            return true;
        } catch (...) {
            return false;
        }
    }
    void install(jpeg_compress_struct* info)
    {
        base.init_destination = start;
        base.empty_output_buffer = full;
        base.term_destination = end;
        info->dest = &base;
    }
};

// The coefficients of the file as libjpeg keeps them: with optimised tables (always here) it
// quantises the whole picture into one array per component before it writes any scan, and every
// scan is coded from those arrays. Their handles are taken as libjpeg asks for them; once the last
// row is in, the block rows wanted are copied out, before the finish (which frees the arrays), and
// the progressive scans are written from them (`frame`) where ProgressiveScans knows the settings.
struct CoefficientCapture {
    JpegCoefficients* into = nullptr;
    decltype(jpeg_memory_mgr::request_virt_barray) request = nullptr;
    std::array<jvirt_barray_ptr, MAX_COMPONENTS> arrays {};
    std::array<JDIMENSION, MAX_COMPONENTS> blocksPerRow {};
    std::array<JDIMENSION, MAX_COMPONENTS> rows {};
    int count = 0;
    bool overflowed = false;
    bool told = false;
    bool toldKept = false; // and someone was told: they may be reading them now
    ProgressiveScans::Frame frame; // made once every row is in, outside libjpeg's jump point

    void tell(bool kept)
    {
        if (told || !into)
            return;
        told = true;
        if (into->told) {
            toldKept = kept;
            into->told(kept);
        }
    }

    static jvirt_barray_ptr requested(j_common_ptr info, int pool, boolean preZero, JDIMENSION across, JDIMENSION down,
                                      JDIMENSION maxAccess)
    {
        auto* self = static_cast<CoefficientCapture*>(info->client_data);
        const jvirt_barray_ptr array = self->request(info, pool, preZero, across, down, maxAccess);
        if (self->count < MAX_COMPONENTS) {
            self->arrays[size_t(self->count)] = array;
            self->blocksPerRow[size_t(self->count)] = across;
            self->rows[size_t(self->count)] = down;
            ++self->count;
        } else {
            self->overflowed = true;
        }
        return array;
    }

    void install(jpeg_compress_struct* info, bool forScans)
    {
        if (!forScans && (!into || into->wanted.isEmpty()))
            return;
        info->client_data = this;
        request = info->mem->request_virt_barray;
        info->mem->request_virt_barray = requested;
    }

    // Room for the wanted block rows, with an iMCU row's margin more than a decode's upsampling
    // reads around its rows; false (and nothing kept) when the arrays are not the ones expected.
    bool prepare(const jpeg_compress_struct* info)
    {
        if (!into || into->wanted.isEmpty() || overflowed || count != info->num_components)
            return false;
        const int groupRows = info->max_v_samp_factor * DCTSIZE;
        const int groups = int(info->total_iMCU_rows);
        const std::vector<char> keep = JpegCoefficients::groupsToKeep(into->wanted, groupRows, groups);
        try {
            into->components.clear();
            into->components.resize(size_t(count));
            for (int ci = 0; ci < count; ++ci) {
                const jpeg_component_info& c = info->comp_info[ci];
                JpegCoefficients::Component& kept = into->components[size_t(ci)];
                kept.blocksPerRow = int(blocksPerRow[size_t(ci)]);
                kept.rows = int(rows[size_t(ci)]);
                if (kept.rows != groups * c.v_samp_factor)
                    throw std::length_error("unexpected coefficient array");
                const JQUANT_TBL* table = c.quant_tbl_no >= 0 && c.quant_tbl_no < NUM_QUANT_TBLS
                    ? info->quant_tbl_ptrs[c.quant_tbl_no] : nullptr;
                if (!table)
                    throw std::length_error("no quantisation table");
                kept.horizontalSampling = c.h_samp_factor;
                kept.verticalSampling = c.v_samp_factor;
                std::copy(std::begin(table->quantval), std::end(table->quantval), kept.quantisation.begin());
                kept.keepRowsOf(keep);
            }
        } catch (...) {
            into->components.clear();
            return false;
        }
        return true;
    }

    // The copy itself (libjpeg may jump out of it: it owns no C++ object).
    void copy(jpeg_compress_struct* info)
    {
        for (int ci = 0; ci < count; ++ci) {
            JpegCoefficients::Component& kept = into->components[size_t(ci)];
            for (int r = 0; r < kept.rows; ++r) {
                if (kept.rowAt[size_t(r)] < 0)
                    continue;
                const JBLOCKARRAY row = info->mem->access_virt_barray(reinterpret_cast<j_common_ptr>(info), arrays[size_t(ci)],
                                                                      JDIMENSION(r), 1, FALSE);
                std::memcpy(kept.blocks.get() + kept.rowAt[size_t(r)], row[0], size_t(kept.blocksPerRow) * sizeof(JBLOCK));
            }
        }
    }
};
static_assert(sizeof(JBLOCK) == JpegCoefficients::blockSize * sizeof(std::int16_t));

// The rest of the file after the last row, as jpeg_finish_compress would write it; stopped when
// the picture was stopped (asked as libjpeg asks between its passes) or memory ran out after the
// first bytes, not started when it ran out before them.
ProgressiveScans::Outcome writeScans(const ProgressiveScans::Frame& frame, PieceDestination& destination,
                                     std::size_t mostEntries)
{
    const auto stopped = [] {
        try {
            return SpareCores::stopped();
        } catch (...) {
            return true; // the question itself failed: ending the encode costs only this file
        }
    };
    const auto sink = [&destination](const std::uint8_t* bytes, size_t length) { return destination.take(bytes, length); };
    try {
        return ProgressiveScans::write(frame, sink, stopped, mostEntries);
    } catch (...) {
        return ProgressiveScans::Outcome::stopped;
    }
}

bool compress(const Picture& picture, const RowLayout& layout, const JpegEncoder::Options& options,
    const MetadataBlocks& blocks, const QByteArray& icc, PieceDestination& destination, CoefficientCapture& capture)
{
    jpeg_compress_struct info {};
    // Released however compress() ends, an exception of our own code between libjpeg calls too
    // (destroying twice is harmless).
    struct Release {
        jpeg_compress_struct* info;
        ~Release() { jpeg_destroy_compress(info); }
    } release { &info };
    ErrorManager errors {};
    jpeg_progress_mgr progress {};
    progress.progress_monitor = stopIfAsked;
    std::vector<uchar> rgb(layout.inPlace ? 0 : size_t(picture.width) * (layout.grey ? 1 : 3));
    const auto [h, v] = JpegEncoder::samplingFactors(options.chroma, options.quality);
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = quiet;
    errors.base.output_message = quietMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.progress = &progress;
    destination.install(&info);
    capture.install(&info, options.progressive && !options.libraryScans);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = layout.grey ? 1 : layout.inPlace ? 4 : 3;
    info.in_color_space = layout.grey ? JCS_GRAYSCALE : layout.inPlace ? JCS_EXT_RGBX : JCS_RGB;
    jpeg_set_defaults(&info);
    const int quality = options.fixedLibjpegQuality > 0 ? std::min(options.fixedLibjpegQuality, 100)
                                                        : JpegEncoder::libjpegQuality(options.quality);
    const QuantTables::Pair tables = options.tables ? QuantTables::of(*options.tables)
                                                    : QuantTables::forPicture(layout.grey, quality);
    const int scale = jpeg_quality_scaling(quality);
    jpeg_add_quant_table(&info, 0, tables.luma, scale, TRUE);
    jpeg_add_quant_table(&info, 1, tables.chroma, scale, TRUE);
    info.optimize_coding = TRUE;
    info.comp_info[0].h_samp_factor = h;
    info.comp_info[0].v_samp_factor = v;
    for (int c = 1; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    // A file with EXIF identifies itself by it; JFIF and EXIF in one file confuse some readers.
    info.write_JFIF_header = blocks.exif.isEmpty() ? TRUE : FALSE;
    if (options.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    writeMetadata(&info, blocks, icc);
    int rowsThere = options.rows ? 0 : picture.height;
    while (info.next_scanline < info.image_height) {
        if (int(info.next_scanline) >= rowsThere) {
            const std::optional<int> there = options.rows->doneOnceAtLeast(int(info.next_scanline) + 1);
            if (!there)
                return false; // the decode ended without this row (Release lets libjpeg go)
            rowsThere = *there;
        }
        JSAMPROW row;
        if (layout.inPlace) {
            row = const_cast<uchar*>(picture.row(int(info.next_scanline)));
        } else if (layout.grey) {
            PixelRows::greyOnWhite(picture, int(info.next_scanline), rgb.data());
            row = rgb.data();
        } else {
            PixelRows::rgbOnWhite(picture, int(info.next_scanline), rgb.data());
            row = rgb.data();
        }
        FaultPoints::at("jpeg.write");
        jpeg_write_scanlines(&info, &row, 1);
    }
    if (capture.prepare(&info)) {
        capture.copy(&info);
        capture.tell(true);
    }
    bool ours = options.progressive && !options.libraryScans && !capture.overflowed && JpegScanFinish::knows(info);
    try {
        ours = ours && JpegScanFinish::describe(info, capture.arrays.data(), capture.blocksPerRow.data(),
                                                capture.rows.data(), capture.count, capture.frame);
    } catch (...) {
        ours = false; // no memory for the frame's row list: the library writes the scans
    }
    if (ours) {
        const ProgressiveScans::Outcome outcome = writeScans(
            capture.frame, destination, options.mostScanEntries ? options.mostScanEntries : ProgressiveScans::kMostKeptEntries);
        // Short of memory before its first byte, the writer leaves the scans to the library,
        // which writes them in place from its arrays, still whole.
        if (outcome != ProgressiveScans::Outcome::notStarted) {
            jpeg_destroy_compress(&info);
            return outcome == ProgressiveScans::Outcome::written;
        }
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}

namespace {

// libjpeg quality by quality setting, measured (bench/jpeg_size_bench, BM_PlatformTables): at each
// setting from 0.5 up, the median over the bench's photographs of the libjpeg quality at which
// the platform file, with its own tables, scores jpegli's file at that setting by SSIMULACRA2. So
// both candidates are of the same perceived quality and the smaller one of equal look is kept.
// Below 0.5, where jpegli's files fall under the bench's range, the points are where the platform
// file's SSIM (the look check's measure) meets jpegli's on a photo-like picture.
constexpr std::array<std::pair<double, int>, 14> kLibjpegBySetting { {
    { 0.0, 5 }, { 0.1, 12 }, { 0.2, 20 }, { 0.3, 29 }, { 0.4, 40 }, { 0.5, 55 }, { 0.6, 70 }, { 0.7, 75 },
    { 0.75, 78 }, { 0.8, 82 }, { 0.85, 87 }, { 0.9, 92 }, { 0.95, 97 }, { 1.0, 99 } } };

}

int JpegEncoder::libjpegQuality(double quality)
{
    return SettingTable::lookUp(kLibjpegBySetting, Codec::settingForImageIOQuality(quality));
}

std::pair<int, int> JpegEncoder::samplingFactors(ChromaSubsampling chroma, double quality)
{
    switch (chroma) {
    case ChromaSubsampling::full: return { 1, 1 };
    case ChromaSubsampling::horizontal: return { 2, 1 };
    case ChromaSubsampling::half: return { 2, 2 };
    case ChromaSubsampling::automatic: break;
    }
    return quality >= 0.9 ? std::pair { 1, 1 } : std::pair { 2, 2 };
}

QByteArray JpegEncoder::encode(const Picture& picture, const Options& options, const QVariantMap& metadata, ByteFeed* feed)
{
    // However the encode ends, a feed given ends with it, so that no reader waits on.
    const ByteFeed::FailUnlessFinished endFeed(feed);
    if (picture.isNull())
        return {};
    MetadataBlocks blocks = MetadataBlocks::from(metadata);
    const RowLayout layout = RowLayout::of(picture, options.transparent, options.grey);
    const QByteArray icc = layout.grey ? ColourProfiles::embeddableGrey(picture.iccProfile)
                                       : ColourProfiles::embeddable(picture.iccProfile);
    blocks.exif = ExifWriter::completed(blocks.exif, { picture.width, picture.height, icc.isEmpty(), true });
    QByteArray bytes;
    auto destination = std::make_unique<PieceDestination>();
    destination->feed = feed;
    destination->file = &bytes;
    CoefficientCapture capture;
    capture.into = options.coefficients;
    if (!compress(picture, layout, options, blocks, icc, *destination, capture)) {
        bytes.clear();
        // Kept rows once told are left to whoever may be reading them.
        if (options.coefficients && !capture.toldKept)
            options.coefficients->components.clear();
    }
    capture.tell(false);
    if (feed && !bytes.isEmpty())
        feed->finish();
    return bytes;
}
