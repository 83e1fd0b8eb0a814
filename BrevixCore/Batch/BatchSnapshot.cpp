#include "BrevixCore/Batch/BatchSnapshot.h"

#include "BrevixCore/Batch/MarkedPlaces.h"
#include "BrevixCore/Batch/PlaceTally.h"
#include "BrevixCore/Batch/SaturatedAdd.h"
#include "BrevixCore/Settings/Rounding.h"

#include <QStringList>

#include <algorithm>
#include <limits>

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

// What a finished picture came to, for the batch's figures; none while it is not finished or
// when it has no result to count.
std::optional<qint64> finishedResult(const BatchItem& item)
{
    return item.isFinished() ? item.resultBytes() : std::nullopt;
}

// A sum kept as its positive and its negative parts apart, so that parts can be taken out again:
// while neither reaches past 64 bits, no running sum in any order could have either, and the
// sum is what adding the parts one by one, stopping at the ends, gives.
class ExactSum
{
public:
    void add(qint64 part) { (part > 0 ? m_up : m_down) += part; }
    void take(qint64 part) { (part > 0 ? m_up : m_down) -= part; }
    bool isExact() const
    {
        return m_up <= std::numeric_limits<qint64>::max() && m_down >= std::numeric_limits<qint64>::min();
    }
    qint64 value() const { return qint64(m_up + m_down); }

private:
    __int128 m_up = 0;
    __int128 m_down = 0;
};

// What one picture adds to the snapshot's tally.
struct TallyPart
{
    bool active = false; // queued or processing
    bool processing = false;
    bool ready = false;
    bool queued = false;
    bool cancelled = false;
    bool saved = false;
    bool failed = false;
    bool saveFailure = false;
    bool severalOutputs = false;
    bool diagnosedWin = false;
    std::optional<qint64> result; // finishedResult
    qint64 originalBytes = 0;
    bool inPlay = false; // not failed without any result
};

} // namespace

// The counts and sums the interface asks of a snapshot on every refresh of a batch of thousands:
// each picture's part is made again only where the snapshot says it changed since the one
// tallied last on this thread (PlaceTally.h), and the tally moved by those parts alone.
struct BatchSnapshot::Tally
{
    int active = 0;
    int processing = 0;
    int ready = 0;
    int queued = 0;
    int cancelled = 0;
    int savedPictures = 0;
    int deadFailures = 0; // failed without any result
    int severalOutputs = 0;
    int diagnosedWins = 0;
    ExactSum original; // of the finished pictures with a result
    ExactSum result;
    ExactSum saved;
    ExactSum inPlay;
    BatchItems::MarkedPlaces processingPlaces;
    BatchItems::MarkedPlaces failedPlaces;
    BatchItems::MarkedPlaces saveFailurePlaces;

    void move(int place, const TallyPart* was, const TallyPart& part)
    {
        const TallyPart none;
        const TallyPart& old = was ? *was : none;
        processingPlaces.move(place, old.processing, part.processing);
        failedPlaces.move(place, old.failed, part.failed);
        saveFailurePlaces.move(place, old.saveFailure, part.saveFailure);
        if (was)
            change(*was, -1);
        change(part, +1);
    }

    void change(const TallyPart& part, int sign)
    {
        active += sign * int(part.active);
        processing += sign * int(part.processing);
        ready += sign * int(part.ready);
        queued += sign * int(part.queued);
        cancelled += sign * int(part.cancelled);
        savedPictures += sign * int(part.saved);
        deadFailures += sign * int(!part.inPlay);
        severalOutputs += sign * int(part.severalOutputs);
        diagnosedWins += sign * int(part.diagnosedWin);
        const auto move = [sign](ExactSum& sum, qint64 value) { sign > 0 ? sum.add(value) : sum.take(value); };
        if (part.inPlay)
            move(inPlay, part.originalBytes);
        if (!part.result)
            return;
        const qint64 result = *part.result;
        move(original, part.originalBytes);
        move(this->result, result);
        // A negative size is damage, not a saving; left out, the difference cannot overflow.
        if (result >= 0 && result < part.originalBytes)
            move(saved, part.originalBytes - result);
    }
};

