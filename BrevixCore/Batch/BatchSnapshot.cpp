#include "BrevixCore/Batch/BatchSnapshot.h"

#include "BrevixCore/Batch/SaturatedAdd.h"
#include "BrevixCore/Settings/Rounding.h"

#include <QStringList>

#include <algorithm>

namespace {

template<typename Test>
int countItems(const QList<BatchItem>& items, Test test)
{
    return int(std::count_if(items.cbegin(), items.cend(), test));
}

bool failedWithoutResult(const BatchItem& item)
{
    return item.status.is(ItemStatus::Kind::failed) && !item.compressedBytes;
}

} // namespace

int BatchSnapshot::readyCount() const
{
    return countItems(items, [](const BatchItem& item) { return item.status.is(ItemStatus::Kind::ready); });
}

int BatchSnapshot::savedCount() const
{
    return countItems(items, [](const BatchItem& item) { return item.status.is(ItemStatus::Kind::saved); });
}

int BatchSnapshot::redoCount() const
{
    return countItems(items, [](const BatchItem& item) { return item.isRedo(); });
}

int BatchSnapshot::activeCount() const
{
    return countItems(items, [](const BatchItem& item) { return item.status.isQueuedOrProcessing(); });
}

int BatchSnapshot::settledCount() const
{
    return int(items.size()) - activeCount();
}

double BatchSnapshot::progress() const
{
    return items.isEmpty() ? 0.0 : double(settledCount()) / double(items.size());
}

qint64 BatchSnapshot::outputCount() const
{
    qint64 count = 0;
    for (const BatchItem& item : items) {
        if (item.isFinished())
            count = saturatedAdd(count, item.outputCount());
    }
    return count;
}

bool BatchSnapshot::hasSeveralOutputs() const
{
    return std::any_of(items.cbegin(), items.cend(), [](const BatchItem& item) { return item.hasSeveralOutputs(); });
}

namespace {

// What a finished picture came to, for the batch's figures; none while it is not finished or
// when it has no result to count.
std::optional<qint64> finishedResult(const BatchItem& item)
{
    return item.isFinished() ? item.resultBytes() : std::nullopt;
}

} // namespace

QList<std::pair<qint64, qint64>> BatchSnapshot::finishedPairs() const
{
    QList<std::pair<qint64, qint64>> pairs;
    for (const BatchItem& item : items)
        if (const std::optional<qint64> result = finishedResult(item))
            pairs.append({item.originalBytes, *result});
    return pairs;
}

namespace {

// The finished pictures' sums in one pass, with nothing allocated: each figure is asked for on
// every refresh of a batch of thousands, the percentage with two of them.
struct FinishedSums
{
    qint64 original = 0;
    qint64 result = 0;
    qint64 saved = 0;
};

FinishedSums finishedSums(const QList<BatchItem>& items)
{
    FinishedSums sums;
    for (const BatchItem& item : items) {
        const std::optional<qint64> result = finishedResult(item);
        if (!result)
            continue;
        sums.original = saturatedAdd(sums.original, item.originalBytes);
        sums.result = saturatedAdd(sums.result, *result);
        // A negative size is damage, not a saving; left out, the difference cannot overflow.
        if (*result >= 0 && *result < item.originalBytes)
            sums.saved = saturatedAdd(sums.saved, item.originalBytes - *result);
    }
    return sums;
}

} // namespace

qint64 BatchSnapshot::totalOriginalBytes() const
{
    return finishedSums(items).original;
}

qint64 BatchSnapshot::totalResultBytes() const
{
    return finishedSums(items).result;
}

qint64 BatchSnapshot::savedBytes() const
{
    return finishedSums(items).saved;
}

std::optional<int> BatchSnapshot::savedPercent() const
{
    const FinishedSums sums = finishedSums(items);
    if (sums.original < 1 || sums.result < 1 || sums.result >= sums.original)
        return std::nullopt;
    return roundedInt((1.0 - double(sums.result) / double(sums.original)) * 100.0);
}

qint64 BatchSnapshot::originalBytesInPlay() const
{
    qint64 sum = 0;
    for (const BatchItem& item : items) {
        if (!failedWithoutResult(item))
            sum = saturatedAdd(sum, item.originalBytes);
    }
    return sum;
}

std::optional<QString> BatchSnapshot::sourceFormats() const
{
    QStringList names;
    for (const BatchItem& item : items) {
        if (failedWithoutResult(item) || !item.sourceFormat)
            continue;
        if (!names.contains(*item.sourceFormat))
            names.append(*item.sourceFormat);
    }
    if (names.isEmpty())
        return std::nullopt;
    if (names.size() == 1)
        return names.first();
    return QString::number(names.size()) + QStringLiteral(" formats");
}
