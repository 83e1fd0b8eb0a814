/*
 * Turns a batch snapshot into the texts and counts the hero draws. batchTally() tests the batch's
 * states in a fixed order, and the first that fits fills its mode; queued takes what is left.
 * batchTotalMode() tells the same batch as one picture line and hands over to batchTally() where
 * one line cannot describe it. eachLine() and outputChildren() work from items rather than a
 * snapshot and count an already optimal output at its original size.
 */
#include "BrevixUI/Stage/BatchTally.h"

#include "BrevixUI/Stage/HeroTexts.h"

#include "BrevixUI/AppModel/MainWindowTallies.h"

#include "BrevixCore/Batch/SaturatedAdd.h"
#include "BrevixCore/Batch/SavedPercent.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/Settings/Rounding.h"
#include "BrevixCore/Text/Bytes.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using namespace HeroBlock;

// (1 − result ÷ original) × 100, rounded; the caller makes sure original is at least 1.
int wholeSaving(qint64 original, qint64 result)
{
    // 1000 bytes made into 600 give 40; a result that grew to 1200 gives −20.
    return roundedInt((1.0 - double(result) / double(original)) * 100.0);
}

int itemCount(const BatchSnapshot& snapshot)
{
    return int(snapshot.items.size());
}

bool allAlreadyOptimalAndSettled(const BatchSnapshot& snapshot)
{
    // std::all_of is true for an empty list, so emptiness has to be ruled out first.
    return !snapshot.items.isEmpty() && snapshot.activeCount() == 0
        && std::all_of(snapshot.items.cbegin(), snapshot.items.cend(),
                       [](const BatchItem& item) { return item.alreadyOptimal; });
}

// Takes the byte and settled figures from the one pass the caller already made, so they belong to
// the same count. currentFile stays unset while nothing is being processed.
Working working(const BatchSnapshot& snapshot, const BatchSnapshot::Figures& figures)
{
    Working mode;
    const std::optional<int> percent = figures.savedPercent();
    mode.percent = percent ? HeroTexts::saving(*percent) : HeroTexts::notYet();
    mode.saved = Bytes::shortText(figures.savedBytes);
    if (const BatchItem* processing = snapshot.firstProcessing())
        mode.currentFile = processing->fileName;
    mode.done = figures.settled;
    mode.count = itemCount(snapshot);
    return mode;
}

Set severalOutputs(const BatchSnapshot& snapshot)
{
    Set mode;
    mode.files = snapshot.outputCount();
    mode.sources = int(std::count_if(snapshot.items.cbegin(), snapshot.items.cend(),
                                     [](const BatchItem& item) { return item.isFinished(); }));
    // outputsOn is the output count of the first picture that has several, taken to stand for the
    // batch.
    const auto first = std::find_if(snapshot.items.cbegin(), snapshot.items.cend(),
                                    [](const BatchItem& item) { return item.hasSeveralOutputs(); });
    mode.outputsOn = first != snapshot.items.cend() ? int(first->outputs.size()) : 0;
    // Keeps the total from falling below the outputs in use: 2 in the set and 3 on the picture
    // give 3.
    mode.outputsTotal = std::max(snapshot.outputsInTheSet, mode.outputsOn);
    mode.saving = Stage::eachLine(snapshot.items);
    mode.from = Bytes::shortText(snapshot.totalOriginalBytes());
    mode.to = Bytes::shortText(snapshot.totalResultBytes());
    return mode;
}

Saved saved(const BatchSnapshot& snapshot, const QString& percent)
{
    // Filled by position, so the order has to follow the members of Saved; grew is left at false
    // for grown() to turn on.
    return Saved{percent,
                 Bytes::shortText(snapshot.savedBytes()),
                 Bytes::shortText(snapshot.totalOriginalBytes()),
                 Bytes::shortText(snapshot.totalResultBytes()),
                 itemCount(snapshot),
                 snapshot.redoCount()};
}

