#include "BrevixCore/Batch/BatchSnapshot.h"

#include "BrevixCore/Batch/PartsByPlace.h"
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

namespace {

// What the record of `items` says changed since the snapshot numbered `earlierSerial`, while the
// list is still the one it was made for.
std::optional<std::vector<int>> placesSince(const QList<BatchItem>& items, const BatchSnapshot::Changes& now,
                                            quint64 earlierSerial)
{
    if (!now.record || !now.record->describes(items.constData()))
        return std::nullopt;
    return now.record->placesSince(earlierSerial);
}

} // namespace

std::optional<std::vector<int>> BatchSnapshot::changedPlaces(const QList<BatchItem>& earlierItems,
                                                             const Changes& earlier, const QList<BatchItem>& items,
                                                             const Changes& now)
{
    if (!earlier.record || !earlier.record->describes(earlierItems.constData()))
        return std::nullopt;
    std::optional<std::vector<int>> places = placesSince(items, now, earlier.record->serial());
    if (places && !places->empty() && places->back() >= items.size())
        places.reset(); // never said by a record of these lists
    return places;
}

std::optional<std::vector<int>> BatchSnapshot::changedPlacesSince(quint64 earlierSerial) const
{
    return placesSince(items, changes, earlierSerial);
}

bool BatchSnapshot::sameAs(const BatchSnapshot& other) const
{
    if (isProcessing != other.isProcessing || outputsInTheSet != other.outputsInTheSet
        || renamePending != other.renamePending || items.size() != other.items.size())
        return false;
    // Where the engine said what changed between the two, only those places can differ.
    std::optional<std::vector<int>> places = changedPlacesSince(other);
    if (!places)
        places = other.changedPlacesSince(*this);
    if (places) {
        return std::all_of(places->cbegin(), places->cend(),
                           [&](int i) { return items.at(i).sameAs(other.items.at(i)); });
    }
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!items.at(i).sameAs(other.items.at(i)))
            return false;
    return true;
}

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

// What one picture adds to the figures.
struct FiguresPart
{
    bool settled = false;
    std::optional<qint64> result; // finishedResult
    qint64 originalBytes = 0;
};

} // namespace

BatchSnapshot::Figures BatchSnapshot::figures() const
{
    // Asked for on every refresh of a batch of thousands, which changes a few of them: each
    // picture's part is read again only when it changed, and the parts summed in the batch's order.
    thread_local BatchItems::PartsByPlace<FiguresPart> parts;
    Figures sums;
    parts.sum(
        items,
        [](const BatchItem& item) {
            return FiguresPart{!item.status.isQueuedOrProcessing(), finishedResult(item), item.originalBytes};
        },
        [&sums](const BatchItem&, const FiguresPart& part) {
            sums.settled += int(part.settled);
            if (!part.result)
                return;
            const qint64 result = *part.result;
            sums.originalBytes = saturatedAdd(sums.originalBytes, part.originalBytes);
            sums.resultBytes = saturatedAdd(sums.resultBytes, result);
            // A negative size is damage, not a saving; left out, the difference cannot overflow.
            if (result >= 0 && result < part.originalBytes)
                sums.savedBytes = saturatedAdd(sums.savedBytes, part.originalBytes - result);
        });
    return sums;
}

std::optional<int> BatchSnapshot::Figures::savedPercent() const
{
    if (originalBytes < 1 || resultBytes < 1 || resultBytes >= originalBytes)
        return std::nullopt;
    return roundedInt((1.0 - double(resultBytes) / double(originalBytes)) * 100.0);
}

qint64 BatchSnapshot::totalOriginalBytes() const
{
    return figures().originalBytes;
}

qint64 BatchSnapshot::totalResultBytes() const
{
    return figures().resultBytes;
}

qint64 BatchSnapshot::savedBytes() const
{
    return figures().savedBytes;
}

std::optional<int> BatchSnapshot::savedPercent() const
{
    return figures().savedPercent();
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
