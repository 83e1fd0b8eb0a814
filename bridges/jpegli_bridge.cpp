#include "bridges/jpegli_bridge.h"

#include "lib/jpegli/encode.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <limits>

static_assert(JPEG_LIB_VERSION == 62, "the bridge speaks jpegli's libjpeg 6.2 interface");
static_assert(JMSG_LENGTH_MAX == 200, "room for jpegli's longest message");

namespace {

// jpegli reports a failure through error_exit, which must not return; the bridge jumps back
// into the encode instead. The manager comes first so jpegli's `err` pointer is also ours.
struct BridgeErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

const char* const stoppedText = "the encode was stopped";
const char* const outOfMemoryText = "out of memory";

// Gives up the encode from inside one of jpegli's calls back into the bridge, the way jpegli's
// own failures end (see jpegli_bridge_error_exit).
[[noreturn]] void giveUp(BridgeErrorManager& error, const char* text)
{
    std::strncpy(error.message, text, sizeof error.message - 1);
    error.message[sizeof error.message - 1] = '\0';
    std::longjmp(error.jump, 1);
}

// The file in a buffer of the bridge's own that grows as it fills, handed to jpegli a piece at a
// time: jpegli writes out most of the file only once it has read every row, and each full piece
// is a point where a stop can end that part too. The manager comes first so that jpegli's `dest`
// pointer is also ours.
struct FileDestination {
    static constexpr size_t pieceSize = 16 << 10;
    static constexpr size_t firstCapacity = 64 << 10;

    jpeg_destination_mgr manager;
    const JpegliEncodeRequest* request;
    BridgeErrorManager* error;
    unsigned char* buffer;  // malloc'd: the caller frees it with jpegli_bridge_free
    size_t capacity;
    size_t written;         // bytes before the piece jpegli is filling

    void givePiece()
    {
        if (capacity - written < pieceSize) {
            const size_t wanted = capacity ? 2 * capacity : firstCapacity;
            auto* grown = static_cast<unsigned char*>(std::realloc(buffer, wanted));
            if (!grown)
                giveUp(*error, outOfMemoryText); // the old buffer is still held, and freed
            buffer = grown;
            capacity = wanted;
        }
        manager.next_output_byte = buffer + written;
        manager.free_in_buffer = pieceSize;
    }

    static FileDestination& of(j_compress_ptr info) { return *reinterpret_cast<FileDestination*>(info->dest); }
    static void start(j_compress_ptr info)
    {
        of(info).written = 0;
        of(info).givePiece();
    }
    static boolean full(j_compress_ptr info)
    {
        FileDestination& self = of(info);
        self.written += pieceSize;
        if (self.request->stopAsked && self.request->stopAsked(self.request->stopContext))
            giveUp(*self.error, stoppedText);
        self.givePiece();
        return TRUE;
    }
    static void end(j_compress_ptr info)
    {
        FileDestination& self = of(info);
        self.written += pieceSize - self.manager.free_in_buffer;
    }

    void install(jpeg_compress_struct& info)
    {
        manager.init_destination = start;
        manager.empty_output_buffer = full;
        manager.term_destination = end;
        info.dest = &manager;
    }
};

// The coefficient arrays jpegli asks its memory manager for. With the whole picture kept (a file of
// several scans) its only virtual block arrays are those, one per component and in their order,
// each filled once every row is in and read, never changed, by the scans its finish writes.
struct CoefficientArrays {
    decltype(jpeg_memory_mgr::request_virt_barray) request = nullptr;
    jvirt_barray_ptr arrays[4] = {};
    JDIMENSION across[4] = {};
    JDIMENSION down[4] = {};
    int count = 0;
    bool overflowed = false;

    static jvirt_barray_ptr requested(j_common_ptr info, int pool, boolean preZero, JDIMENSION across,
                                      JDIMENSION down, JDIMENSION maxAccess)
    {
        auto* self = static_cast<CoefficientArrays*>(info->client_data);
        const jvirt_barray_ptr array = self->request(info, pool, preZero, across, down, maxAccess);
        if (self->count < 4) {
            self->arrays[self->count] = array;
            self->across[self->count] = across;
            self->down[self->count] = down;
            ++self->count;
        } else
            self->overflowed = true;
        return array;
    }

