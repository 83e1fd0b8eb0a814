#pragma once

// PNG files built chunk by chunk for the writer and repacker tests, and a decoder view of them.

#include "BrevixCore/Pipeline/Png/PngChunks.h"

#include <QImage>

#include <zlib.h>

#include <optional>
#include <vector>

namespace PngFixtures {

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

inline QByteArray file(const std::vector<Chunk>& chunks)
{
    QByteArray out(PngChunks::signature, 8);
    for (const Chunk& c : chunks)
        PngChunks::appendChunk(out, c.type, c.data);
    return out;
}

inline QByteArray ihdr(quint32 width, quint32 height, char depth, char colourType, char interlace = 0)
{
    QByteArray data;
    PngChunks::appendBigEndian32(data, width);
    PngChunks::appendBigEndian32(data, height);
    data.append(depth).append(colourType).append('\0').append('\0').append(interlace);
    return data;
}

inline QByteArray deflate(const QByteArray& raw, int level)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), level);
    out.truncate(qsizetype(size));
    return out;
}

inline QByteArray inflated(const QByteArray& stream, qsizetype capacity)
{
    QByteArray out(capacity, Qt::Uninitialized);
    uLongf size = uLongf(capacity);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size())) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// Filtered RGBA image data (filter None) of a width × height gradient with a few alphas.
inline QByteArray rgbaRaw(int width, int height)
{
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw.append('\0');
        for (int x = 0; x < width; ++x)
            raw.append(char(x * 7)).append(char(y * 5)).append(char((x + y) & 0x3F)).append(char(x % 3 ? 255 : 128));
    }
    return raw;
}

// An RGBA file whose image data is stored without compression and cut into `parts` IDAT chunks,
// with optional chunks before and after the data.
inline QByteArray storedRgbaFile(int width, int height, int parts, const std::vector<Chunk>& before = {},
                                 const std::vector<Chunk>& after = {})
{
    const QByteArray stream = deflate(rgbaRaw(width, height), 0);
    std::vector<Chunk> chunks{{"IHDR", ihdr(width, height, 8, 6)}};
    chunks.insert(chunks.end(), before.begin(), before.end());
    const qsizetype step = (stream.size() + parts - 1) / parts;
    for (qsizetype at = 0; at < stream.size(); at += step)
        chunks.push_back({"IDAT", stream.mid(at, step)});
    chunks.insert(chunks.end(), after.begin(), after.end());
    chunks.push_back({"IEND", {}});
    return file(chunks);
}

// Chunk types in file order, or none when the file does not walk cleanly.
inline std::optional<std::vector<QByteArray>> chunkTypes(const QByteArray& png)
{
    std::vector<QByteArray> types;
    if (!PngChunks::walk(png, [&](const PngChunks::Chunk& c) {
            types.push_back(c.type.toByteArray());
            return true;
        }))
        return std::nullopt;
    return types;
}

inline QByteArray chunkData(const QByteArray& png, QByteArrayView type)
{
    QByteArray data;
    PngChunks::walk(png, [&](const PngChunks::Chunk& c) {
        if (c.type == type)
            data += c.data.toByteArray();
        return true;
    });
    return data;
}

// What a decoder sees: straight RGBA pixels.
inline QImage decoded(const QByteArray& png)
{
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGBA8888);
}

}
