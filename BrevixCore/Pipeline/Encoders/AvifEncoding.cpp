/*
 * Encodes a picture as AVIF through libavif and blanks the XMP packet that carries the encoder's
 * name. The pixels go to 8-bit RGBA, then to limited-range 4:2:0 YUV, then through an encoder held
 * at one fixed quantizer. The finished bytes are patched in place, without changing their length.
 * libavif's own failures come back with its text, other failures as encodingFailed.
 */
#include "BrevixCore/Pipeline/Encoders/AvifEncoding.h"

#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/Process/FaultPoints.h"

#include "Platform/Libraries/CodecLibraries.h"

#include <avif/avif.h>

#include <algorithm>
#include <memory>

namespace {

struct AvifImageDeleter {
    void operator()(avifImage* image) const { avifImageDestroy(image); }
};
struct AvifEncoderDeleter {
    void operator()(avifEncoder* encoder) const { avifEncoderDestroy(encoder); }
};

// The encoder is null when the colour conversion failed, as none exists yet; otherwise its
// diagnostic adds detail to the general result text.
CodecError libraryError(avifResult result, const avifEncoder* encoder)
{
    QString text = QString::fromUtf8(avifResultToString(result));
    if (encoder && encoder->diag.error[0] != '\0')
        text += QStringLiteral(": ") + QString::fromUtf8(encoder->diag.error);
    return CodecError::encoderLibrary(text);
}

// Must run before avifImageRGBToYUV, which reads the range and matrix set here. With an embedded
// profile, primaries and transfer stay unspecified so that the profile alone describes the colour.
void describeColour(avifImage* image, const QByteArray& profile)
{
    image->yuvRange = AVIF_RANGE_LIMITED;
    image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    if (!profile.isEmpty()) {
        avifImageSetProfileICC(image, reinterpret_cast<const uint8_t*>(profile.constData()), size_t(profile.size()));
        image->colorPrimaries = AVIF_COLOR_PRIMARIES_UNSPECIFIED;
        image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_UNSPECIFIED;
    } else {
        image->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
        image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    }
}

}

int AvifEncoding::speed(EncoderEffort effort)
{
    // libavif speeds run from 0, the slowest, to 10, the fastest.
    switch (effort) {
    case EncoderEffort::fast: return 9;
    case EncoderEffort::balanced: return 6;
    case EncoderEffort::thorough: return 2;
    }
    return 6;
}

int AvifEncoding::quantizer(double quality)
{
    // Turns quality round into libavif's quantizer, where 0 is best and 63 worst; adding 50 rounds
    // to nearest. Quality 0.8 gives (20 × 63 + 50) / 100 = 13, quality 1 gives 0 and quality 0
    // gives 63.
    const int q = int(std::clamp(quality * 100.0, 0.0, 100.0));
    return ((100 - q) * 63 + 50) / 100;
}

