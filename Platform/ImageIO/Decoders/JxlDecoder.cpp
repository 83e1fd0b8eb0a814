// JPEG XL through libjxl 0.11. The decoder is asked to keep the stored orientation, so the size we
// report is the stored one and the orientation is applied once, later, like every other format's.
#include "Platform/ImageIO/Decoders/BoxLayout.h"
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageLimits.h"

#include <jxl/decode.h>
#include <jxl/resizable_parallel_runner.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kMaxBoxBytes = 16u << 20;

// libjxl's allocations, noted when one fails: libjxl itself only reports a failed decode.
void* allocate(void* outOfMemory, size_t size)
{
    void* block = std::malloc(size);
    if (!block)
        *static_cast<bool*>(outOfMemory) = true;
    return block;
}

void release(void*, void* block)
{
    std::free(block);
}

struct Session {
    bool outOfMemory = false;
    JxlMemoryManager memory { &outOfMemory, allocate, release };
    JxlDecoder* decoder = nullptr;
    void* runner = nullptr;
    // closeInput: the bytes are all there is; left open, the decoder asks for more when they end.
    Session(QByteArrayView bytes, int events, bool closeInput = true)
    {
        decoder = JxlDecoderCreate(&memory);
        if (!decoder)
            return;
        JxlDecoderSetKeepOrientation(decoder, JXL_TRUE);
        JxlDecoderSetUnpremultiplyAlpha(decoder, JXL_TRUE);
        JxlDecoderSubscribeEvents(decoder, events);
        JxlDecoderSetInput(decoder, reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()));
        if (closeInput)
            JxlDecoderCloseInput(decoder);
    }
    ~Session()
    {
        if (decoder)
            JxlDecoderDestroy(decoder);
        if (runner)
            JxlResizableParallelRunnerDestroy(runner);
    }
};

bool isSRGB(const JxlColorEncoding& c)
{
    return c.color_space == JXL_COLOR_SPACE_RGB && c.white_point == JXL_WHITE_POINT_D65 && c.primaries == JXL_PRIMARIES_SRGB
        && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

QByteArray dataProfile(JxlDecoder* decoder)
{
    JxlColorEncoding encoding {};
    if (JxlDecoderGetColorAsEncodedProfile(decoder, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) == JXL_DEC_SUCCESS && isSRGB(encoding))
        return {};
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS || size == 0 || size > kMaxBoxBytes)
        return {};
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(decoder, JXL_COLOR_PROFILE_TARGET_DATA, reinterpret_cast<uint8_t*>(icc.data()), size) != JXL_DEC_SUCCESS)
        return {};
    return icc;
}

void fillInfo(const JxlBasicInfo& basic, SourceInfo* info)
{
    info->width = int(qMin<uint32_t>(basic.xsize, 0x7fffffff));
    info->height = int(qMin<uint32_t>(basic.ysize, 0x7fffffff));
    info->bitDepth = int(basic.bits_per_sample);
    info->hasAlpha = basic.alpha_bits > 0;
    info->orientation = (basic.orientation >= 1 && basic.orientation <= 8) ? int(basic.orientation) : 1;
    info->colorModel = basic.num_color_channels == 1 ? QStringLiteral("Gray") : QStringLiteral("RGB");
}

// The box being read, grown as the decoder asks.
struct BoxReader {
    QByteArray* target = nullptr;
    QByteArray buffer;
    void start(JxlDecoder* decoder, QByteArray* into)
    {
        target = into;
        buffer = QByteArray(64 * 1024, Qt::Uninitialized);
        JxlDecoderSetBoxBuffer(decoder, reinterpret_cast<uint8_t*>(buffer.data()), size_t(buffer.size()));
    }
    bool grow(JxlDecoder* decoder)
    {
        const size_t left = JxlDecoderReleaseBoxBuffer(decoder);
        const qsizetype used = buffer.size() - qsizetype(left);
        if (size_t(buffer.size()) * 2 > kMaxBoxBytes)
            return false;
        buffer.resize(buffer.size() * 2);
        JxlDecoderSetBoxBuffer(decoder, reinterpret_cast<uint8_t*>(buffer.data()) + used, size_t(buffer.size() - used));
        return true;
    }
    void finish(JxlDecoder* decoder)
    {
        if (!target)
            return;
        const size_t left = JxlDecoderReleaseBoxBuffer(decoder);
        buffer.truncate(buffer.size() - qsizetype(left));
        *target = buffer;
        target = nullptr;
    }
};

}

