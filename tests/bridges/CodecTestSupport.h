// Pictures and independent decoders for the codec bridge tests: JPEG through the system's
// libjpeg-turbo, JPEG XL through libjxl's decoder, so a bridge is never checked by itself.
#pragma once

#include <jxl/codestream_header.h>
#include <jxl/color_encoding.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Smooth ramps with a little texture, `channels` interleaved 8-bit samples per pixel; a fourth
// channel is an alpha ramp that never reaches 0.
std::vector<uint8_t> makeTestPicture(int width, int height, int channels);

struct DecodedJpeg {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<uint8_t> pixels;  // packed rows
};
std::optional<DecodedJpeg> decodeJpeg(const std::vector<uint8_t>& jpeg);

// Every component's quantised coefficients as libjpeg reads them from the file, block by block
// in row order (each block in libjpeg's natural order); none for a file it cannot read.
std::optional<std::vector<std::vector<int16_t>>> jpegCoefficients(const std::vector<uint8_t>& jpeg);

// An RGB JPEG from libjpeg-turbo, optionally arithmetic-coded, with an optional APP1 segment.
std::vector<uint8_t> encodeJpegWithLibjpeg(const std::vector<uint8_t>& rgb, int width, int height,
                                           bool arithmetic, const std::vector<uint8_t>& app1 = {});

// Horizontal × vertical sampling factors of the first component, read from the frame header.
std::optional<std::pair<int, int>> jpegSamplingOfFirstComponent(const std::vector<uint8_t>& jpeg);

// The marker byte of the frame header (C0 baseline, C1 extended, C2 progressive), or 0.
int jpegFrameMarker(const std::vector<uint8_t>& jpeg);

struct DecodedJxl {
    JxlBasicInfo info {};
    std::vector<uint8_t> pixels;              // 8-bit, colour channels plus alpha when present
    std::optional<JxlColorEncoding> colour;   // the file's declared encoding, when it is one
    std::vector<uint8_t> jpeg;                // the rebuilt JPEG, when asked for and stored
};
std::optional<DecodedJxl> decodeJxl(const std::vector<uint8_t>& bytes, bool rebuildJpeg = false);

// Top-level ISO BMFF boxes of a JPEG XL container as (type, contents); empty for a bare
// codestream.
std::vector<std::pair<std::string, std::vector<uint8_t>>> jxlContainerBoxes(const std::vector<uint8_t>& bytes);

// Largest absolute difference between two equally long sample buffers.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// Mean absolute difference between two equally long sample buffers.
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// Copies packed 8-bit pixels into a buffer with the given pixel and row steps, filling the gaps
// with 0xEE; with `wide` each sample becomes a native-endian 16-bit value (v × 257).
std::vector<uint8_t> layOutPixels(const std::vector<uint8_t>& packed, int width, int height,
                                  int components, size_t pixelStep, size_t rowStep, bool wide = false);
