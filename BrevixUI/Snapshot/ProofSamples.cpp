/*
 * Supplies the proof scenes with fixed batch data held in memory. The two base lists are built
 * once and handed out as const references, while the functions for other moments take a list by
 * value and return a changed copy, so the shared samples stay as built and steps can be chained,
 * as in processedSamples(queuedSamples(samples())). Ids and positions tie the parts together:
 * savedSamples() and isTicked() pick items by id and numberedPicture() by position, so a change to
 * the base list reaches them too.
 */
#include "BrevixUI/Snapshot/ProofSamples.h"

#include "BrevixCore/Input/Diagnosis.h"
#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Settings/CropChoice.h"

#include <QDateTime>
#include <QUuid>

namespace {

BatchItem sample(int id, const QString& path, qint64 original, ItemStatus status, std::optional<QString> output,
                 std::optional<qint64> compressed, bool optimal, Diagnosis diagnosis)
{
    const QString fileName = path.section(QLatin1Char('/'), -1);
    return BatchItem(id, path, fileName, original, status, output, std::nullopt, compressed, optimal, diagnosis,
                     CropChoice::centred(), std::nullopt, std::nullopt);
}

// The cast drops the fraction instead of rounding, so a product just below a whole number comes
// out one byte lower.
qint64 share(qint64 bytes, double factor)
{
    return static_cast<qint64>(static_cast<double>(bytes) * factor);
}

// Names follow the order of the stems. The paths are made up, and the rule's result is a base
// name, so the extension is added here.
QStringList previews(const NamingRule& rule, const QStringList& stems)
{
    QStringList names;
    for (const QString& stem : stems)
        names << Naming::outputBaseName(rule, QStringLiteral("/tmp/") + stem + QStringLiteral(".png"), std::nullopt)
                + QStringLiteral(".jpg");
    return names;
}

}

