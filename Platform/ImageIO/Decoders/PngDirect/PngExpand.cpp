// The plain form of the expansion to RGBA (PngExpand.h), one pixel at a time: the reference. Opaque
// 8-bit RGB takes its first pixels from the 256-bit form where the processor has it.
#include "Platform/ImageIO/Decoders/PngDirect/PngExpand.h"
#include "Platform/ImageIO/PixelLanes.h"

#include <cstring>

// Turns one unfiltered row at a time into RGBA, reading only the plan that readChunks filled and
// keeping nothing between rows. Expander sends 16-bit rows to expand16, palette rows to
// expandPalette and the rest to expand8, each of which then loops over the width. A palette row is
// the one kind that can fail, since its indices may point past the entries the file gave.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "RGBA pixels are put together as little-endian words");

namespace PngDirect {

namespace {

void put(quint16* out, quint16 r, quint16 g, quint16 b, quint16 a)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// A sample of 1, 2 or 4 bits, the first pixel in the high bits.
quint32 packed(const Layout& layout, const uchar* in, quint32 x)
{
    const int depth = layout.depth;
    const quint32 perByte = 8 / quint32(depth);
    // At depth 2, pixel 5 lies in byte 1 as its second sample: shift is 8 - 2 * 2 = 4, so bits 5
    // and 4 are kept.
    const int shift = 8 - depth * int(x % perByte + 1);
    return (quint32(in[x / perByte]) >> shift) & ((1u << depth) - 1);
}

bool expandPalette(const Plan& plan, const uchar* in, quint32* out)
{
    const Layout& layout = plan.layout;
    const auto& entries = plan.palette;
    const quint32 size = quint32(plan.paletteSize);
    // The table has 256 slots, so even an index past paletteSize reads inside it. That lets the
    // loops run without a branch per pixel and check the highest index once at the end; on false
    // the row has already been written.
    quint32 highest = 0;
    if (layout.depth == 8) {
        for (quint32 x = 0; x < layout.width; ++x) {
            highest = qMax<quint32>(highest, in[x]);
            out[x] = entries[in[x]];
        }
    } else {
        for (quint32 x = 0; x < layout.width; ++x) {
            const quint32 index = packed(layout, in, x);
            highest = qMax(highest, index);
            out[x] = entries[index];
        }
    }
    return highest < size;
}

void expand8(const Plan& plan, const uchar* in, quint32* out)
{
    const Layout& layout = plan.layout;
    const quint32 width = layout.width;
    const auto& key = plan.transparentColour;
    switch (layout.colourType) {
    case grey: {
        const int depth = layout.depth;
        // Divides evenly for each depth: 255, 85, 17 and 1 for 1, 2, 4 and 8 bits. A 2-bit sample
        // of 2 becomes 170, which the multiplication by 0x010101 copies into R, G and B.
        const quint32 scale = 255 / ((1u << depth) - 1);
        for (quint32 x = 0; x < width; ++x) {
            const quint32 stored = depth == 8 ? in[x] : packed(layout, in, x);
            // The key is in the file's own depth, so it is compared with the stored sample, before
            // scaling.
            const quint32 alpha = key && stored == (*key)[0] ? 0 : 0xff000000u;
            out[x] = stored * scale * 0x010101u | alpha;
        }
        return;
    }
    case greyAlpha:
        for (quint32 x = 0; x < width; ++x)
            out[x] = quint32(in[2 * x]) * 0x010101u | quint32(in[2 * x + 1]) << 24;
        return;
    case rgb:
        if (key) {
            for (quint32 x = 0; x < width; ++x) {
                const uchar* p = in + 3 * x;
                const bool clear = p[0] == (*key)[0] && p[1] == (*key)[1] && p[2] == (*key)[2];
                out[x] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | (clear ? 0 : 0xff000000u);
            }
        } else {
            // The wide form returns where it stopped, and this loop finishes the row: at width 20
            // it makes 16 pixels and leaves four.
            for (quint32 x = PixelLanes::wide() ? opaqueRgbWide(in, out, width) : 0; x < width; ++x) {
                const uchar* p = in + 3 * x;
                out[x] = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | 0xff000000u;
            }
        }
        return;
    case rgba:
        // The row is already RGBA; memmove because input and output may overlap.
        std::memmove(out, in, size_t(width) * 4);
        return;
    }
}

void expand16(const Plan& plan, const uchar* in, quint16* out)
{
    const Layout& layout = plan.layout;
    const quint32 width = layout.width;
    const auto& key = plan.transparentColour;
    switch (layout.colourType) {
    case grey:
        for (quint32 x = 0; x < width; ++x, in += 2, out += 4) {
            const quint16 v = bigEndian16(in);
            put(out, v, v, v, key && v == (*key)[0] ? 0 : 0xffff);
        }
        return;
    case greyAlpha:
        for (quint32 x = 0; x < width; ++x, in += 4, out += 4) {
            const quint16 v = bigEndian16(in), a = bigEndian16(in + 2);
            put(out, v, v, v, a);
        }
        return;
    case rgb:
        for (quint32 x = 0; x < width; ++x, in += 6, out += 4) {
            const quint16 r = bigEndian16(in), g = bigEndian16(in + 2), b = bigEndian16(in + 4);
            put(out, r, g, b, key && r == (*key)[0] && g == (*key)[1] && b == (*key)[2] ? 0 : 0xffff);
        }
        return;
    case rgba:
        for (quint32 x = 0; x < width; ++x, in += 8, out += 4) {
            // All four samples are read before put writes, as the output may cover these same
            // bytes.
            const quint16 r = bigEndian16(in), g = bigEndian16(in + 2), b = bigEndian16(in + 4), a = bigEndian16(in + 6);
            put(out, r, g, b, a);
        }
        return;
    }
}

}

bool Expander::operator()(const uchar* in, uchar* out) const
{
    if (m_plan.layout.sixteen()) {
        expand16(m_plan, in, reinterpret_cast<quint16*>(out));
        return true;
    }
    if (m_plan.layout.colourType == palette)
        return expandPalette(m_plan, in, reinterpret_cast<quint32*>(out));
    expand8(m_plan, in, reinterpret_cast<quint32*>(out));
    return true;
}

}