CodecOutcome<QByteArray> AvifEncoding::encodeAVIF(const Picture& picture, int speed, double quality)
{
    // Asked before the first libavif call, since everything below depends on the library.
    if (const std::optional<QString> missing = AvifLibrary::missing())
        return CodecError::encoderLibrary(*missing);
    // rgb.pixels below only points into this picture, so it must live until the conversion is
    // done.
    const Picture rgba = picture.to8Bit();
    if (rgba.isNull())
        return CodecError::encodingFailed();
    const bool alpha = rgba.hasTransparency();

    std::unique_ptr<avifImage, AvifImageDeleter> image(
        avifImageCreate(uint32_t(rgba.width), uint32_t(rgba.height), 8, AVIF_PIXEL_FORMAT_YUV420));
    if (!image)
        return CodecError::encodingFailed();
    describeColour(image.get(), ColourProfiles::embeddable(rgba.iccProfile));

    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.depth = 8;
    // An opaque picture is converted without an alpha plane, so none is encoded.
    rgb.ignoreAlpha = alpha ? AVIF_FALSE : AVIF_TRUE;
    rgb.alphaPremultiplied = rgba.premultiplied ? AVIF_TRUE : AVIF_FALSE;
    rgb.pixels = const_cast<uint8_t*>(std::as_const(rgba).row(0)); // only read by the conversion
    rgb.rowBytes = uint32_t(rgba.bytesPerLine());
    avifResult result = avifImageRGBToYUV(image.get(), &rgb);
    if (result != AVIF_RESULT_OK)
        return libraryError(result, nullptr);

    std::unique_ptr<avifEncoder, AvifEncoderDeleter> encoder(avifEncoderCreate());
    if (!encoder)
        return CodecError::encodingFailed();
    // avifCodecName gives null when AOM cannot encode in this libavif; the choice is then left to
    // the library.
    if (avifCodecName(AVIF_CODEC_CHOICE_AOM, AVIF_CODEC_FLAG_CAN_ENCODE))
        encoder->codecChoice = AVIF_CODEC_CHOICE_AOM;
    encoder->speed = std::clamp(speed, 0, 10);
    const int q = quantizer(quality);
    // Equal minimum and maximum leave the encoder no room to vary the quantizer. Alpha gets the
    // same value as colour.
    encoder->minQuantizer = encoder->maxQuantizer = q;
    encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = q;

    avifRWData output = AVIF_DATA_EMPTY;
    result = avifEncoderWrite(encoder.get(), image.get(), &output);
    if (result != AVIF_RESULT_OK) {
        // The guard below does not exist yet on this path, so a partly written output is freed by
        // hand.
        avifRWDataFree(&output);
        return libraryError(result, encoder.get());
    }
    // Frees libavif's buffer on each later way out, including an exception from the copy into
    // bytes, which has to own its data.
    struct FreeOutput {
        avifRWData* data;
        ~FreeOutput() { avifRWDataFree(data); }
    } freeOutput { &output };
    FaultPoints::at("avif.write");
    QByteArray bytes(reinterpret_cast<const char*>(output.data), qsizetype(output.size));
    if (bytes.isEmpty())
        return CodecError::encodingFailed();
    return blankEncoderXMP(std::move(bytes));
}

QByteArray AvifEncoding::emptyXMPPacket()
{
    return QByteArrayLiteral("<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
                             "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>"
                             "</x:xmpmeta>");
}

// Kept apart from the opening so that padding can go between the two.
QByteArray AvifEncoding::xmpClosing()
{
    return QByteArrayLiteral("<?xpacket end=\"w\"?>");
}

std::optional<std::pair<qsizetype, qsizetype>> AvifEncoding::firstRange(QByteArrayView needle, QByteArrayView haystack,
    qsizetype from)
{
    if (needle.isEmpty() || from < 0 || from > haystack.size())
        return std::nullopt;
    const qsizetype at = haystack.indexOf(needle, from);
    if (at < 0)
        return std::nullopt;
    // The end is one past the last matching byte: "?>" in "ab?>" gives 2 and 4.
    return std::pair { at, at + needle.size() };
}

// The replacement has exactly the old packet's length, because an AVIF file locates its items by
// byte offsets and a shift would break those after it. When a marker is missing the bytes are
// returned unchanged.
QByteArray AvifEncoding::blankEncoderXMP(QByteArray bytes)
{
    const auto begin = firstRange("<?xpacket begin", bytes, 0);
    if (!begin)
        return bytes;
    const auto end = firstRange("<?xpacket end", bytes, begin->first);
    if (!end)
        return bytes;
    const auto close = firstRange("?>", bytes, end->first);
    if (!close)
        return bytes;
    const qsizetype start = begin->first;
    const qsizetype length = close->second - start;
    const QByteArrayView packet(bytes.constData() + start, length);
    // A packet that does not name the encoder is left alone.
    if (!packet.contains(QByteArrayView(encoderName.data(), encoderName.size())))
        return bytes;
    const QByteArray empty = emptyXMPPacket();
    const QByteArray closing = xmpClosing();
    // A packet too short for the empty one stays as it is, since growing it would move the bytes
    // behind it.
    if (length < empty.size() + closing.size())
        return bytes;
    // Spaces fill the difference; XMP allows such padding before the closing marker.
    const QByteArray replacement = empty + QByteArray(length - empty.size() - closing.size(), ' ') + closing;
    bytes.replace(start, length, replacement);
    return bytes;
}