    void install(jpeg_compress_struct& info)
    {
        info.client_data = this;
        request = info.mem->request_virt_barray;
        info.mem->request_virt_barray = requested;
    }
};

struct CoefficientSession {
    j_compress_ptr info;
    const CoefficientArrays* arrays;
};

void tellCoefficients(const JpegliEncodeRequest& request, jpeg_compress_struct& info, const CoefficientArrays& arrays)
{
    if (!request.coefficientsMade || arrays.overflowed || arrays.count == 0 || arrays.count != info.num_components
        || info.num_components > 4)
        return;
    const CoefficientSession session { &info, &arrays };
    JpegliCoefficients coefficients {};
    coefficients.components = info.num_components;
    coefficients.maxVerticalSampling = info.max_v_samp_factor;
    coefficients.iMCURows = info.total_iMCU_rows;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        if (arrays.across[c] != component.width_in_blocks || arrays.down[c] != component.height_in_blocks)
            return; // not the arrays expected
        coefficients.component[c].blocksPerRow = component.width_in_blocks;
        coefficients.component[c].rows = component.height_in_blocks;
        coefficients.component[c].horizontalSampling = component.h_samp_factor;
        coefficients.component[c].verticalSampling = component.v_samp_factor;
        const JQUANT_TBL* table = component.quant_tbl_no >= 0 && component.quant_tbl_no < NUM_QUANT_TBLS
            ? info.quant_tbl_ptrs[component.quant_tbl_no] : nullptr;
        if (!table)
            return;
        std::memcpy(coefficients.component[c].quantisation, table->quantval, sizeof(table->quantval));
    }
    coefficients.session = &session;
    request.coefficientsMade(request.coefficientsContext, &coefficients);
}

// Everything one encode owns. It lives in the frame of jpegli_bridge_encode, not in the frame
// that calls setjmp, so the values jpegli wrote into it are still valid after the jump back.
struct EncodeSession {
    jpeg_compress_struct info;
    BridgeErrorManager error;
    FileDestination file;
    CoefficientArrays coefficients;
    uint8_t* row;
};

struct PixelLayout {
    uint64_t pixelSize;  // bytes of one packed pixel
    uint64_t stride;     // bytes from one source pixel to the next
    bool sixteenBits;
};

void copyErrorText(const char* text, char* error, uint64_t errorSize)
{
    if (!error || errorSize == 0)
        return;
    const size_t length = std::strlen(text);
    const size_t kept = errorSize - 1 < length ? size_t(errorSize - 1) : length;
    std::memcpy(error, text, kept);
    error[kept] = '\0';
}

// Returns the refusal text, or null when the request can be encoded.
const char* validate(const JpegliEncodeRequest* request, PixelLayout& layout)
{
    if (!request || !request->pixels || request->width == 0 || request->height == 0)
        return "no image was given to encode";
    if (request->components != 1 && request->components != 3)
        return "jpegli takes 1 component (greyscale) or 3 (RGB)";
    const uint64_t bits = request->bitsPerSample;
    if (bits != 0 && bits != 8 && bits != 16)
        return "bitsPerSample must be 8 or 16";
    layout.sixteenBits = bits == 16;
    layout.pixelSize = request->components * (layout.sixteenBits ? 2 : 1);
    layout.stride = request->sourceBytesPerPixel ? request->sourceBytesPerPixel : layout.pixelSize;
    if (layout.stride < layout.pixelSize)
        return "sourceBytesPerPixel is smaller than one pixel";
    if (layout.sixteenBits && layout.stride % 2 != 0)
        return "a 16-bit buffer needs an even sourceBytesPerPixel";
    // A row so wide that its byte count overflows can never fit in bytesPerRow either.
    if (request->width > std::numeric_limits<uint64_t>::max() / layout.stride
        || request->bytesPerRow < request->width * layout.stride)
        return "bytesPerRow is smaller than one row of pixels";
    return nullptr;
}

JDIMENSION dimension(uint64_t value)
{
    // Anything past 32 bits is far beyond what JPEG allows; saturating lets jpegli refuse it
    // with its own message instead of encoding a silently truncated size.
    return value > std::numeric_limits<JDIMENSION>::max() ? std::numeric_limits<JDIMENSION>::max()
                                                          : JDIMENSION(value);
}

void setSamplingFactors(jpeg_compress_struct& info, int32_t code)
{
    const int horizontal = (code == 1 || code == 2) ? 2 : 1;
    const int vertical = code == 2 ? 2 : 1;
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = i == 0 ? horizontal : 1;
        info.comp_info[i].v_samp_factor = i == 0 ? vertical : 1;
    }
}

// 8-bit RGB with one ignored byte after each pixel (RGBA, RGBX) is the layout of every decoded
// 8-bit picture; jpegli reads it in place, so those rows are never copied.
bool readsInPlace(const JpegliEncodeRequest& request, const PixelLayout& layout)
{
    return request.components == 3 && !layout.sixteenBits && layout.stride == 4;
}

template <uint64_t pixelSize>
void packPixels(const uint8_t* source, uint8_t* target, uint64_t width, uint64_t stride)
{
    for (uint64_t x = 0; x < width; ++x, target += pixelSize, source += stride)
        std::memcpy(target, source, pixelSize);
}

