#pragma once
// What the machine offers the engine: processors for the automatic pool and memory for the
// admission budget. The memory budget is half of what the process may really use: the physical
// memory, or the container's memory limit when that is lower.

#include "BrevixCore/Settings/OutputFormat.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace MachineResources {

// min(max(processors − 1, 2), 16).
int automaticPoolSize(int processors);
int activeProcessors();
qint64 physicalMemory();
// The text of a cgroup memory limit file ("max", or a byte count); none for no limit. A v1
// "unlimited" limit is a huge number, which is no limit in practice either.
std::optional<qint64> parseMemoryLimit(const QByteArray& text);
// The tightest limit found among the cgroup v2 and v1 limit files; none when there is none.
std::optional<qint64> cgroupMemoryLimit();
// Half of the smaller of physical memory and the cgroup limit.
qint64 automaticMemoryBudget();

// Bytes a picture job is counted to claim for each pixel of its picture.
constexpr qint64 bytesPerPixel = 16;
// Bytes a job writing `format` holds at its peak for each pixel of its picture, as admission
// counts them. Measured on a 60-megapixel photograph written at full size (the decoded picture,
// the copies handed to the encoder and the encoder's own): JPEG 12, PNG 10 and WebP 8 fit the 16
// counted for every picture; x265 (HEIC, 22) and aom (AVIF, 21) keep the whole picture's
// coefficients and frames of their own, counted as 24; libjxl works on planes of floats (JPEG XL,
// 63), counted as 64.
qint64 roadBytesPerPixel(OutputFormat format);
// The pixels, of `bytesPerPixel` bytes each, that admission counts for a job on a picture of
// `pixels` that writes `format`: more than the picture has on a road that holds more.
qint64 admissionPixels(qint64 pixels, OutputFormat format);
// Whether a picture of `pixels` (0 when unknown) may start beside `running` jobs whose pictures
// hold `runningPixels` together: always when nothing runs, however large; otherwise only while
// 16 bytes a pixel of all of them fit in `budget`.
bool admits(int running, qint64 runningPixels, qint64 pixels, qint64 budget);

}
