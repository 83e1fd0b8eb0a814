#include "Platform/ImageIO/Decoders/PngDirect/PngInflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace PngDirect {

namespace {

// No deflate stream expands more than 1032 times (258 bytes from a 2-bit code).
constexpr qint64 kMostInflation = 1032;

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
using Buffer = std::unique_ptr<uchar[], FreeDeleter>;

Buffer allocateBuffer(size_t bytes)
{
    return Buffer(static_cast<uchar*>(std::malloc(qMax<size_t>(bytes, 1))));
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
};

}

bool mayInflate(const Plan& plan)
{
    const Layout& layout = plan.layout;
    if (plan.dataBytes < 2 || qint64(layout.rawBytes / kMostInflation) > qint64(plan.dataBytes) + 64)
        return false;
    const auto first = std::find_if(plan.data.begin(), plan.data.end(), [](QByteArrayView chunk) { return !chunk.isEmpty(); });
    // zlib inflates with the window its header declares and refuses a distance beyond it; libdeflate
    // knows no window. They agree when the window is the largest or holds the whole output.
    const int windowBits = (uchar(first->front()) >> 4) + 8;
    return windowBits == 15 || (windowBits < 15 && layout.rawBytes <= (size_t(1) << windowBits));
}

bool inflateRows(const Plan& plan, uchar* rows, uchar* gatherInto)
{
    Buffer gathered;
    const uchar* stream = reinterpret_cast<const uchar*>(plan.data.front().data());
    if (plan.data.size() > 1) {
        if (!gatherInto) {
            gathered = allocateBuffer(plan.dataBytes);
            gatherInto = gathered.get();
        }
        if (!gatherInto)
            return false;
        size_t at = 0;
        for (const QByteArrayView chunk : plan.data) {
            std::memcpy(gatherInto + at, chunk.data(), size_t(chunk.size()));
            at += size_t(chunk.size());
        }
        stream = gatherInto;
    }
    Decompressor decompressor;
    if (!decompressor.d)
        return false;
    size_t read = 0, written = 0;
    const libdeflate_result result = libdeflate_zlib_decompress_ex(decompressor.d, stream, plan.dataBytes, rows,
        plan.layout.rawBytes, &read, &written);
    return result == LIBDEFLATE_SUCCESS && read == plan.dataBytes && written == plan.layout.rawBytes;
}

}
