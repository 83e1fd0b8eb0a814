#pragma once
// AVIF output: the encoding layer over libavif (0.11), and the blanking of an XMP packet that an
// encoding layer writes about itself. None of the source's EXIF or XMP travels into an AVIF; its
// colour profile does when the picture still carries one (the "keep original profile" choice), so
// the colours of a wide-gamut picture are not reinterpreted as sRGB. Stateless; any number of
// calls may run at once.

#include "BrevixCore/Pipeline/CodecError.h"
#include "BrevixCore/Settings/EncoderEffort.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>

#include <optional>
#include <utility>

struct AvifEncoding {
    // The name by which an XMP packet in an AVIF file is recognised as the encoder's own.
    static constexpr QLatin1StringView encoderName { "libavif" };

    // libavif's speed for an effort: fast 9, balanced 6, thorough 2.
    static int speed(EncoderEffort effort);
    // The AV1 quantizer (0 best ... 63 smallest) for a quality of 0...1, as newer libavif maps its
    // 0...100 quality: q = the setting × 100 with the fraction dropped, quantizer =
    // ((100 − q) × 63 + 50) / 100 in whole numbers.
    static int quantizer(double quality);

    // One still AVIF of the picture: 8-bit YUV 4:2:0 in limited range, the colour quantizer and the
    // alpha quantizer both pinned to quantizer(quality), the given speed (clamped to 0...10), the
    // AOM encoder when this libavif has it. Alpha travels only when some pixel is not opaque. A
    // picture whose profile is not sRGB carries it; otherwise the file is marked sRGB (BT.709
    // primaries, sRGB transfer). The bytes then go through blankEncoderXMP.
    // A libavif failure comes back as CodecError::encoderLibrary with libavif's own text; a null
    // picture as encodingFailed.
    static CodecOutcome<QByteArray> encodeAVIF(const Picture& picture, int speed, double quality);

    // The bytes with the encoder's own XMP packet overwritten in place by an empty packet padded with
    // spaces to the same length; unchanged when there is no complete packet, when it does not name
    // encoderName, or when it is shorter than 183 bytes. The length never changes.
    static QByteArray blankEncoderXMP(QByteArray bytes);

    // The first occurrence of needle in haystack at or after from: its start and its end (one past
    // the last byte), or none. An empty needle is never found; a start outside the haystack finds
    // nothing.
    static std::optional<std::pair<qsizetype, qsizetype>> firstRange(QByteArrayView needle, QByteArrayView haystack,
        qsizetype from);

    // The empty packet (164 bytes) and the closing instruction (19 bytes) written over the encoder's.
    static QByteArray emptyXMPPacket();
    static QByteArray xmpClosing();
};
