#pragma once

// The block rows of jpegli's coefficients under some pixel rows, kept as the file codes them and
// laid out as libjpeg's decoder keeps a file's arrays (JpegCoefficients): a decode of those rows
// of jpegli's file then reads them instead of the file's progressive scans.

struct JpegCoefficients;
struct JpegliCoefficients;
struct JpegliEncodeRequest;

namespace JpegliCoefficientRows {

// Has the bridge's encode keep into `into` the block rows under into->wanted (nothing when
// `into` is null or wants no rows). `into` is left without components when jpegli keeps no whole
// picture (a sequential file) or the rows cannot be had; the file is the same either way.
void askFor(JpegliEncodeRequest& request, JpegCoefficients* into);

// The copy itself: the wanted block rows of `made`, each block turned from the file's zig-zag
// order to the array order libjpeg's decoder keeps, its sides rounded up to whole sampling units
// (the blocks past the picture's, which no decode reads, zero). False, and no components, when
// they cannot be had.
bool keep(JpegCoefficients& into, const JpegliCoefficients& made);

}
