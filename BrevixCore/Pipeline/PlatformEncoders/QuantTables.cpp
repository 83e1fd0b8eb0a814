/*
 * Holds the base quantisation tables as constants and picks among them. of() maps a set to a luma
 * and chroma pointer pair, and forPicture() builds on it, swapping the luma half for some
 * greyscale pictures. The pointers lead into these constants, which live as long as the program,
 * so a pair can be copied freely and nothing has to be freed. name() gives each set a fixed text
 * label.
 */
#include "BrevixCore/Pipeline/PlatformEncoders/QuantTables.h"

namespace {

using Table = unsigned int[64];

constexpr Table annexKLuma {
    16, 11, 10, 16, 24, 40, 51, 61,
    12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,
    24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99 };

constexpr Table annexKChroma {
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99 };

// Equal to its own transpose, so horizontal and vertical detail are quantised alike. The entries
// reach 418, more than the 255 an 8-bit JPEG table can hold, so whoever scales them has to clamp
// them or write 16-bit tables.
constexpr Table robidoux {
    16, 16, 16, 18, 25, 37, 56, 85,
    16, 17, 20, 27, 34, 40, 53, 75,
    16, 20, 24, 31, 43, 62, 91, 135,
    18, 27, 31, 40, 53, 74, 106, 156,
    25, 34, 43, 53, 69, 94, 131, 189,
    37, 40, 62, 74, 94, 124, 169, 238,
    56, 53, 91, 106, 131, 169, 226, 311,
    85, 75, 135, 156, 189, 238, 311, 418 };

// Through `standard` this is the table forPicture() starts from, for luma and chroma alike.
constexpr Table kleinSilverstein {
    10, 12, 14, 19, 26, 38, 57, 86,
    12, 18, 21, 28, 35, 41, 54, 76,
    14, 21, 25, 32, 44, 63, 92, 136,
    19, 28, 32, 41, 54, 75, 107, 157,
    26, 35, 44, 54, 70, 95, 132, 190,
    38, 41, 63, 75, 95, 125, 170, 239,
    57, 54, 92, 107, 132, 170, 227, 312,
    86, 76, 136, 157, 190, 239, 312, 419 };

constexpr Table msSsimLuma {
    12, 17, 20, 21, 30, 34, 56, 63,
    18, 20, 20, 26, 28, 51, 61, 55,
    19, 20, 21, 26, 33, 58, 69, 55,
    26, 26, 26, 30, 46, 87, 86, 66,
    31, 33, 36, 40, 46, 96, 100, 73,
    40, 35, 46, 62, 81, 100, 111, 91,
    46, 66, 76, 86, 102, 121, 120, 101,
    68, 90, 90, 96, 113, 102, 105, 103 };

constexpr Table msSsimChroma {
    8, 12, 15, 15, 86, 96, 96, 98,
    13, 13, 15, 26, 90, 96, 99, 98,
    12, 15, 18, 96, 99, 99, 99, 99,
    17, 16, 90, 96, 99, 99, 99, 99,
    96, 96, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99 };

constexpr Table psnrHvsLuma {
    9, 10, 12, 14, 27, 32, 51, 62,
    11, 12, 14, 19, 27, 44, 59, 73,
    12, 14, 18, 25, 42, 59, 79, 78,
    17, 18, 25, 42, 61, 92, 87, 92,
    23, 28, 42, 75, 79, 112, 112, 99,
    40, 42, 59, 84, 88, 124, 132, 111,
    42, 64, 78, 95, 105, 126, 125, 99,
    70, 75, 100, 102, 116, 100, 107, 98 };

constexpr Table psnrHvsChroma {
    9, 10, 17, 19, 62, 89, 91, 97,
    12, 13, 18, 29, 84, 91, 88, 98,
    14, 19, 29, 93, 95, 95, 98, 97,
    20, 26, 84, 88, 95, 95, 98, 94,
    26, 86, 91, 93, 97, 99, 98, 99,
    99, 100, 98, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    97, 97, 99, 99, 99, 99, 97, 99 };

constexpr Table petersonAhumada {
    14, 10, 11, 14, 19, 25, 34, 45,
    10, 11, 11, 12, 15, 20, 26, 33,
    11, 11, 15, 18, 21, 25, 31, 38,
    14, 12, 18, 24, 28, 33, 39, 47,
    19, 15, 21, 28, 36, 43, 51, 59,
    25, 20, 25, 33, 43, 54, 64, 74,
    34, 26, 31, 39, 51, 64, 77, 91,
    45, 33, 38, 47, 59, 74, 91, 108 };

}

QuantTables::Pair QuantTables::of(Set set)
{
    switch (set) {
    case Set::annexK: return { annexKLuma, annexKChroma };
    case Set::robidoux: return { robidoux, robidoux };
    case Set::kleinSilverstein: return { kleinSilverstein, kleinSilverstein };
    case Set::msSsim: return { msSsimLuma, msSsimChroma };
    case Set::psnrHvs: return { psnrHvsLuma, psnrHvsChroma };
    case Set::petersonAhumada: return { petersonAhumada, petersonAhumada };
    }
    // Each enumerator returns inside the switch, so only a value cast from outside the enum gets
    // here. Leaving out a default case lets the compiler warn when a new set has no table.
    return { annexKLuma, annexKChroma };
}

QuantTables::Pair QuantTables::forPicture(bool greyscale, int libjpegQuality)
{
    const Pair pair = of(standard);
    // Only luma changes, and chroma keeps the standard pointer so that neither half is null. A
    // grey picture at 85 gets msSsimLuma, whose last entry is 103 where the standard table has
    // 419, so fine detail is quantised far less coarsely; at 84 it gets the standard pair.
    if (greyscale && libjpegQuality >= kGreyFineTablesFrom)
        return { of(Set::msSsim).luma, pair.chroma };
    return pair;
}

const char* QuantTables::name(Set set)
{
    switch (set) {
    case Set::annexK: return "annex-k";
    case Set::robidoux: return "robidoux";
    case Set::kleinSilverstein: return "klein-silverstein";
    case Set::msSsim: return "ms-ssim";
    case Set::psnrHvs: return "psnr-hvs";
    case Set::petersonAhumada: return "peterson-ahumada";
    }
    // As in of(), only a value outside the enum gets here; the caller still receives a valid
    // string, not null.
    return "";
}
