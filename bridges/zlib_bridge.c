/*
 * Checks each call's pointers and lengths, hands the work to zlib's one-shot functions and turns
 * their status codes into 1 or 0.
 */
#include "bridges/zlib_bridge.h"

#include <zlib.h>

// zlib counts in uLong; a length it cannot represent is refused rather than truncated.
static int fits_ulong(uint64_t value)
{
    // With a 32-bit uLong the largest value is 4294967295, so 4294967296 is refused here instead
    // of being cast to 0.
    return value <= (uint64_t)(uLong)-1;
}

uint64_t zlib_bridge_compress_bound(uint64_t source_length)
{
    if (!fits_ulong(source_length))
        return 0;
    return compressBound((uLong)source_length);
}

int zlib_bridge_compress(uint8_t* destination, uint64_t* destination_length,
                         const uint8_t* source, uint64_t source_length, uint32_t level)
{
    if (!destination || !destination_length || !source)
        return 0;
    if (!fits_ulong(*destination_length) || !fits_ulong(source_length))
        return 0;
    uLongf written = (uLongf)*destination_length;
    // Capping comes before the cast: 4294967295 would otherwise typically become -1, which zlib
    // reads as its default level.
    int capped = level > 9 ? 9 : (int)level;
    if (compress2(destination, &written, source, (uLong)source_length, capped) != Z_OK)
        return 0;
    *destination_length = written;
    return 1;
}

int zlib_bridge_uncompress(uint8_t* destination, uint64_t* destination_length,
                           const uint8_t* source, uint64_t source_length)
{
    if (!destination || !destination_length || !source)
        return 0;
    if (!fits_ulong(*destination_length) || !fits_ulong(source_length))
        return 0;
    uLongf written = (uLongf)*destination_length;
    // A destination too small for the whole result fails too, so the caller must know the
    // uncompressed size beforehand.
    if (uncompress(destination, &written, source, (uLong)source_length) != Z_OK)
        return 0;
    *destination_length = written;
    return 1;
}
