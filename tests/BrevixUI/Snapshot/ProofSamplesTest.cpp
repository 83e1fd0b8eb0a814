/*
 * Checks the fixed sample data and drawn pictures that proof scenes are filled with. The data
 * tests start from the one batch that samples() returns and pass it through steps that hand back a
 * changed batch, so the steps can be chained: queuedSamples feeds processedSamples, while
 * savedSamples and mapSamples take the batch as it is. Expected sizes, ids and names are written
 * out as literals, so a change to a sample must be followed here. The picture tests look at sizes
 * and single pixels instead of comparing with stored images.
 */
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/Snapshot/ProofSamples.h"

#include "BrevixCore/Input/Diagnosis.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Snapshotter;

namespace {

// Walks the batch from front to back, so the ids come out in batch order and the comparisons below
// check order as well as membership.
QList<int> ids(const QList<BatchItem>& items, std::function<bool(const BatchItem&)> test)
{
    QList<int> found;
    for (const BatchItem& item : items)
        if (test(item))
            found << item.id;
    return found;
}

OutputSpec spec(const QString& id, bool on = true)
{
    OutputSpec s;
    s.id = id;
    // The name is the id in capitals, so a test that expects the id "second" cannot pass on the
    // name by mistake.
    s.name = id.toUpper();
    s.format = OutputFormat::webp;
    s.isOn = on;
    return s;
}

}

TEST(ProofSamples, TheBatchShowsEveryOutcome)
{
    const QList<BatchItem>& items = samples();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(&items, &samples()) << "built once";
    EXPECT_EQ(items.at(0).fileName, "hero-shot.png");
    EXPECT_EQ(items.at(1).outputURL, "/tmp/team-photo-web.jpg");
    EXPECT_EQ(items.at(1).diagnosis->remedy, Remedy::resize(1350));
    EXPECT_TRUE(items.at(3).diagnosis->isWarning);
    EXPECT_TRUE(items.at(4).alreadyOptimal);
    EXPECT_EQ(items.at(5).status, ItemStatus::failed("This file is not a decodable image."));
    EXPECT_EQ(items.at(5).diagnosis, Diagnosis::unreadable());
    for (const BatchItem& item : items) {
        EXPECT_EQ(item.crop, CropChoice::centred());
        EXPECT_TRUE(item.outputs.isEmpty());
        EXPECT_FALSE(item.hasEarlierSave);
    }
}

TEST(ProofSamples, HistoryHasThreeEntriesTheLastSavingNothing)
{
    const QList<SessionHistory::Entry>& entries = historySamples();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.at(0).finishedAt.toSecsSinceEpoch(), 1'775'000'000);
    EXPECT_EQ(entries.at(0).destination, "Exports");
    EXPECT_EQ(entries.at(2).resultBytes, entries.at(2).originalBytes);
    EXPECT_NE(entries.at(0).id, entries.at(1).id);
}

TEST(ProofSamples, QueuedThenProcessedAreReadyAtFortyPerCent)
{
    const QList<BatchItem> queued = queuedSamples(samples());
    EXPECT_EQ(ids(queued, [](const BatchItem& i) { return i.status.is(ItemStatus::Kind::queued); }),
              (QList<int>{1, 2, 3, 4, 5}));
    const QList<BatchItem> processed = processedSamples(queued);
    // Each is 40 % of the item's original size. The first item has 4,820,000 bytes, and 0.4 ×
    // 4,820,000 = 1,928,000.
    const QList<qint64> expected{1'928'000, 1'216'000, 1'060'000, 344'800, 38'400};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(processed.at(i).status, ItemStatus::ready());
        EXPECT_EQ(processed.at(i).compressedBytes, expected.at(i)) << i;
    }
    // The sixth item was not queued, so processing passes over it and gives it no compressed size.
    EXPECT_TRUE(processed.at(5).status.is(ItemStatus::Kind::failed));
    EXPECT_FALSE(processed.at(5).compressedBytes);
    // The sample batch itself has nothing waiting.
    EXPECT_EQ(processedSamples(samples()), samples());
}

TEST(ProofSamples, SavedMarksIdsTwoAndFourAsSavedEarlier)
{
    const QList<BatchItem> saved = savedSamples(samples());
    EXPECT_EQ(ids(saved, [](const BatchItem& i) { return i.status.is(ItemStatus::Kind::saved); }), (QList<int>{1, 3, 5}));
    // The mark for an earlier save is separate from the saved status: ids 2 and 4 carry it while
    // their status is ready.
    EXPECT_EQ(ids(saved, [](const BatchItem& i) { return i.hasEarlierSave; }), (QList<int>{2, 4}));
    EXPECT_EQ(ids(saved, [](const BatchItem& i) { return i.status.is(ItemStatus::Kind::ready); }), (QList<int>{2, 4}));
    EXPECT_TRUE(saved.at(5).status.is(ItemStatus::Kind::failed));
    // This batch holds ids 1 and 3. Id 3 sits in second place, so a mark given by position instead
    // of by id would show here.
    const QList<BatchItem> withoutTwoAndFour{samples().at(0), samples().at(2)};
    EXPECT_TRUE(ids(savedSamples(withoutTwoAndFour), [](const BatchItem& i) { return i.hasEarlierSave; }).isEmpty());
}

