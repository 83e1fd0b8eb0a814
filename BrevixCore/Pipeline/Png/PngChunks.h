#pragma once

// The chunk layer shared by the PNG writer, the repacker and the palette file's carried metadata:
// the signature, the CRC-32 of chunks and a bounded walk over a file's chunks.

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace PngChunks {

inline constexpr char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

QByteArrayView signatureView();

// CRC-32 (reflected polynomial EDB88320, initial all ones, final inversion). The table behind it
// is built once per process, on first use, and only read afterwards.
quint32 crc32(QByteArrayView bytes, quint32 crc = 0);

quint32 readBigEndian32(const char* at);
void appendBigEndian32(QByteArray& out, quint32 value);

// Appends one whole chunk: length, type, data and the CRC of type and data. Data longer than a
// chunk may hold (2^31 - 1 bytes) is refused and nothing is appended.
bool appendChunk(QByteArray& out, QByteArrayView type, QByteArrayView data);

struct Chunk
{
    QByteArrayView type;  // 4 bytes
    QByteArrayView data;
    QByteArrayView whole; // length, type, data and CRC as they stand in the file
};

// Visits the chunks after the signature in file order. The walk reads nothing outside `file`:
// it gives false when the signature is missing, a chunk runs past the end, or bytes too few for
// a chunk header are left over; true when the last chunk ends exactly at the end of the file.
// CRCs are not checked here. A visitor returning false stops the walk (the result is then true).
bool walk(QByteArrayView file, const std::function<bool(const Chunk&)>& visit);

// True when the chunk's stored CRC matches its type and data.
bool hasValidCrc(const Chunk& chunk);

}
