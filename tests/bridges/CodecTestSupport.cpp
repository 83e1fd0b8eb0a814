/*
 * Makes test pictures, encodes and decodes them with libjpeg and libjxl, and measures how far two
 * sample buffers differ. The JPEG decoders share readWithLibjpeg, which owns the decompress object
 * and turns a library error into a plain false; the caller's lambda does the reading between
 * header and finish. Other functions skip the libraries and walk the bytes of a JPEG or a JPEG XL
 * container themselves. Failures come back as an empty optional, an empty vector or 0, depending
 * on the function.
 */
#include "CodecTestSupport.h"

#include <jxl/decode_cxx.h>

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// onJpegError casts the manager's address to this type, so the manager has to remain the first
// member.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg does not expect error_exit to return. The jump buffer must have been set by a function
// that is still running.
void onJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// The bytes are widened before shifting, so a top byte of 0x80 or more does not reach the sign bit
// of an int. The caller makes sure that four bytes are there.
uint32_t readBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Offset of the frame header's marker (FF Cn), or none.
std::optional<size_t> frameHeaderOffset(const std::vector<uint8_t>& jpeg)
{
    // Skips the two-byte start-of-image marker.
    size_t at = 2;
    // Four bytes must remain for the marker and its length. A byte other than FF where a marker
    // should be ends the search.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const uint8_t marker = jpeg[at + 1];
        // C4, C8 and CC lie within the range but are not frame headers: C4 defines Huffman tables,
        // C8 is reserved and CC sets arithmetic conditioning.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return at;
        // The stored length counts its own two bytes but not the marker. FF E0 00 10 moves on by 2
        // + 16 = 18 bytes.
        at += 2 + ((size_t(jpeg[at + 2]) << 8) | jpeg[at + 3]);
    }
    return std::nullopt;
}

}

std::vector<uint8_t> makeTestPicture(int width, int height, int channels)
{
    std::vector<uint8_t> pixels(size_t(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
            // A checkerboard of 4 × 4 pixel squares, alternating between 0 and 12.
            const int texture = ((x / 4 + y / 4) % 2) * 12;
            // The ramp ends at 200, so with the texture it reaches at most 212 and cannot wrap.
            // The max keeps a picture one pixel wide from dividing by zero.
            p[0] = uint8_t(x * 200 / std::max(width - 1, 1) + texture);
            if (channels >= 3) {
                p[1] = uint8_t(y * 200 / std::max(height - 1, 1) + texture);
                // Blue does wrap at 256, which puts sharp edges into a picture that is otherwise
                // smooth.
                p[2] = uint8_t((x + 2 * y) % 256);
            }
            if (channels == 4)
                p[3] = uint8_t(40 + x * 215 / std::max(width - 1, 1));
        }
    return pixels;
}

namespace {

// Runs `read` on a libjpeg decompress of `jpeg` with its header read, then finishes it. False
// when libjpeg fails (it jumps back here, past `read`'s frame: what `read` keeps must live
// outside it) or, with `warningsFail`, when it read the file only with a warning.
template <typename Read>
bool readWithLibjpeg(const std::vector<uint8_t>& jpeg, bool warningsFail, const Read& read)
{
    // Zeroed so that the destroy in the failure branch finds null pointers, not garbage, if
    // creation itself fails.
    jpeg_decompress_struct info {};
    JpegError error {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    // `read` must take in the whole picture, because jpeg_finish_decompress raises an error when
    // rows are left unread.
    read(info);
    jpeg_finish_decompress(&info);
    // Counted after the finish, which reads on to the end-of-image marker and can itself add a
    // warning.
    const bool warned = info.err->num_warnings != 0;
    jpeg_destroy_decompress(&info);
    return !(warningsFail && warned);
}

}

std::optional<DecodedJpeg> decodeJpeg(const std::vector<uint8_t>& jpeg)
{
    // On the heap so that nothing the jump back skips over lives in this frame's registers.
    const auto decoded = std::make_unique<DecodedJpeg>();
    // Warnings are accepted here, so a damaged file that libjpeg can still fill in counts as
    // decoded.
    const bool read = readWithLibjpeg(jpeg, false, [&decoded](jpeg_decompress_struct& info) {
        jpeg_start_decompress(&info);
        decoded->width = int(info.output_width);
        decoded->height = int(info.output_height);
        decoded->components = info.output_components;
        decoded->pixels.resize(size_t(decoded->width) * decoded->height * decoded->components);
        while (info.output_scanline < info.output_height) {
            // Each row is decoded straight into its final place; output_scanline is the index of
            // the next row.
            JSAMPROW row = &decoded->pixels[size_t(info.output_scanline) * decoded->width * decoded->components];
            jpeg_read_scanlines(&info, &row, 1);
        }
    });
    // Whatever was decoded before an error is dropped along with the heap object.
    if (!read)
        return std::nullopt;
    return std::move(*decoded);
}

std::optional<std::vector<std::vector<int16_t>>> jpegCoefficients(const std::vector<uint8_t>& jpeg)
{
    const auto coefficients = std::make_unique<std::vector<std::vector<int16_t>>>();
    // libjpeg reads past data it cannot place (surplus codes or bits at a scan's end) with a
    // warning only: a file that needed one is not read back as it was written.
    const bool read = readWithLibjpeg(jpeg, true, [&coefficients](jpeg_decompress_struct& info) {
        // Reads the whole file's coefficients without turning them into pixels. The arrays belong
        // to `info`, so they are copied out before it is destroyed.
        jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info& component = info.comp_info[c];
            std::vector<int16_t>& blocks = coefficients->emplace_back();
            // These counts cover the component itself, without the padding blocks that complete an
            // interleaved unit. At 4:2:0, a luma 37 pixels wide has 5 blocks across, though the
            // units hold 6.
            blocks.reserve(size_t(component.width_in_blocks) * component.height_in_blocks * DCTSIZE2);
            for (JDIMENSION row = 0; row < component.height_in_blocks; ++row) {
                // Brings one row of blocks into memory at a time; FALSE asks for reading only.
                JBLOCKARRAY rows =
                    info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[c], row, 1, FALSE);
                for (JDIMENSION block = 0; block < component.width_in_blocks; ++block)
                    blocks.insert(blocks.end(), rows[0][block], rows[0][block] + DCTSIZE2);
            }
        }
    });
    if (!read)
        return std::nullopt;
    return std::move(*coefficients);
}