std::optional<SourceInfo> Decoders::probeJxl(QByteArrayView bytes)
{
    Session s(bytes, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FRAME | JXL_DEC_BOX);
    if (!s.decoder)
        return std::nullopt;
    JxlDecoderSetDecompressBoxes(s.decoder, JXL_TRUE);
    SourceInfo info;
    info.frameCount = 0;
    bool haveBasic = false;
    BoxReader box;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(s.decoder);
        if (status == JXL_DEC_BASIC_INFO) {
            JxlBasicInfo basic;
            if (JxlDecoderGetBasicInfo(s.decoder, &basic) != JXL_DEC_SUCCESS)
                return std::nullopt;
            fillInfo(basic, &info);
            haveBasic = true;
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            info.iccProfile = dataProfile(s.decoder);
        } else if (status == JXL_DEC_FRAME) {
            if (++info.frameCount >= ImageLimits::kMaxFrameCount)
                break;
        } else if (status == JXL_DEC_BOX) {
            box.finish(s.decoder);
            JxlBoxType type;
            if (JxlDecoderGetBoxType(s.decoder, type, JXL_TRUE) == JXL_DEC_SUCCESS) {
                if (std::memcmp(type, "Exif", 4) == 0)
                    box.start(s.decoder, &info.metadata.exif);
                else if (std::memcmp(type, "xml ", 4) == 0)
                    box.start(s.decoder, &info.metadata.xmp);
            }
        } else if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
            if (!box.grow(s.decoder))
                break;
        } else {
            // Success, or an error after what we need (a cut-short file still has its header).
            box.finish(s.decoder);
            break;
        }
    }
    if (!haveBasic)
        return std::nullopt;
    info.frameCount = qMax(1, info.frameCount);
    return info;
}

std::optional<Picture> Decoders::decodeJxl(QByteArrayView bytes, const SourceInfo& info, int)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    Session s(bytes, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    if (!s.decoder)
        return std::nullopt;
    s.runner = JxlResizableParallelRunnerCreate(nullptr);
    if (s.runner) {
        JxlResizableParallelRunnerSetThreads(s.runner, JxlResizableParallelRunnerSuggestThreads(uint64_t(info.width), uint64_t(info.height)));
        JxlDecoderSetParallelRunner(s.decoder, JxlResizableParallelRunner, s.runner);
    }
    const bool deep = info.bitDepth > 8;
    const JxlPixelFormat format { 4, deep ? JXL_TYPE_UINT16 : JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0 };
    std::optional<Picture> picture;
    QByteArray profile;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(s.decoder);
        if (status == JXL_DEC_BASIC_INFO) {
            JxlBasicInfo basic;
            if (JxlDecoderGetBasicInfo(s.decoder, &basic) != JXL_DEC_SUCCESS || int(basic.xsize) != info.width
                || int(basic.ysize) != info.height)
                return std::nullopt;
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            profile = dataProfile(s.decoder);
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            picture = Picture::allocate(info.width, info.height, deep ? Picture::Depth::sixteen : Picture::Depth::eight);
            size_t needed = 0;
            if (!picture || JxlDecoderImageOutBufferSize(s.decoder, &format, &needed) != JXL_DEC_SUCCESS
                || needed != size_t(picture->pixels.size())
                || JxlDecoderSetImageOutBuffer(s.decoder, &format, picture->pixels.data(), needed) != JXL_DEC_SUCCESS)
                return std::nullopt;
        } else if (status == JXL_DEC_FULL_IMAGE) {
            break; // the first frame is all we show
        } else {
            if (s.outOfMemory)
                throw std::bad_alloc();
            return std::nullopt;
        }
    }
    if (!picture)
        return std::nullopt;
    picture->iccProfile = keptProfile(profile, info.colorModel);
    return picture;
}

bool Decoders::jxlCutShort(QByteArrayView bytes)
{
    static const QByteArrayView kContainer("\0\0\0\x0CJXL \r\n\x87\n", 12);
    if (bytes.startsWith(kContainer) && BoxLayout::boxesCutShort(bytes))
        return true;
    // A bare codestream (or one in a box that runs to the end) has no length of its own, but every
    // frame states the length of its data in its table of contents. Asked to skip a frame, the
    // decoder steps over that many bytes, as many as there are, without decoding them. It is given
    // one byte more than the file holds: a last frame that ends at the file's end leaves that byte
    // over, one that runs past it leaves nothing.
    QByteArray input(bytes.size() + 1, '\0');
    std::memcpy(input.data(), bytes.data(), size_t(bytes.size()));
    Session s(input, JXL_DEC_BASIC_INFO | JXL_DEC_FRAME | JXL_DEC_FULL_IMAGE, false);
    if (!s.decoder)
        return false;
    bool lastFrame = false;
    for (int events = 0; events <= 4 * ImageLimits::kMaxFrameCount; ++events) {
        switch (JxlDecoderProcessInput(s.decoder)) {
        case JXL_DEC_NEED_MORE_INPUT:
            return true; // a header, a table of contents or an earlier frame runs past the end
        case JXL_DEC_BASIC_INFO:
            break;
        case JXL_DEC_FRAME: {
            JxlFrameHeader header;
            lastFrame = JxlDecoderGetFrameHeader(s.decoder, &header) == JXL_DEC_SUCCESS && header.is_last;
            break;
        }
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
            if (JxlDecoderSkipCurrentFrame(s.decoder) != JXL_DEC_SUCCESS)
                return false;
            if (lastFrame)
                return JxlDecoderReleaseInput(s.decoder) == 0;
            break;
        default:
            return false; // done, or an error that is not a missing end
        }
    }
    return false;
}
