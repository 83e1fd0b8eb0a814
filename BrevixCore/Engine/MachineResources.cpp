#include "BrevixCore/Engine/MachineResources.h"

#include <QFile>
#include <QThread>

#include <unistd.h>

#include <algorithm>

namespace MachineResources {

int automaticPoolSize(int processors)
{
    return std::min(std::max(processors - 1, 2), 16);
}

int activeProcessors()
{
    // Counts the processors this process may run on, not those the machine has.
    return std::max(QThread::idealThreadCount(), 1);
}

qint64 physicalMemory()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return qint64(pages) * qint64(pageSize);
}

std::optional<qint64> parseMemoryLimit(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    bool ok = false;
    const qulonglong value = trimmed.toULongLong(&ok);
    // Above 2^62 is the kernel's way of saying "unlimited" in v1.
    if (!ok || value == 0 || value > (qulonglong(1) << 62))
        return std::nullopt;
    return qint64(value);
}

namespace {

std::optional<qint64> limitIn(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseMemoryLimit(file.read(64));
}

}

std::optional<qint64> cgroupMemoryLimit()
{
    std::optional<qint64> limit;
    for (const char* path : {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        if (const auto found = limitIn(path))
            limit = limit ? std::min(*limit, *found) : *found;
    }
    return limit;
}

qint64 automaticMemoryBudget()
{
    qint64 usable = physicalMemory();
    if (const auto limit = cgroupMemoryLimit(); limit && (usable <= 0 || *limit < usable))
        usable = *limit;
    return usable >> 1;
}

qint64 roadBytesPerPixel(OutputFormat format)
{
    switch (format) {
    case OutputFormat::jpeg:
    case OutputFormat::png:
    case OutputFormat::webp:
        break;
    case OutputFormat::heic:
    case OutputFormat::avif:
        return 24;
    case OutputFormat::jxl:
        return 64;
    }
    return bytesPerPixel;
}

qint64 admissionPixels(qint64 pixels, OutputFormat format)
{
    // Pixel counts are bounded by the probe (at most 2^32), so the product cannot overflow.
    return pixels <= 0 ? pixels : pixels * roadBytesPerPixel(format) / bytesPerPixel;
}

bool admits(int running, qint64 runningPixels, qint64 pixels, qint64 budget)
{
    if (running < 1)
        return true;
    // Pixel counts are bounded by the probe (at most 2^32 each), so only a sum over absurdly many
    // running jobs could overflow the product; saturate rather than wrap to a small number.
    const qint64 total = runningPixels + pixels;
    if (total > budget / bytesPerPixel + 1)
        return false;
    return budget >= bytesPerPixel * total;
}

}
