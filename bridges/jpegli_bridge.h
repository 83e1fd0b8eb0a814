// Flat C bridge over jpegli's libjpeg-style compressor: one request in, one complete JPEG file
// out. Everything the bridge needs lives on the call's own stack, so any number of encodes may
// run at once on different threads. jpegli's own jpeglib.h stays behind this header, so callers
// keep the system's libjpeg-turbo headers.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The quantised DCT coefficients jpegli made of the whole picture, exactly as its file codes them,
// handed to JpegliEncodeRequest::coefficientsMade. Valid only during that call.
typedef struct JpegliCoefficients {
    int32_t components;
    int32_t maxVerticalSampling;   // of all components
    uint32_t iMCURows;             // the file's rows of MCUs
    struct {
        uint32_t blocksPerRow;     // the component's width in blocks (not rounded to its sampling)
        uint32_t rows;             // its height in blocks (likewise)
        int32_t horizontalSampling;
        int32_t verticalSampling;
        uint16_t quantisation[64]; // the component's table, as the file's DQT segment holds it
    } component[4];
    const void* session;           // the bridge's own
} JpegliCoefficients;

// One block row of a component: blocksPerRow blocks of 64 coefficients, each block in zig-zag
// order; null for a component or row out of range.
const int16_t* jpegli_bridge_coefficient_row(const JpegliCoefficients* coefficients, int32_t component,
                                             uint32_t row);

// Filled by the caller and only read by the bridge.
typedef struct JpegliEncodeRequest {
    const uint8_t* pixels;         // first byte of the first row; not null
    uint64_t width;                // pixels per row; not 0
    uint64_t height;               // rows; not 0
    uint64_t components;           // 1 (greyscale) or 3 (RGB)
    uint64_t bytesPerRow;          // at least width × pixel step
    uint64_t sourceBytesPerPixel;  // pixel step; 0 = one packed pixel; bytes past the samples are skipped
    float distance;                // Butteraugli distance, smaller is better
    int32_t progressiveLevel;      // 0 sequential, 2 progressive
    int32_t chromaSubsampling;     // 1 gives 2×1, 2 gives 2×2, anything else 1×1 (RGB only)
    uint8_t adaptiveQuantization;  // boolean
    uint64_t bitsPerSample;        // 8 or 16 (0 counts as 8); 16-bit samples in native byte order
    // Asked before each row is read, with the number of rows needed so far (the row's index plus
    // one): rows still being made are waited for there, and 0 ends the encode as failed. Null:
    // every row is there from the start.
    int (*waitForRows)(void* context, uint64_t rows);
    void* waitContext;
    // Asked before each row and each time another piece of the file is written (every 16 KB,
    // also while jpegli writes out what it gathered of the whole picture): an answer other than 0
    // ends the encode as failed with "the encode was stopped", everything it held freed. Null:
    // never asked.
    int (*stopAsked)(void* context);
    void* stopContext;
    // Called once, after the last row and before any scan is written, with every coefficient the
    // file will hold: only when jpegli keeps the whole picture's (a progressive file's; a
    // sequential file is coded as its rows come and gives no call). Must not fail. Null: none.
    void (*coefficientsMade)(void* context, const JpegliCoefficients* coefficients);
    void* coefficientsContext;
} JpegliEncodeRequest;

// Encodes the request into a new JPEG file. Returns 1 on success and 0 on failure. A null
// `output` or `output_length` returns 0 at once without touching anything; otherwise both are
// cleared first. On failure the error text is copied into `error` (cut to error_size - 1 bytes
// and terminated) when `error` is not null and error_size is not 0. After a return of 1 the
// buffer belongs to the caller, who releases it with jpegli_bridge_free.
int jpegli_bridge_encode(const JpegliEncodeRequest* request, uint8_t** output,
                         uint64_t* output_length, char* error, uint64_t error_size);

// Releases a buffer handed out by jpegli_bridge_encode; null is ignored.
void jpegli_bridge_free(uint8_t* buffer);

// jpegli's own quality-to-distance mapping of an integer quality (0 to 100).
float jpegli_bridge_quality_to_distance(int quality);

// The bridge's replacement for jpegli's error-exit routine: formats jpegli's message and jumps
// back into the encode that owns `info`. Only ever installed by jpegli_bridge_encode itself;
// calling it on anything else is undefined.
struct jpeg_common_struct;
void jpegli_bridge_error_exit(struct jpeg_common_struct* info);

#ifdef __cplusplus
}
#endif