// Returns an empty vector when libjpeg reports an error. The rows of `rgb` must be packed, three
// bytes to a pixel.
std::vector<uint8_t> encodeJpegWithLibjpeg(const std::vector<uint8_t>& rgb, int width, int height,
                                           bool arithmetic, const std::vector<uint8_t>& app1)
{
    jpeg_compress_struct info {};
    JpegError error {};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set before it, and resets the quality and coding choices, so
    // those come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    info.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    // A marker may be written only between the start of compression and the first row.
    if (!app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, app1.data(), unsigned(app1.size()));
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(&rgb[size_t(info.next_scanline) * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // `buffer` was allocated by the memory destination and is not released with `info`, so it is
    // copied and then freed here.
    std::vector<uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

std::optional<std::pair<int, int>> jpegSamplingOfFirstComponent(const std::vector<uint8_t>& jpeg)
{
    const std::optional<size_t> at = frameHeaderOffset(jpeg);
    // FF Cn, length (2), precision, height (2), width (2), count, then id and factors.
    if (!at || *at + 12 > jpeg.size())
        return std::nullopt;
    // From the marker: 2 bytes, length 2, precision 1, height 2, width 2, count 1 and id 1 come to
    // 11. The high half is the horizontal factor, so 0x21 gives (2, 1).
    const uint8_t factors = jpeg[*at + 11];
    return std::make_pair(factors >> 4, factors & 0x0F);
}

int jpegFrameMarker(const std::vector<uint8_t>& jpeg)
{
    const std::optional<size_t> at = frameHeaderOffset(jpeg);
    // No frame marker is 0, so 0 can stand for a file without a frame header.
    return at ? jpeg[*at + 1] : 0;
}

// Answers the decoder's events until it reports success. The input is closed at the start, so a
// file that ends early falls to the default branch and gives nothing, like a damaged one.
std::optional<DecodedJxl> decodeJxl(const std::vector<uint8_t>& bytes, bool rebuildJpeg)
{
    JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    int events = JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE;
    if (rebuildJpeg)
        events |= JXL_DEC_JPEG_RECONSTRUCTION;
    if (JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS)
        return std::nullopt;
    JxlDecoderSetInput(decoder.get(), bytes.data(), bytes.size());
    JxlDecoderCloseInput(decoder.get());

    DecodedJxl decoded;
    JxlPixelFormat format {3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    std::vector<uint8_t> jpeg;
    size_t jpegWritten = 0;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(decoder.get(), &decoded.info) != JXL_DEC_SUCCESS)
                return std::nullopt;
            // Settled before the decoder asks for the pixel buffer, whose size depends on it. Grey
            // with alpha, for example, makes 1 + 1 = 2 channels.
            format.num_channels = decoded.info.num_color_channels + (decoded.info.alpha_bits ? 1 : 0);
            break;
        case JXL_DEC_COLOR_ENCODING: {
            JxlColorEncoding colour;
            // A file whose colours cannot be expressed as an encoding leaves `colour` empty and is
            // still decoded.
            if (JxlDecoderGetColorAsEncodedProfile(decoder.get(), JXL_COLOR_PROFILE_TARGET_ORIGINAL, &colour) == JXL_DEC_SUCCESS)
                decoded.colour = colour;
            break;
        }
        case JXL_DEC_JPEG_RECONSTRUCTION:
            jpeg.resize(1 << 16);
            JxlDecoderSetJPEGBuffer(decoder.get(), jpeg.data(), jpeg.size());
            break;
        case JXL_DEC_JPEG_NEED_MORE_OUTPUT: {
            // Releasing returns the number of unused bytes, and must come before the resize, which
            // may move the storage. A full 65,536-byte buffer with none unused grows to 131,072
            // and continues at offset 65,536.
            jpegWritten = jpeg.size() - JxlDecoderReleaseJPEGBuffer(decoder.get());
            jpeg.resize(jpeg.size() * 2);
            JxlDecoderSetJPEGBuffer(decoder.get(), jpeg.data() + jpegWritten, jpeg.size() - jpegWritten);
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t size = 0;
            if (JxlDecoderImageOutBufferSize(decoder.get(), &format, &size) != JXL_DEC_SUCCESS)
                return std::nullopt;
            decoded.pixels.resize(size);
            if (JxlDecoderSetImageOutBuffer(decoder.get(), &format, decoded.pixels.data(), size) != JXL_DEC_SUCCESS)
                return std::nullopt;
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            // The buffer has a size only if the reconstruction event came, so this also tells
            // whether there is a JPEG to hand over. The unused tail is cut off first.
            if (!jpeg.empty()) {
                jpeg.resize(jpeg.size() - JxlDecoderReleaseJPEGBuffer(decoder.get()));
                decoded.jpeg = std::move(jpeg);
                // A moved-from vector has no promised contents; clearing it keeps a later image
                // event from releasing the buffer again.
                jpeg.clear();
            }
            break;
        case JXL_DEC_SUCCESS:
            return decoded;
        default:
            return std::nullopt;
        }
    }
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> jxlContainerBoxes(const std::vector<uint8_t>& bytes)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> boxes;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        // The size counts the header too, which is normally four bytes of size and four of type.
        uint64_t size = readBigEndian32(&bytes[at]);
        size_t header = 8;
        // A size of 1 means that the real size follows the type in eight bytes, making the header
        // 16 bytes long.
        if (size == 1 && at + 16 <= bytes.size()) {
            size = (uint64_t(readBigEndian32(&bytes[at + 8])) << 32) | readBigEndian32(&bytes[at + 12]);
            header = 16;
        } else if (size == 0) {
            // A size of 0 means that the box runs to the end of the file.
            size = bytes.size() - at;
        }
        // Ends the walk at a size that cannot be right and keeps the boxes found so far. A bare
        // codestream starts with FF 0A, which reads as a size above four billion, so it stops here
        // at once. Past this check `size` is at least 8, so each turn moves forward.
        if (size < header || size > bytes.size() - at)
            break;
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        boxes.emplace_back(type, std::vector<uint8_t>(bytes.begin() + at + header, bytes.begin() + at + size));
        at += size;
    }
    return boxes;
}

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    // Only the common length is compared: a longer tail does not count, and an empty buffer gives
    // 0. Callers that care about length check it separately.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    const size_t count = std::min(a.size(), b.size());
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    // Avoids dividing by zero when either buffer is empty.
    return count ? sum / double(count) : 0;
}

// The steps are in bytes and are not checked. `pixelStep` must hold all components, at two bytes
// each when `wide`, and `rowStep` must hold `width` pixel steps.
std::vector<uint8_t> layOutPixels(const std::vector<uint8_t>& packed, int width, int height,
                                  int components, size_t pixelStep, size_t rowStep, bool wide)
{
    std::vector<uint8_t> out(rowStep * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c) {
                const uint8_t value = packed[(size_t(y) * width + x) * components + c];
                uint8_t* target = &out[y * rowStep + x * pixelStep];
                if (!wide) {
                    target[c] = value;
                    continue;
                }
                // Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080 and 255 becomes
                // 65535, the full 16-bit range.
                const uint16_t sample = uint16_t(value * 257);
                // Copied bytewise because an odd row step can put a sample at an unaligned
                // address.
                std::memcpy(target + 2 * c, &sample, 2);
            }
    return out;
}
