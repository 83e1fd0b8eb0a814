// WebP through libwebp and its demuxer: the demuxer gives the canvas, the frame count and the
// ICC profile; the first frame is decoded straight into the picture (scaled by libwebp itself when a
// smaller picture will do and the frame fills the canvas).
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Libraries/CodecLibraries.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Owns the demuxer for the length of one call. demux stays null when the library is missing or the
// bytes do not parse, so users test it first. The demuxer points into the bytes instead of copying
// them, so they must outlive it.
struct Demux {
    WebPDemuxer* demux = nullptr;
    explicit Demux(QByteArrayView bytes)
    {
        // Without libwebp the file reads as one that does not decode.
        if (WebpLibrary::missing())
            return;
        WebPData data { reinterpret_cast<const uint8_t*>(bytes.data()), size_t(bytes.size()) };
        demux = WebPDemux(&data);
    }
    ~Demux()
    {
        if (demux)
            WebPDemuxDelete(demux);
    }
};

// The payload of the first chunk with this four-character code, or an empty array when there is
// none. It is copied out because the iterator only points at the file's bytes.
QByteArray chunk(WebPDemuxer* demux, const char* fourcc)
{
    WebPChunkIterator iterator;
    QByteArray out;
    if (WebPDemuxGetChunk(demux, fourcc, 1, &iterator))
        out = QByteArray(reinterpret_cast<const char*>(iterator.chunk.bytes), qsizetype(iterator.chunk.size));
    WebPDemuxReleaseChunkIterator(&iterator);
    return out;
}

}

std::optional<SourceInfo> Decoders::probeWebp(QByteArrayView bytes)
{
    Demux d(bytes);
    if (!d.demux)
        return std::nullopt;
    SourceInfo info;
    info.width = int(WebPDemuxGetI(d.demux, WEBP_FF_CANVAS_WIDTH));
    info.height = int(WebPDemuxGetI(d.demux, WEBP_FF_CANVAS_HEIGHT));
    // At least 1, and capped before the narrowing to int.
    info.frameCount = int(qBound<uint32_t>(1, WebPDemuxGetI(d.demux, WEBP_FF_FRAME_COUNT), ImageLimits::kMaxFrameCount));
    const uint32_t flags = WebPDemuxGetI(d.demux, WEBP_FF_FORMAT_FLAGS);
    WebPIterator frame;
    // A container that yields no first frame is refused here, as decodeWebp would have nothing to
    // decode.
    if (WebPDemuxGetFrame(d.demux, 1, &frame)) {
        info.hasAlpha = frame.has_alpha || (flags & ALPHA_FLAG);
        WebPDemuxReleaseIterator(&frame);
    } else {
        return std::nullopt;
    }
    if (flags & ICCP_FLAG)
        info.iccProfile = chunk(d.demux, "ICCP");
    info.metadataFromFile = true;
    return info;
}

std::optional<Picture> Decoders::decodeWebp(QByteArrayView bytes, const SourceInfo& info, int minLongEdge)
{
    if (!ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    Demux d(bytes);
    if (!d.demux)
        return std::nullopt;
    WebPIterator frame;
    if (!WebPDemuxGetFrame(d.demux, 1, &frame))
        return std::nullopt;
    // A frame that does not fill the canvas is never scaled: it is decoded at its own size and
    // offset onto a full-size canvas.
    const bool fillsCanvas = frame.x_offset == 0 && frame.y_offset == 0 && frame.width == info.width && frame.height == info.height;
    int width = info.width, height = info.height;
    const int longSide = qMax(width, height);
    const bool scale = fillsCanvas && minLongEdge > 0 && minLongEdge < longSide;
    if (scale) {
        // Rounding up keeps the edges from falling short: 4000x2667 with minLongEdge 1000 gives f
        // = 0.25 and a 1000x667 picture (666.75 before rounding).
        const double f = double(minLongEdge) / longSide;
        width = qMax(1, int(std::ceil(width * f)));
        height = qMax(1, int(std::ceil(height * f)));
    }
    auto picture = Picture::allocate(width, height, Picture::Depth::eight);
    // The decoder writes at the frame's offset, so a frame reaching past the canvas would not fit
    // the picture's rows.
    if (!picture || (!fillsCanvas && (frame.x_offset + frame.width > info.width || frame.y_offset + frame.height > info.height))) {
        WebPDemuxReleaseIterator(&frame);
        return std::nullopt;
    }
    // Zero is transparent black in RGBA, which is what shows around the frame.
    if (!fillsCanvas)
        picture->pixels.fill(0);
    WebPDecoderConfig config;
    WebPInitDecoderConfig(&config);
    config.output.colorspace = MODE_RGBA;
    // The pixels stay the picture's own: libwebp writes into them, and WebPFreeDecBuffer below
    // does not free them.
    config.output.is_external_memory = 1;
    // At four bytes a pixel, a frame at x 10, y 20 starts 20 rows and 40 bytes in; the size passed
    // below shrinks by the same amount.
    const qsizetype offset = fillsCanvas ? 0 : frame.y_offset * picture->bytesPerLine() + frame.x_offset * 4;
    config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(picture->pixels.data()) + offset;
    config.output.u.RGBA.stride = int(picture->bytesPerLine());
    config.output.u.RGBA.size = size_t(picture->pixels.size() - offset);
    if (scale) {
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
    WebPFreeDecBuffer(&config.output);
    WebPDemuxReleaseIterator(&frame);
    // Thrown, so that running out of memory is not taken for a file that does not decode. The
    // iterator is already released by here.
    if (status == VP8_STATUS_OUT_OF_MEMORY)
        throw std::bad_alloc();
    if (status != VP8_STATUS_OK)
        return std::nullopt;
    picture->iccProfile = keptProfile(info.iccProfile, info.colorModel);
    return picture;
}

bool Decoders::webpCutShort(QByteArrayView bytes)
{
    // The RIFF header states the file's length; a file that stops before it was cut off.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.sliced(8, 4) != QByteArrayView("WEBP"))
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data()) + 4;
    const quint64 riffSize = quint64(p[0]) | (quint64(p[1]) << 8) | (quint64(p[2]) << 16) | (quint64(p[3]) << 24);
    // The stated size leaves out the 8 bytes of "RIFF" and the size itself: 100 stated means 108
    // in all, so 107 bytes are cut short.
    return quint64(bytes.size()) < riffSize + 8;
}
