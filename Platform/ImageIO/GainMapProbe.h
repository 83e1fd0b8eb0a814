#pragma once
// Whether a picture file carries an HDR gain map beside its primary picture, read from the bytes
// without decoding anything:
// - JPEG: a second JPEG follows the primary (the multi-picture layout), and the primary's or the
//   second picture's header declares a gain map: the XMP "hdrgm" namespace, the HDRGainMap XMP of
//   phone cameras, or the ISO 21496-1 gain-map URN.
// - HEIF/HEIC/AVIF: the primary image has an auxiliary image of the HDR gain-map type.
// Anything else, and anything malformed, answers false. Never reads outside the bytes.

#include <QByteArrayView>

namespace GainMapProbe {

bool hasGainMap(QByteArrayView file);

// The JPEG header (from the start up to the first start of scan, or the whole bytes when there is
// none) holds one of the gain-map declarations above.
bool jpegHeaderDeclaresGainMap(QByteArrayView jpeg);

}