TEST(ProofSamples, OutputsPerSpecAtEightyThreeAndTwentyEightPerCent)
{
    const QList<BatchItem> mapped = mapSamples(samples(), {spec("first"), spec("second")});
    ASSERT_EQ(mapped.at(0).outputs.size(), 2);
    // 0.83 × 4,820,000 = 4,000,600 for the first spec and 0.28 × 4,820,000 = 1,349,600 for the
    // second.
    EXPECT_EQ(mapped.at(0).outputs.at(0).bytes, 4'000'600);
    EXPECT_EQ(mapped.at(0).outputs.at(1).bytes, 1'349'600);
    EXPECT_EQ(mapped.at(0).outputs.at(1).id, "second");
    EXPECT_EQ(mapped.at(0).outputs.at(1).format, OutputFormat::webp);
    EXPECT_FALSE(mapped.at(0).outputs.at(0).stagedURL);
    EXPECT_TRUE(mapped.at(5).outputs.isEmpty());
    // Compares the whole item: a failed one must come through the mapping unchanged, not merely
    // without outputs.
    EXPECT_EQ(mapped.at(5), samples().at(5));
    EXPECT_EQ(outputsOn({spec("a"), spec("b", false), spec("c")}).size(), 2);
}

TEST(ProofSamples, SelectionTicksAndPresets)
{
    const QList<int> even = sampleIDs(evenSamples(samples()));
    EXPECT_EQ(even, (QList<int>{1, 3, 5}));
    // A QSet keeps no order; the order comes back because ids() walks the batch.
    EXPECT_EQ(ids(samples(), isSelected(QSet<int>(even.cbegin(), even.cend()))), even);
    EXPECT_TRUE(ids(samples(), isTicked("strip-light")).isEmpty());
    EXPECT_EQ(ids(samples(), isTicked("strip-ticked-dark")), (QList<int>{2, 3, 4}));
    EXPECT_FALSE(clientPreset({}));
    Preset client;
    client.id = "client";
    client.label = "Client";
    Preset other;
    other.id = "clients";
    // "clients" begins with "client", so this rules out a match on the start of the id.
    EXPECT_FALSE(clientPreset({other}));
    EXPECT_EQ(clientPreset({other, client})->label, "Client");
}

TEST(ProofSamples, RenamePreviewsFollowTheRule)
{
    NamingRule prefix;
    prefix.style = NamingRule::Style::prefix;
    prefix.affix = "web-";
    EXPECT_EQ(renamePreviewThree(prefix), (QStringList{"web-hero-shot.jpg", "web-team-photo.jpg", "web-studio-wide.jpg"}));
    // A rule left at its defaults puts "-web" after the base name, as in the second sample's
    // output path.
    EXPECT_EQ(renamePreviewTwo(NamingRule()), (QStringList{"hero-shot-web.jpg", "team-photo-web.jpg"}));
    EXPECT_EQ(renamePreviewOne(NamingRule()).size(), 1);
    EXPECT_TRUE(renamePreviewOne(NamingRule()).first().startsWith("New name"));
}

TEST(ProofPictures, NoiseGradientIsTheSameEveryTimeWithAGreyCorner)
{
    const QByteArray first = clipboardSamplePNG();
    const QImage image = QImage::fromData(first, "PNG");
    ASSERT_EQ(image.size(), QSize(900, 900));
    // Compares decoded pixels, so the PNG bytes themselves are free to differ.
    EXPECT_EQ(QImage::fromData(clipboardSamplePNG(), "PNG"), image);
    const QColor corner = image.pixelColor(0, 0);
    EXPECT_EQ(corner.red(), corner.green());
    EXPECT_EQ(corner.green(), corner.blue());
    // A bound leaves room for the noise: the corner may be any grey from 0 to 23.
    EXPECT_LT(corner.red(), 24);
    EXPECT_GE(image.pixelColor(899, 899).red(), 254);
    EXPECT_FALSE(image.hasAlphaChannel());
}

TEST(ProofPictures, StripesAndThumbnailsHaveTheirSizes)
{
    const QImage light = stripedPicture(false);
    const QImage dark = stripedPicture(true);
    EXPECT_EQ(light.size(), QSize(720, 360));
    EXPECT_EQ(light.size(), dark.size());
    // The same gradient under the stripes: column 3 lies in both stripes (the light one is
    // brighter), column 10 only in the dark variant's wider one, column 30 in neither.
    EXPECT_GT(light.pixelColor(3, 180).lightness(), dark.pixelColor(3, 180).lightness());
    EXPECT_GT(dark.pixelColor(10, 180).lightness(), light.pixelColor(10, 180).lightness());
    EXPECT_EQ(dark.pixelColor(30, 180), light.pixelColor(30, 180));
    EXPECT_EQ(thumbnail(0, false).size(), QSize(320, 213));
    EXPECT_EQ(thumbnail(3, true).size(), QSize(213, 320));
    EXPECT_NE(thumbnail(0, false).pixelColor(5, 5), thumbnail(3, false).pixelColor(5, 5));
    // Darker at the top than at the bottom.
    EXPECT_LT(thumbnail(2, false).pixelColor(5, 1).value(), thumbnail(2, false).pixelColor(5, 211).value());
}
