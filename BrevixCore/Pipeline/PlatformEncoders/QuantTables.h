#pragma once
// Base quantisation tables for the platform JPEG encoder, scaled by libjpeg's quality like its
// own tables. Besides the example tables of the JPEG standard, tables from the literature on
// perceptually tuned quantisation; the bench (bench/jpeg_size_bench) measures which of them gives
// the smallest file at equal SSIMULACRA2 on photographs.

#include <array>

namespace QuantTables {

enum class Set {
    annexK,          // the example tables of the JPEG standard (libjpeg's own)
    robidoux,        // N. Robidoux's table, one table for luma and chroma
    kleinSilverstein, // Klein, Silverstein and Carney (1992), "Relevance of human vision to JPEG-DCT compression"
    msSsim,          // a pair tuned for MS-SSIM
    psnrHvs,         // a pair tuned for PSNR-HVS-M
    petersonAhumada, // Peterson, Ahumada and Watson (1993), "An improved detection model for DCT coefficient quantization"
};

constexpr std::array<Set, 6> all { Set::annexK, Set::robidoux, Set::kleinSilverstein, Set::msSsim, Set::psnrHvs,
    Set::petersonAhumada };

// The pair the platform encoder writes with unless told otherwise: of those above, the one whose
// files are smallest at equal SSIMULACRA2 on photographs at most settings (7-12 % below the
// standard's at 0.5-0.75, 1-5 % at 0.8-0.9; 3 % above at 0.95, where jpegli's file is mostly kept).
constexpr Set standard = Set::kleinSilverstein;

struct Pair {
    const unsigned int* luma;   // 64 values in natural (row-major) order, at libjpeg quality 50
    const unsigned int* chroma;
};

Pair of(Set set);

// The pair the platform encoder writes a picture with: the standard pair, except that a greyscale
// picture from libjpeg quality 85 up takes the MS-SSIM pair's luma table. On greyscale photographs
// that table needs 3-7 % fewer bytes for the same SSIMULACRA2 at the qualities of settings 0.85
// and 0.9 (bench/jpeg_size_bench, BM_PlatformTables); at 80 and below the standard pair is as
// small or smaller. Colour pictures keep the standard pair: at these qualities jpegli's file is
// mostly the one kept for them.
Pair forPicture(bool greyscale, int libjpegQuality);
constexpr int kGreyFineTablesFrom = 85;
const char* name(Set set);

}