// A finished batch whose results together are larger than their originals (a format change or a
// watermark keeps a larger file): its growth and the bytes it added, rather than a queue that is
// not queued, and never a saving beside a plus sign. Results exactly as large as their originals
// stay queued.
std::optional<Saved> grown(const BatchSnapshot& snapshot)
{
    if (snapshot.activeCount() > 0 || snapshot.finishedPairs().isEmpty())
        return std::nullopt;
    const qint64 original = snapshot.totalOriginalBytes();
    const qint64 result = snapshot.totalResultBytes();
    if (!grewInTotal(original, result))
        return std::nullopt;
    // Reuses the fields of a saving, then replaces the saved bytes by the growth: 1000 bytes in
    // and 1500 out make 500 added.
    Saved mode = saved(snapshot, growthText(original, result));
    mode.saved = Bytes::shortText(result - original);
    mode.grew = true;
    return mode;
}

Queued queued(const BatchSnapshot& snapshot)
{
    Queued mode;
    mode.totalIn = Bytes::shortText(snapshot.originalBytesInPlay());
    mode.count = itemCount(snapshot);
    mode.worthFixing = snapshot.diagnosedWinCount();
    mode.failed = snapshot.failedWithoutResultCount(); // MainWindowTallies::isDeadFailure
    return mode;
}

} // namespace

// The order of the tests decides which mode wins when several fit. A running batch with nothing
// settled yet falls through to the later tests, and several outputs come before the plain saving
// because that batch is told as a range rather than one percentage.
HeroBlock::Mode Stage::batchTally(const BatchSnapshot& snapshot)
{
    if (snapshot.isProcessing) {
        // Shown on every refresh of a running batch: its figures in one pass.
        if (const BatchSnapshot::Figures figures = snapshot.figures(); figures.settled > 0)
            return working(snapshot, figures);
    }
    if (snapshot.hasSeveralOutputs())
        return severalOutputs(snapshot);
    if (const std::optional<int> percent = snapshot.savedPercent())
        return saved(snapshot, HeroTexts::saving(*percent));
    if (allAlreadyOptimalAndSettled(snapshot)) {
        if (snapshot.items.size() == 1) {
            const BatchItem& only = snapshot.items.first();
            return Keep{only.fileName, Bytes::shortText(only.originalBytes)};
        }
        return NoWin{itemCount(snapshot)};
    }
    if (const std::optional<Saved> grew = grown(snapshot))
        return *grew;
    return queued(snapshot);
}

// Adds up original and result bytes per output id across the finished pictures, then takes the
// lowest and highest saving of those sums. Because bytes are summed first, large pictures weigh
// more: for one output, 1000 to 200 and 3000 to 2800 make 4000 to 3000, so 25, not the average of
// 80 and 7.
QString Stage::eachLine(const QList<BatchItem>& items)
{
    struct Sums
    {
        qint64 original = 0;
        qint64 result = 0;
    };
    QHash<QString, Sums> groups;
    for (const BatchItem& item : items) {
        if (!item.isFinished())
            continue;
        for (const ItemOutput& output : item.outputs) {
            // An output with no size that is not already optimal has nothing to add up yet;
            // skipping it also keeps the dereference below valid.
            if (!output.alreadyOptimal && !output.bytes)
                continue;
            Sums& sums = groups[output.id];
            sums.original = saturatedAdd(sums.original, item.originalBytes);
            sums.result = saturatedAdd(sums.result, output.alreadyOptimal ? item.originalBytes : *output.bytes);
        }
    }
    std::optional<int> smallest;
    std::optional<int> largest;
    for (const Sums& sums : std::as_const(groups)) {
        if (sums.original < 1)
            continue;
        const int saving = wholeSaving(sums.original, sums.result);
        smallest = smallest ? std::min(*smallest, saving) : saving;
        largest = largest ? std::max(*largest, saving) : saving;
    }
    if (!smallest)
        return QStringLiteral("measuring");
    if (*smallest == *largest)
        return signedPercent(*largest) + QStringLiteral(" each");
    return signedPercent(*largest) + QStringLiteral(" to ") + signedPercent(*smallest);
}

HeroBlock::Mode Stage::filesLine(const BatchItem& item, const QString& format, std::optional<qint64> resultBytes,
                                 bool isStale, bool working)
{
    PictureLine line;
    line.format = format;
    line.original = Bytes::shortText(item.originalBytes);
    line.originalFormat = item.sourceFormat;
    line.showsOutput = resultBytes.has_value() || working || !item.outputs.isEmpty();
    // Several files have no one size or percentage, so their count takes the result's place and
    // the percentage stays unset.
    if (item.hasSeveralOutputs()) {
        line.result = QString::number(item.outputs.size()) + QStringLiteral(" files");
        return Picture{line};
    }
    if (resultBytes && !item.alreadyOptimal && item.originalBytes > 0) {
        const int saving = roundedInt(100.0 - double(*resultBytes) / double(item.originalBytes) * 100.0);
        // Judged after rounding: 1000 bytes to 994 saves 0.6, rounds to 1 and is shown, while 996
        // rounds to 0 and leaves the original alone. The stale mark is set only beside figures.
        if (saving >= 1) {
            line.result = Bytes::shortText(*resultBytes);
            line.percent = HeroTexts::saving(saving);
            line.isStale = isStale;
        }
    }
    return Picture{line};
}

