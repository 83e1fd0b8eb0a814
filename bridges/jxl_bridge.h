// Flat C bridge over libjxl: encodes 8-bit RGB or RGBA pixels, repacks JPEG files losslessly
// (keeping what is needed to rebuild them byte for byte) and reads the size and alpha of a
// JPEG XL header. All libjxl state is per call, so any number of threads may call at once.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Filled by the caller and only read by the bridge. Unlike the jpegli request, the pixel step
// comes before the row step.
typedef struct JxlEncodeRequest {
    const uint8_t* pixels;         // first byte of the first row; not null
    uint64_t width;                // pixels per row; not 0
    uint64_t height;               // rows; not 0
    uint64_t components;           // 3 (RGB) or 4 (RGBA), 8 bits each
    uint64_t sourceBytesPerPixel;  // pixel step; 0 = components
    uint64_t bytesPerRow;          // at least width × pixel step
    float distance;                // JPEG XL distance; 0 or less is lossless
    int32_t effort;                // below 1 keeps libjxl's default
    uint8_t alphaPremultiplied;    // boolean; only looked at with 4 components
    int32_t threads;               // 2 or more: a thread pool of that many; else none
    const uint8_t* exif;           // TIFF structure starting with its byte-order mark, or null
    uint64_t exifLength;           // 0 = none
    const uint8_t* icc;            // ICC profile, or null
    uint64_t iccLength;            // 0 = none, and the picture is declared sRGB
} JxlEncodeRequest;

// Encode and repack return 1 on success and 0 on failure. A null output place or length place
// returns 0 at once; otherwise both are cleared before any work. On failure the error text is
// copied into `error` (cut to error_size - 1 bytes and terminated) when `error` is not null and
// error_size is not 0. After a return of 1 the buffer belongs to the caller, who releases it
// with jxl_bridge_free.
int jxl_bridge_encode(const JxlEncodeRequest* request, uint8_t** output, uint64_t* output_length,
                      char* error, uint64_t error_size);

// Repacks a JPEG file into JPEG XL with its reconstruction data. effort below 1 keeps the
// default; threads 2 or more asks for a pool (the repack goes on without one if it fails).
int jxl_bridge_repack_jpeg(const uint8_t* jpeg, uint64_t jpeg_length, int32_t effort,
                           int32_t threads, uint8_t** output, uint64_t* output_length,
                           char* error, uint64_t error_size);

// Releases a buffer handed out by jxl_bridge_encode or jxl_bridge_repack_jpeg; null is ignored.
void jxl_bridge_free(uint8_t* buffer);

// libjxl's quality-to-distance mapping of an integer quality (0 to 100); 100 gives 0, lossless.
float jxl_bridge_distance_from_quality(int quality);

// Reads a JPEG XL header. Returns 1 and fills every place that is not null when the basic
// information could be read, else 0 and leaves the places alone.
int jxl_bridge_probe(const uint8_t* data, uint64_t length, uint64_t* width, uint64_t* height,
                     uint8_t* has_alpha);

#ifdef __cplusplus
}
#endif
