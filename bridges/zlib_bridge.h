// Flat C bridge over zlib for the PNG recompressor. Every buffer belongs to the caller; each
// call returns 1 on success and 0 on failure. There is no error text and nothing to free.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// zlib's compressBound of a source length.
uint64_t zlib_bridge_compress_bound(uint64_t source_length);

// compress2 into `destination`. `destination_length` is the buffer's capacity on entry and the
// bytes written on success (left untouched on failure). Levels above 9 are taken as 9.
int zlib_bridge_compress(uint8_t* destination, uint64_t* destination_length,
                         const uint8_t* source, uint64_t source_length, uint32_t level);

// uncompress into `destination`, with the same length rule as zlib_bridge_compress.
int zlib_bridge_uncompress(uint8_t* destination, uint64_t* destination_length,
                           const uint8_t* source, uint64_t source_length);

#ifdef __cplusplus
}
#endif