const uint8_t* packedRow(const JpegliEncodeRequest& request, const PixelLayout& layout,
                         uint8_t* rowBuffer, uint64_t rowIndex)
{
    const uint8_t* source = request.pixels + rowIndex * request.bytesPerRow;
    if (!rowBuffer)
        return source;
    // A fixed size per case lets each pixel's copy be a couple of moves instead of a call.
    switch (layout.pixelSize) {
    case 1: packPixels<1>(source, rowBuffer, request.width, layout.stride); break;
    case 2: packPixels<2>(source, rowBuffer, request.width, layout.stride); break;
    case 3: packPixels<3>(source, rowBuffer, request.width, layout.stride); break;
    default: packPixels<6>(source, rowBuffer, request.width, layout.stride); break;
    }
    return rowBuffer;
}

// Runs jpegli from set-up to the finished file. Returns null on success, or the failure text,
// which may point into the session's message buffer. Cleaning up is the caller's.
const char* compress(const JpegliEncodeRequest& request, const PixelLayout& layout,
                     EncodeSession& session)
{
    jpeg_compress_struct& info = session.info;
    info.err = jpegli_std_error(&session.error.manager);
    session.error.manager.error_exit = jpegli_bridge_error_exit;
    std::memset(session.error.message, 0, sizeof session.error.message);
    if (setjmp(session.error.jump))
        return session.error.message[0] ? session.error.message : "jpegli failed to encode";

    jpegli_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    session.file.request = &request;
    session.file.error = &session.error;
    session.file.install(info);
    if (request.coefficientsMade)
        session.coefficients.install(info);
    info.image_width = dimension(request.width);
    info.image_height = dimension(request.height);
    if (readsInPlace(request, layout)) {
        info.input_components = 4;
        info.in_color_space = JCS_EXT_RGBX;
    } else {
        info.input_components = int(request.components);
        info.in_color_space = request.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    }
    jpegli_set_defaults(&info);
    if (layout.sixteenBits)
        jpegli_set_input_format(&info, JPEGLI_TYPE_UINT16, JPEGLI_NATIVE_ENDIAN);
    jpegli_set_distance(&info, request.distance, TRUE);
    jpegli_set_progressive_level(&info, request.progressiveLevel);
    jpegli_enable_adaptive_quantization(&info, request.adaptiveQuantization ? TRUE : FALSE);
    if (request.components == 3)
        setSamplingFactors(info, request.chromaSubsampling);

    jpegli_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        if (request.stopAsked && request.stopAsked(request.stopContext))
            return stoppedText;
        if (request.waitForRows && !request.waitForRows(request.waitContext, uint64_t(info.next_scanline) + 1))
            return "the picture's rows ended before the encode did";
        JSAMPROW row = const_cast<uint8_t*>(packedRow(request, layout, session.row, info.next_scanline));
        jpegli_write_scanlines(&info, &row, 1);
    }
    tellCoefficients(request, info, session.coefficients);
    jpegli_finish_compress(&info);
    return nullptr;
}

}

extern "C" void jpegli_bridge_error_exit(struct jpeg_common_struct* info)
{
    auto* error = reinterpret_cast<BridgeErrorManager*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

extern "C" int jpegli_bridge_encode(const JpegliEncodeRequest* request, uint8_t** output,
                                    uint64_t* output_length, char* error, uint64_t error_size)
{
    if (!output || !output_length)
        return 0;
    *output = nullptr;
    *output_length = 0;

    PixelLayout layout {};
    if (const char* refusal = validate(request, layout)) {
        copyErrorText(refusal, error, error_size);
        return 0;
    }

    EncodeSession session {};
    if (layout.stride != layout.pixelSize && !readsInPlace(*request, layout)) {
        session.row = static_cast<uint8_t*>(std::malloc(request->width * layout.pixelSize));
        if (!session.row) {
            copyErrorText(outOfMemoryText, error, error_size);
            return 0;
        }
    }

    const char* failure = compress(*request, layout, session);
    jpegli_destroy_compress(&session.info);
    std::free(session.row);
    if (failure) {
        std::free(session.file.buffer);
        copyErrorText(failure, error, error_size);
        return 0;
    }
    *output = session.file.buffer;
    *output_length = session.file.written;
    return 1;
}

extern "C" const int16_t* jpegli_bridge_coefficient_row(const JpegliCoefficients* coefficients, int32_t component,
                                                       uint32_t row)
{
    if (!coefficients || component < 0 || component >= coefficients->components
        || row >= coefficients->component[component].rows)
        return nullptr;
    const auto* session = static_cast<const CoefficientSession*>(coefficients->session);
    // Inside the array's bounds and one row at a time, so jpegli's access cannot fail.
    const JBLOCKARRAY blocks = (*session->info->mem->access_virt_barray)(
        reinterpret_cast<j_common_ptr>(session->info), session->arrays->arrays[component], row, 1, FALSE);
    static_assert(sizeof(JBLOCK) == 64 * sizeof(int16_t));
    return reinterpret_cast<const int16_t*>(blocks[0]);
}

extern "C" void jpegli_bridge_free(uint8_t* buffer)
{
    std::free(buffer);
}

extern "C" float jpegli_bridge_quality_to_distance(int quality)
{
    return jpegli_quality_to_distance(quality);
}
