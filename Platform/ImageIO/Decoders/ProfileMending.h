#pragma once
// Colour profiles that a library refuses over a header field that does not change what they mean.
// A press profile may hold its rendering intent byte-swapped (0x01000000): libpng then drops the
// whole profile, reading and writing, and the picture's tones go with it. The decoders hand every
// profile through mended() before any library sees it, and read a PNG's iCCP chunk themselves
// when libpng has refused it.

#include <QByteArray>
#include <QByteArrayView>

namespace ProfileMending {

// The profile with its header's rendering intent made one of the four the ICC defines: a
// byte-swapped one read the right way round, any other unknown one perceptual (the intent in the
// header is only a default for a caller that names none; the transforms it holds stay as they
// are). Anything that is no profile header, or needs no mending, comes back as it is.
QByteArray mended(const QByteArray& icc);

// The profile of a PNG's iCCP chunk (before its image data), inflated, exactly as the file holds
// it; empty when there is none, or it is not a zlib stream of at most 16 MiB.
QByteArray pngChunkProfile(QByteArrayView png);

}