namespace Snapshotter {

const QList<BatchItem>& samples()
{
    using V = Diagnosis::Verdict;
    // Initialised on the first call; later calls return the same list. Item 5 is the case with
    // nothing to gain: its compressed size of 104'000 exceeds its original 96'000, and it is the
    // one flagged optimal.
    static const QList<BatchItem> items{
        sample(1, "/tmp/hero-shot.png", 4'820'000, ItemStatus::ready(), std::nullopt, 1'110'000, false,
               {V::win, "Photo saved as PNG", Remedy::useJPEG(), false}),
        sample(2, "/tmp/team-photo.heic", 3'040'000, ItemStatus::saved(), "/tmp/team-photo-web.jpg", 910'000, false,
               {V::win, "Very large (4032 px)", Remedy::resize(1350), false}),
        sample(3, "/tmp/studio-wide.jpg", 2'650'000, ItemStatus::ready(), std::nullopt, 740'000, false,
               {V::win, "1.2 MB of extra data", Remedy::stripExtras(), false}),
        sample(4, "/tmp/logo-export.png", 862'000, ItemStatus::ready(), std::nullopt, 345'000, false,
               {V::win, "Transparency turns white in JPEG", Remedy::useWebP(), true}),
        sample(5, "/tmp/tiny-icon.jpg", 96'000, ItemStatus::ready(), std::nullopt, 104'000, true,
               {V::none, "Nothing to save", std::nullopt, false}),
        sample(6, "/tmp/broken.tiff", 1'240'000, ItemStatus::failed("This file is not a decodable image."),
               std::nullopt, std::nullopt, false, {V::fail, "Couldn’t be read", std::nullopt, false}),
    };
    return items;
}

const QList<SessionHistory::Entry>& historySamples()
{
    // The lambda runs once, so the random ids stay the same for the whole process although they
    // differ between runs. The times are fixed in UTC, independent of the machine's time zone.
    static const QList<SessionHistory::Entry> entries = [] {
        const auto entry = [](qint64 seconds, qint64 files, qint64 original, qint64 result, const char* destination) {
            return SessionHistory::Entry{QUuid::createUuid(), QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), files,
                                         original, result, QString::fromUtf8(destination)};
        };
        return QList<SessionHistory::Entry>{
            entry(1'775'000'000, 12, 48'200'000, 11'900'000, "Exports"),
            entry(1'774'800'000, 3, 9'100'000, 3'400'000, "Desktop"),
            entry(1'774'100'000, 1, 2'600'000, 2'600'000, "Downloads"),
        };
    }();
    return entries;
}

QList<BatchItem> processedSamples(QList<BatchItem> items)
{
    // The base samples hold no waiting item and pass through unchanged; the list is meant to come
    // from queuedSamples(). Item 1 then gets 4'820'000 * 0.4 = 1'928'000 bytes.
    for (BatchItem& item : items) {
        if (item.status.isQueuedOrProcessing()) {
            item.status = ItemStatus::ready();
            item.compressedBytes = share(item.originalBytes, 0.4);
        }
    }
    return items;
}

QList<BatchItem> savedSamples(QList<BatchItem> items)
{
    for (BatchItem& item : items) {
        if (!item.status.isReadyOrSaved())
            continue;
        // Item 2 goes from saved back to ready and item 4 stays ready, both marked as saved
        // earlier. Items 1, 3 and 5 become saved, with their output path left as it was.
        const bool savedBefore = item.id == 2 || item.id == 4;
        item.status = savedBefore ? ItemStatus::ready() : ItemStatus::saved();
        if (savedBefore)
            item.hasEarlierSave = true;
    }
    return items;
}

QList<BatchItem> queuedSamples(QList<BatchItem> items)
{
    for (BatchItem& item : items) {
        if (!item.status.is(ItemStatus::Kind::failed))
            item.status = ItemStatus::queued();
        // Outside the condition on purpose of the state: a failed item keeps its failure but may
        // not carry a result size either.
        item.compressedBytes.reset();
    }
    return items;
}

BatchItem sampleItem(BatchItem item, const QList<OutputSpec>& rows)
{
    if (!item.status.isReadyOrSaved())
        return item;
    QList<ItemOutput> outputs;
    for (const OutputSpec& row : rows) {
        ItemOutput output;
        output.id = row.id;
        output.name = row.name;
        output.format = row.format;
        // The list is still empty for the first row because the append comes after this line. For
        // item 1 the first output gets about 4'000'600 bytes and a second about 1'349'600.
        output.bytes = share(item.originalBytes, outputs.isEmpty() ? 0.83 : 0.28);
        outputs.append(output);
    }
    item.setOutputs(outputs);
    return item;
}

QList<BatchItem> mapSamples(QList<BatchItem> items, const QList<OutputSpec>& rows)
{
    // The element is moved from only until the result is assigned back, and nothing reads it in
    // between.
    for (BatchItem& item : items)
        item = sampleItem(std::move(item), rows);
    return items;
}

QList<PlacedItem> evenSamples(const QList<BatchItem>& items)
{
    QList<PlacedItem> placed;
    // The stored position is the one in the full list, not in the result: six samples give
    // positions 0, 2 and 4 with ids 1, 3 and 5.
    for (int position = 0; position < items.size(); position += 2)
        placed.append({position, items.at(position)});
    return placed;
}

QList<int> sampleIDs(const QList<PlacedItem>& placed)
{
    QList<int> ids;
    for (const PlacedItem& entry : placed)
        ids << entry.second.id;
    return ids;
}

void appendSample(QList<BatchItem>& list, const BatchItem& item)
{
    list.append(item);
}

std::optional<Preset> clientPreset(const QList<Preset>& presets)
{
    // The first match wins and is returned as a copy, independent of the list.
    for (const Preset& preset : presets)
        if (preset.id == QLatin1String("client"))
            return preset;
    return std::nullopt;
}

QList<OutputSpec> outputsOn(const QList<OutputSpec>& rows)
{
    QList<OutputSpec> on;
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(on), [](const OutputSpec& row) { return row.isOn; });
    return on;
}

QStringList renamePreviewThree(const NamingRule& rule)
{
    return previews(rule, {QStringLiteral("hero-shot"), QStringLiteral("team-photo"), QStringLiteral("studio-wide")});
}

QStringList renamePreviewTwo(const NamingRule& rule)
{
    return previews(rule, {QStringLiteral("hero-shot"), QStringLiteral("team-photo")});
}

QStringList renamePreviewOne(const NamingRule& rule)
{
    return {Naming::outputBaseName(rule, QStringLiteral("/tmp/hero-shot.png"), QStringLiteral("New name"))
            + QStringLiteral(".jpg")};
}

std::function<bool(const BatchItem&)> isTicked(const QString& sceneName)
{
    // The name is tested once and only the answer is captured, so the returned function does not
    // depend on the string's lifetime.
    const bool ticks = sceneName.startsWith(QLatin1String("strip-ticked"));
    return [ticks](const BatchItem& item) { return ticks && item.id >= 2 && item.id <= 4; };
}

std::function<bool(const BatchItem&)> isSelected(const QSet<int>& ids)
{
    // The set is captured by value, so the function stays valid after the caller's set is gone or
    // changed.
    return [ids](const BatchItem& item) { return ids.contains(item.id); };
}

TileSizeLine sizeLine(const BatchItem& item)
{
    return TileSizeLine(item, QStringLiteral("JPEG"), !item.status.is(ItemStatus::Kind::queued));
}

TileSizeLine sizeLineWithOutput(const BatchItem& item)
{
    return TileSizeLine(item, QStringLiteral("JPEG"), true);
}

BatchItem numberedPicture(int k)
{
    // The 6 must match the number of samples. Picture 7 wraps to index 0, while k = 0 would give
    // index -1, so k starts at 1.
    const BatchItem& sample = samples().at((k - 1) % 6);
    BatchItem item;
    item.id = k;
    item.sourceURL = sample.sourceURL;
    item.originalBytes = sample.originalBytes;
    item.fileName = QStringLiteral("photo-%1.jpg").arg(k);
    // Set for every picture, so picture 6 is ready although its sample is the failed one.
    item.status = ItemStatus::ready();
    // Integer division: picture 1 gets 4'820'000 / 3 = 1'606'666 bytes.
    item.compressedBytes = sample.originalBytes / 3;
    return item;
}

QList<BatchItem> numberedPictures(int count, NumberedVariant variant)
{
    QList<BatchItem> items;
    for (int k = 1; k <= count; ++k) {
        BatchItem item = numberedPicture(k);
        if (variant == NumberedVariant::everyTile) {
            item.sourceFormat = k == 1 ? QStringLiteral("PNG") : k == 2 ? QStringLiteral("HEIC") : QStringLiteral("JPEG");
            if (k == 5) {
                item.status = ItemStatus::queued();
                // numberedPicture() has already filled in a size, which a queued picture must not
                // show.
                item.compressedBytes.reset();
            }
        } else if (variant == NumberedVariant::ownSettings) {
            item.sourceFormat = QStringLiteral("JPEG");
            if (k == 2)
                item.ownSettings.quality = 0.9;
        }
        items << item;
    }
    return items;
}

}
