#pragma once
// The bytes of the scans writer: growing buffers left unwritten where they grow, the markers'
// bytes, the Huffman codes of a table, and the bit writer that turns codes into the file's bytes.

#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanTables.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ProgressiveScans {

// A growing buffer left unwritten where it grows: the scans' lists and bytes are written whole
// before they are read, so zeroing them first would only cost a pass over their memory.
template<typename T>
struct RawBuffer {
    std::unique_ptr<T[]> data;
    std::size_t capacity = 0;

    // Room for `more` past the first `used`, which are kept.
    T* room(std::size_t used, std::size_t more)
    {
        if (capacity - used < more) {
            const std::size_t want = std::max(capacity * 2, used + more);
            std::unique_ptr<T[]> bigger(new T[want]);
            if (used > 0)
                std::memcpy(bigger.get(), data.get(), used * sizeof(T));
            data = std::move(bigger);
            capacity = want;
        }
        return data.get() + used;
    }
};

struct Bytes {
    RawBuffer<std::uint8_t> buffer;
    std::size_t size = 0;

    void push_back(std::uint8_t b)
    {
        *buffer.room(size, 1) = b;
        ++size;
    }
    void append(const std::uint8_t* bytes, std::size_t length)
    {
        if (length > 0)
            std::memcpy(buffer.room(size, length), bytes, length);
        size += length;
    }
    const std::uint8_t* data() const { return buffer.data.get(); }
    void clear() { size = 0; }
};

inline void bytes2(Bytes& out, int value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

inline void marker(Bytes& out, int code, int length)
{
    out.push_back(0xFF);
    out.push_back(std::uint8_t(code));
    bytes2(out, length);
}

// Bits to bytes, 0xFF followed by a stuffed zero, the last byte padded with ones.
struct BitWriter {
    Bytes& out;
    std::uint64_t acc = 0;
    int count = 0;
    std::uint8_t* at = nullptr;
    std::uint8_t* end = nullptr;

    explicit BitWriter(Bytes& bytes) : out(bytes)
    {
        at = out.buffer.room(out.size, 64);
        end = out.buffer.data.get() + out.buffer.capacity;
    }
    // Bits gather until 32 are waiting, then go out four bytes at a time, at once when none of
    // them is 0xFF (each such byte is followed by a stuffed zero).
    void put(std::uint32_t value, int bits)
    {
        acc = acc << bits | value;
        count += bits;
        if (count < 32)
            return;
        count -= 32;
        const auto word = std::uint32_t(acc >> count);
        if (((word & 0x80808080u) & ((word & 0x7F7F7F7Fu) + 0x01010101u)) == 0) {
            const std::uint32_t bigEndian = __builtin_bswap32(word);
            std::memcpy(at, &bigEndian, 4);
            at += 4;
            return;
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            byte(std::uint8_t(word >> shift));
    }
    void byte(std::uint8_t b)
    {
        *at++ = b;
        if (b == 0xFF)
            *at++ = 0;
    }
    // What is written so far handed to `sink` once it is large, so that a scan's bytes never
    // wait whole; false when the sink said to stop.
    bool handedOnIfLarge(const ProgressiveScans::Sink& sink)
    {
        std::uint8_t* const start = out.buffer.data.get();
        if (std::size_t(at - start) < kBytesHandedOn)
            return true;
        if (!sink(start, std::size_t(at - start)))
            return false;
        at = start;
        out.size = 0;
        return true;
    }
    // Room for one put (four bytes, each perhaps stuffed).
    void room()
    {
        if (end - at < 16) {
            const std::size_t written = std::size_t(at - out.buffer.data.get());
            at = out.buffer.room(written, std::max<std::size_t>(out.buffer.capacity, 64));
            end = out.buffer.data.get() + out.buffer.capacity;
        }
    }
    // The bits still waiting, the last byte padded with ones.
    void finish()
    {
        room();
        while (count >= 8) {
            count -= 8;
            byte(std::uint8_t(acc >> count));
        }
        if (count > 0)
            byte(std::uint8_t(acc << (8 - count) | ((1u << (8 - count)) - 1)));
        count = 0;
        out.size = std::size_t(at - out.buffer.data.get());
    }
};

struct Codes {
    std::array<std::uint16_t, 256> code {};
    std::array<std::uint8_t, 256> size {};

    explicit Codes(const ProgressiveScans::HuffmanTable& table)
    {
        int p = 0;
        unsigned next = 0;
        for (int length = 1; length <= 16; ++length) {
            for (int i = 0; i < table.bits[size_t(length)]; ++i, ++p) {
                code[table.values[size_t(p)]] = std::uint16_t(next++);
                size[table.values[size_t(p)]] = std::uint8_t(length);
            }
            next <<= 1;
        }
    }
};

}
