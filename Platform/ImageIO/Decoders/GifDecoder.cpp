// GIF through giflib. Frames are counted by walking the block structure (no decoding), and only the
// first frame is decoded, placed on the logical screen with transparency around it. A colour
// profile comes in an application extension named "ICCRGBG1" "012", its data sub-blocks the
// profile's bytes.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/Libraries/CodecLibraries.h"

#include <gif_lib.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

// What one pass over the blocks learns without decompressing pixels. probeGif turns it into a
// SourceInfo, and gifCutShort reads only cutShort.
struct Walk {
    int screenWidth = 0;
    int screenHeight = 0;
    int frames = 0;
    bool firstFrameTransparent = false;
    bool firstFrameCoversScreen = true;
    bool cutShort = false; // the bytes end inside a block, before the trailer
    QByteArray iccProfile; // of the first ICC extension
};

// Skips a run of data sub-blocks; returns the position after the terminator, or -1. With
// `joined`, the sub-blocks' data is appended to it.
qsizetype skipSubBlocks(const uchar* data, qsizetype size, qsizetype at, QByteArray* joined = nullptr)
{
    // Each sub-block is a length byte and that many data bytes, and a zero length ends the run.
    // With 02 AA BB 00 at position 10, the result is 14.
    while (at < size) {
        const int length = data[at];
        ++at;
        if (length == 0)
            return at;
        // The last sub-block may claim more bytes than are left, so only those present are copied.
        // The step below then passes the end and the result is -1.
        if (joined)
            joined->append(reinterpret_cast<const char*>(data + at), qMin<qsizetype>(length, size - at));
        at += length;
    }
    return -1;
}

// An application extension at `at` (0x21 0xFF) whose 11-byte identifier names an ICC profile.
bool isIccExtension(const uchar* data, qsizetype size, qsizetype at)
{
    // The 14 bytes are the two introducer bytes, the length byte and the 11 identifier bytes. The
    // size test has to come first, because the others read as far as at + 13.
    return at + 14 <= size && data[at + 2] == 11 && std::memcmp(data + at + 3, "ICCRGBG1012", 11) == 0;
}

std::optional<Walk> walk(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    // The six signature bytes and the seven-byte screen descriptor must be there, as the fixed
    // offsets up to data[10] are read without further tests.
    if (size < 13)
        return std::nullopt;
    Walk result;
    result.screenWidth = data[6] | (data[7] << 8);
    result.screenHeight = data[8] | (data[9] << 8);
    qsizetype at = 13;
    // The top bit announces a global colour table, and the low three bits n give 2^(n+1) entries
    // of three bytes. With n = 7 that is 256 entries, or 768 bytes to skip.
    if (data[10] & 0x80)
        at += 3 * (qsizetype(1) << ((data[10] & 7) + 1));
    bool pendingTransparency = false;
    // If the colour table runs past the end, the loop below does not run at all, so this case is
    // recorded here.
    result.cutShort = at > size;
    while (at < size && result.frames < ImageLimits::kMaxFrameCount) {
        const uchar kind = data[at];
        if (kind == 0x3B)
            break;
        if (kind == 0x21) {
            if (at + 2 > size) {
                result.cutShort = true;
                break;
            }
            const uchar label = data[at + 1];
            // The transparency flag of a graphic control extension belongs to the next image, so
            // it is held until an image descriptor uses it up.
            if (label == 0xF9 && at + 4 < size && data[at + 2] >= 4)
                pendingTransparency = data[at + 3] & 1;
            if (label == 0xFF && result.iccProfile.isEmpty() && isIccExtension(data, size, at)) {
                at = skipSubBlocks(data, size, at + 14, &result.iccProfile);
                // A profile whose sub-blocks break off is dropped, so no partial one is passed on.
                if (at < 0)
                    result.iccProfile.clear();
            } else {
                at = skipSubBlocks(data, size, at + 2);
            }
            if (at < 0) {
                result.cutShort = true;
                break;
            }
            continue;
        }
        // An unknown block type ends the walk but keeps the frames found so far, and does not
        // count as cut short.
        if (kind != 0x2C)
            break;
        // An image descriptor is ten bytes: the separator, four 16-bit numbers stored low byte
        // first, and the flags.
        if (at + 10 > size) {
            result.cutShort = true;
            break;
        }
        const int left = data[at + 1] | (data[at + 2] << 8);
        const int top = data[at + 3] | (data[at + 4] << 8);
        const int width = data[at + 5] | (data[at + 6] << 8);
        const int height = data[at + 7] | (data[at + 8] << 8);
        const uchar flags = data[at + 9];
        // Only the first frame is decoded, so it alone decides whether the picture needs alpha:
        // through a transparent index, or by leaving part of the screen uncovered.
        if (result.frames == 0) {
            result.firstFrameTransparent = pendingTransparency;
            result.firstFrameCoversScreen = left == 0 && top == 0 && width >= result.screenWidth && height >= result.screenHeight;
        }
        // Counted before its data is skipped, so a frame whose data breaks off is still in the
        // count.
        ++result.frames;
        pendingTransparency = false;
        at += 10;
        if (flags & 0x80)
            at += 3 * (qsizetype(1) << ((flags & 7) + 1));
        at = skipSubBlocks(data, size, at + 1); // after the LZW code size
        if (at < 0) {
            result.cutShort = true;
            break;
        }
    }
    return result;
}

// The read position in bytes it does not own. giflib holds a pointer to it, so it must outlive the
// GifFile; decodeGif declares it first for that reason.
struct Reader {
    const uchar* data;
    qsizetype size;
    qsizetype at;
};

int readBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto* reader = static_cast<Reader*>(gif->UserData);
    // Near the end this gives fewer bytes than asked for, or none, which giflib takes as a failed
    // read.
    const int n = int(qMin<qsizetype>(count, reader->size - reader->at));
    if (n > 0) {
        std::memcpy(out, reader->data + reader->at, size_t(n));
        reader->at += n;
    }
    return qMax(n, 0);
}

// Closes the giflib handle on every way out of decodeGif, including the throws.
struct GifFile {
    GifFileType* gif = nullptr;
    ~GifFile()
    {
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

// Reads records up to the first image and paints it on the canvas, which must already be zeroed.
// Reaching the trailer before an image, or an error from giflib, gives false.
bool readFirstFrame(GifFileType* gif, Picture& canvas)
{
    // Pixel indexes are unsigned, so -1 matches none of them and means no transparent colour.
    int transparent = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            return false;
        if (record == TERMINATE_RECORD_TYPE)
            return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif, &code, &extension) != GIF_OK)
                return false;
            // Byte 0 is the block's length, byte 1 holds the flags and byte 4 the transparent
            // index. A later control extension without the flag resets an earlier index.
            if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4)
                transparent = (extension[1] & 1) ? extension[4] : -1;
            // giflib sets the pointer to null at the terminator. The whole extension must be read
            // before the next record can be asked for.
            while (extension) {
                if (DGifGetExtensionNext(gif, &extension) != GIF_OK)
                    return false;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK)
            return false;
        const GifImageDesc& desc = gif->Image;
        // A frame's own colour table takes precedence over the global one; with neither, the
        // indexes have no colours and the frame is refused.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || desc.Width < 1 || desc.Height < 1)
            return false;
        std::vector<GifPixelType> line(size_t(desc.Width));
        std::vector<int> rows;
        // Interlaced lines are stored in four passes, so rows lists where each line read belongs.
        // For a height of 10 the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        if (desc.Interlace) {
            static const int start[] = { 0, 4, 2, 1 }, step[] = { 8, 8, 4, 2 };
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < desc.Height; y += step[pass])
                    rows.push_back(y);
        } else {
            for (int y = 0; y < desc.Height; ++y)
                rows.push_back(y);
        }
        for (int y : rows) {
            if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK)
                return false; // a frame cut short is no picture: its missing rows would be blank
            // The line is read even if it falls outside the screen, because the lines are one
            // compressed stream and can only be taken in order.
            const int cy = desc.Top + y;
            if (cy < 0 || cy >= canvas.height)
                continue;
            uchar* out = canvas.row(cy);
            for (int x = 0; x < desc.Width; ++x) {
                const int cx = desc.Left + x;
                const int index = line[size_t(x)];
                // A skipped pixel keeps the canvas's zeros and so stays transparent. The index is
                // checked against the table's size because the data may name a colour the table
                // lacks.
                if (cx >= canvas.width || index == transparent || index >= map->ColorCount)
                    continue;
                const GifColorType& c = map->Colors[index];
                uchar* p = out + 4 * cx;
                p[0] = c.Red;
                p[1] = c.Green;
                p[2] = c.Blue;
                p[3] = 255;
            }
        }
        return true;
    }
}

}

std::optional<SourceInfo> Decoders::probeGif(QByteArrayView bytes)
{
    const auto structure = walk(bytes);
    if (!structure || structure->frames < 1)
        return std::nullopt;
    SourceInfo info;
    info.width = structure->screenWidth;
    info.height = structure->screenHeight;
    info.frameCount = structure->frames;
    info.bitDepth = 8;
    info.hasAlpha = structure->firstFrameTransparent || !structure->firstFrameCoversScreen;
    info.iccProfile = structure->iccProfile;
    info.metadataFromFile = false; // GIF carries no EXIF; XMP in GIF is rare and left alone
    return info;
}

std::optional<Picture> Decoders::decodeGif(QByteArrayView bytes, const SourceInfo& info, int)
{
    // Without giflib the file reads as one that does not decode.
    if (!ImageLimits::fits(info.width, info.height) || GifLibrary::missing())
        return std::nullopt;
    Reader reader { reinterpret_cast<const uchar*>(bytes.data()), bytes.size(), 0 };
    GifFile file;
    int error = 0;
    file.gif = DGifOpen(&reader, readBytes, &error);
    // Running out of memory is thrown, so that it is not mistaken for a file that does not decode.
    if (!file.gif && error == D_GIF_ERR_NOT_ENOUGH_MEM)
        throw std::bad_alloc();
    if (!file.gif)
        return std::nullopt;
    auto canvas = Picture::allocate(info.width, info.height, Picture::Depth::eight);
    if (!canvas)
        return std::nullopt;
    // Zero is transparent black, which readFirstFrame relies on for the pixels it does not paint.
    canvas->pixels.fill(0);
    if (!readFirstFrame(file.gif, *canvas)) {
        if (file.gif->Error == D_GIF_ERR_NOT_ENOUGH_MEM)
            throw std::bad_alloc();
        return std::nullopt;
    }
    canvas->iccProfile = keptProfile(info.iccProfile, info.colorModel);
    return canvas;
}

bool Decoders::gifCutShort(QByteArrayView bytes)
{
    const auto structure = walk(bytes);
    // Fewer than 13 bytes give no structure and so do not count as cut short.
    return structure && structure->cutShort;
}