bool Stage::countMatching(const QList<BatchItem>& items)
{
    return MainWindowTallies::countMatching(items);
}

HeroBlock::Mode Stage::batchTotalMode(const BatchSnapshot& snapshot, const QString& format, bool shownProcessing,
                                      const std::optional<AppModelTypes::BatchTotals>& held)
{
    int counted = 0;
    int measured = 0;
    // Dead failures are entered here too, though they are not counted below, so the held totals
    // have to match the whole batch.
    QSet<int> ids;
    for (const BatchItem& item : snapshot.items) {
        ids.insert(item.id);
        if (MainWindowTallies::isDeadFailure(item))
            continue;
        ++counted;
        if (MainWindowTallies::isMeasured(item))
            ++measured;
    }
    if (counted == 0 || snapshot.hasSeveralOutputs() || allAlreadyOptimalAndSettled(snapshot))
        return batchTally(snapshot);

    PictureLine line;
    line.format = format;
    // A first value; the measured and held branches put their own original in its place so that it
    // belongs with their result.
    line.original = Bytes::shortText(snapshot.originalBytesInPlay());
    line.originalFormat = snapshot.sourceFormats();
    line.showsOutput = true;

    if (countMatching(snapshot.items)) {
        line.original = Bytes::shortText(snapshot.totalOriginalBytes());
        if (const std::optional<int> percent = snapshot.savedPercent()) {
            line.result = Bytes::shortText(snapshot.totalResultBytes());
            line.percent = HeroTexts::saving(*percent);
        }
    } else if (snapshot.isProcessing && held && held->ids == ids && held->original > 0
               && held->result < held->original) {
        // The same pictures are compressed again: their last measured totals stay, marked stale.
        line.original = Bytes::shortText(held->original);
        line.result = Bytes::shortText(held->result);
        const int saving = wholeSaving(held->original, held->result);
        if (saving >= 1)
            line.percent = HeroTexts::saving(saving);
        line.isStale = true;
    } else {
        // With 2 of 5 measured this reads "measuring 2 of 5" or "compressing 2 of 5" in a running
        // batch, and "2 of 5 measured" at rest.
        const QString tally = QString::number(measured) + QStringLiteral(" of ") + QString::number(counted);
        if (snapshot.isProcessing)
            line.progress = (shownProcessing ? QStringLiteral("compressing ") : QStringLiteral("measuring ")) + tally;
        else
            line.progress = tally + QStringLiteral(" measured");
    }
    return Picture{line};
}

QList<OutputChild> Stage::outputChildren(const BatchItem& item, const CompressionSettings& settings)
{
    if (item.outputs.size() <= 1)
        return {};
    const NamingRule rule = settings.hasOutputs() ? OutputRows::forOutputs(settings.naming) : settings.naming;
    QHash<QString, Delivery> deliveries;
    for (const Delivery& delivery : Delivery::all(settings)) {
        // The first delivery with an id wins; a plain insert() would let a later one replace it.
        if (!deliveries.contains(delivery.id))
            deliveries.insert(delivery.id, delivery);
    }
    QList<OutputChild> children;
    children.reserve(item.outputs.size());
    for (const ItemOutput& output : item.outputs) {
        OutputChild child;
        child.id = output.id;
        const auto delivery = deliveries.constFind(output.id);
        // An output whose id has no delivery under the current settings shows the picture's own
        // file name.
        child.fileName = delivery != deliveries.cend()
                             ? Naming::displayName(item.sourceURL, rule, item.customName, *delivery)
                             : item.fileName;
        child.bytes = output.alreadyOptimal ? std::optional<qint64>(item.originalBytes) : output.bytes;
        child.percent = output.savedPercent(item);
        child.outputName = output.name;
        children.append(child);
    }
    return children;
}