const BatchSnapshot::Tally& BatchSnapshot::followedTally(const BatchSnapshot& snapshot)
{
    thread_local BatchItems::PlaceTally<TallyPart> parts;
    thread_local Tally tally;
    parts.follow(
        snapshot,
        [](const BatchItem& item) {
            TallyPart part;
            part.active = item.status.isQueuedOrProcessing();
            part.processing = item.status.is(ItemStatus::Kind::processing);
            part.ready = item.status.is(ItemStatus::Kind::ready);
            part.queued = item.status.is(ItemStatus::Kind::queued);
            part.cancelled = item.status.is(ItemStatus::Kind::cancelled);
            part.saved = item.status.is(ItemStatus::Kind::saved);
            part.failed = item.status.is(ItemStatus::Kind::failed);
            part.saveFailure = item.saveFailure.has_value();
            part.severalOutputs = item.hasSeveralOutputs();
            // A picture that failed (read, but its file could not be made, among others) has no
            // saving to fix, whatever its advice said before it failed.
            part.diagnosedWin = !part.failed && item.diagnosis && item.diagnosis->verdict == Diagnosis::Verdict::win;
            part.result = finishedResult(item);
            part.originalBytes = item.originalBytes;
            part.inPlay = !failedWithoutResult(item);
            return part;
        },
        [] { tally = Tally(); },
        [](int place, const TallyPart* was, const TallyPart& part) { tally.move(place, was, part); });
    return tally;
}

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
    return followedTally(*this).ready;
}

int BatchSnapshot::savedCount() const
{
    return followedTally(*this).savedPictures;
}

int BatchSnapshot::queuedCount() const
{
    return followedTally(*this).queued;
}

int BatchSnapshot::cancelledCount() const
{
    return followedTally(*this).cancelled;
}

int BatchSnapshot::failedWithoutResultCount() const
{
    return followedTally(*this).deadFailures;
}

int BatchSnapshot::diagnosedWinCount() const
{
    return followedTally(*this).diagnosedWins;
}

namespace {

const BatchItem* at(const QList<BatchItem>& items, std::optional<int> place)
{
    return place ? &items.at(*place) : nullptr;
}

} // namespace

const BatchItem* BatchSnapshot::firstProcessing() const
{
    return at(items, followedTally(*this).processingPlaces.first());
}

const BatchItem* BatchSnapshot::firstFailed() const
{
    return at(items, followedTally(*this).failedPlaces.first());
}

const BatchItem* BatchSnapshot::firstWithSaveFailure() const
{
    return at(items, followedTally(*this).saveFailurePlaces.first());
}

int BatchSnapshot::redoCount() const
{
    return countItems(items, [](const BatchItem& item) { return item.isRedo(); });
}

int BatchSnapshot::activeCount() const
{
    return followedTally(*this).active;
}

int BatchSnapshot::processingCount() const
{
    return followedTally(*this).processing;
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
    return followedTally(*this).severalOutputs > 0;
}


QList<std::pair<qint64, qint64>> BatchSnapshot::finishedPairs() const
{
    QList<std::pair<qint64, qint64>> pairs;
    for (const BatchItem& item : items)
        if (const std::optional<qint64> result = finishedResult(item))
            pairs.append({item.originalBytes, *result});
    return pairs;
}

BatchSnapshot::Figures BatchSnapshot::figures() const
{
    const Tally& tally = followedTally(*this);
    if (tally.original.isExact() && tally.result.isExact() && tally.saved.isExact())
        return {tally.original.value(), tally.result.value(), tally.saved.value(), int(items.size()) - tally.active};
    // Sums that reach past 64 bits stop at the end they reach first, which only the pictures in
    // their order tell.
    Figures sums;
    for (const BatchItem& item : items) {
        sums.settled += int(!item.status.isQueuedOrProcessing());
        const std::optional<qint64> result = finishedResult(item);
        if (!result)
            continue;
        sums.originalBytes = saturatedAdd(sums.originalBytes, item.originalBytes);
        sums.resultBytes = saturatedAdd(sums.resultBytes, *result);
        // A negative size is damage, not a saving; left out, the difference cannot overflow.
        if (*result >= 0 && *result < item.originalBytes)
            sums.savedBytes = saturatedAdd(sums.savedBytes, item.originalBytes - *result);
    }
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
    if (const Tally& tally = followedTally(*this); tally.inPlay.isExact())
        return tally.inPlay.value();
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
