#pragma once

// Takes apart and rebuilds multi-picture JPEG files (a primary picture whose header holds an MPF
// APP2 segment, followed directly by a second JPEG such as an HDR gain map), so that the primary
// can be replaced by a smaller encode while the gain map travels untouched. Byte work only:
// nothing is decoded, and no operation reads outside the bytes it is given.

#include <QByteArray>

#include <optional>

namespace MPFMuxer {

// Length of the MPF segment that join() writes, marker included.
inline constexpr qsizetype segmentLength = 90;

// Length of the first JPEG image up to and including its end marker FF D9, or none.
std::optional<qsizetype> firstImageLength(const QByteArray& jpeg);

// The bytes after the first image when they start a JPEG of more than 4 bytes; else none.
std::optional<QByteArray> secondImage(const QByteArray& file);

// The first image with every MPF segment removed, or none when its length cannot be found.
std::optional<QByteArray> primary(const QByteArray& file);

// The bytes without any APP2 "MPF\0" segment of the header. Bytes that do not start like a JPEG,
// or a header that ends early or malformed, come back as they are (less what was already cut).
QByteArray removingMPF(const QByteArray& jpeg);

// Whether an APP2 "MPF\0" segment occurs in the header, before the first scan.
bool hasMPF(const QByteArray& jpeg);

// One multi-picture file: the primary with a new MPF segment after its APP0/APP1 segments, then
// the secondary whole. None when the primary is not a JPEG, already has an MPF segment, has a
// header segment running past its end, or the sizes do not fit the segment's 32-bit fields; none
// too for an empty secondary.
std::optional<QByteArray> join(const QByteArray& primary, const QByteArray& secondary);

}
