/*
 * Puts the leading APP segments of one JPEG in front of everything that follows those of another,
 * so the metadata of the first travels with the picture data of the second.
 */
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"

std::optional<qsizetype> JpegliCodec::headerLength(const QByteArray& jpeg)
{
    const auto byte = [&jpeg](qsizetype at) { return quint8(jpeg.at(at)); };
    if (jpeg.size() <= 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    qsizetype position = 2;
    while (true) {
        // Also catches a segment length that led past the end, so a returned position lies within
        // the bytes.
        if (jpeg.size() - position < 4 || byte(position) != 0xFF)
            return std::nullopt;
        const quint8 marker = byte(position + 1);
        if (marker < 0xE0 || marker > 0xEF)
            return position;
        const qsizetype length = qsizetype(byte(position + 2)) << 8 | byte(position + 3);
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        position += length + 2;
    }
}

std::optional<QByteArray> JpegliCodec::splice(const QByteArray& metadataFrom, const QByteArray& into)
{
    const std::optional<qsizetype> head = headerLength(metadataFrom);
    const std::optional<qsizetype> bodyStart = headerLength(into);
    if (!head || !bodyStart)
        return std::nullopt;
    QByteArray out;
    out.reserve(*head + into.size() - *bodyStart);
    out.append(metadataFrom.constData(), *head);
    out.append(into.constData() + *bodyStart, into.size() - *bodyStart);
    return out;
}
