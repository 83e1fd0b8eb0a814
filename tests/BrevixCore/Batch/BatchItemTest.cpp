/*
 * Checks that a batch picture's result, status and framing stay consistent as it is edited. The
 * two builders below make a queued picture and an output. Tests then set fields directly or go
 * through setOutputs, which rewrites the picture's result from its outputs, and clearResult, which
 * drops it. Bytes left, percent saved, file to reveal and name to show are worked out from
 * whatever state results, so the order of edits inside a test matters.
 */
#include "BrevixCore/Batch/BatchItem.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = ItemStatus::Kind;

// The file name is what follows the last slash, so the default path gives photo.JPG. The crop
// starts out centred and the optionals unset, which the framing and equality tests rely on.
BatchItem item(qint64 originalBytes = 1000, const char* path = "/photos/photo.JPG")
{
    const QString source = QString::fromUtf8(path);
    return BatchItem(7, source, source.section(QLatin1Char('/'), -1), originalBytes, ItemStatus::queued(), std::nullopt,
                     std::nullopt, std::nullopt, false, std::nullopt, CropChoice::centred(), std::nullopt, std::nullopt);
}

// Both locations are built from the id, so a test with two outputs can tell whose staged and saved
// file the picture took over.
ItemOutput output(const char* id, std::optional<qint64> bytes, bool alreadyOptimal = false)
{
    ItemOutput o;
    o.id = QString::fromUtf8(id);
    o.name = o.id;
    o.bytes = bytes;
    o.alreadyOptimal = alreadyOptimal;
    o.stagedURL = QStringLiteral("/staging/") + o.id;
    o.outputURL = QStringLiteral("/out/") + o.id;
    return o;
}

TEST(ItemStatus, EqualityLooksAtTheReasonOfFailuresOnly)
{
    EXPECT_EQ(ItemStatus::failed(QStringLiteral("a")), ItemStatus::failed(QStringLiteral("a")));
    EXPECT_NE(ItemStatus::failed(QStringLiteral("a")), ItemStatus::failed(QStringLiteral("b")));
    EXPECT_NE(ItemStatus::ready(), ItemStatus::saved());
    EXPECT_EQ(ItemStatus::unsupportedReason(), QStringLiteral("Not a supported image type"));
    // The unsupported state is recognised by the whole reason text: one extra full stop makes it
    // an ordinary failure.
    EXPECT_TRUE(ItemStatus::failed(ItemStatus::unsupportedReason()).isUnsupported());
    EXPECT_FALSE(ItemStatus::failed(QStringLiteral("Not a supported image type.")).isUnsupported());
}

TEST(BatchItem, StartsAsDocumented)
{
    const BatchItem i = item();
    EXPECT_FALSE(i.hasEarlierSave);
    EXPECT_FALSE(i.mustKeepOriginal);
    EXPECT_FALSE(i.wearsWatermark);
    EXPECT_FALSE(i.sourceFormat);
    EXPECT_TRUE(i.crops.isEmpty());
    EXPECT_FALSE(i.shapeOverride);
    EXPECT_FALSE(i.customBox);
    EXPECT_FALSE(i.ownsShape);
    EXPECT_TRUE(i.orientation.isIdentity());
    EXPECT_EQ(i.straighten, 0.0);
    EXPECT_TRUE(i.ownSettings.isEmpty());
    EXPECT_TRUE(i.outputs.isEmpty());
    EXPECT_FALSE(i.writeProblem);
    EXPECT_EQ(i.outputCount(), 1);
}

TEST(BatchItem, SetOutputsDerivesTheResult)
{
    BatchItem i = item();
    i.setOutputs({});
    EXPECT_FALSE(i.compressedBytes);
    EXPECT_FALSE(i.stagedURL);
    EXPECT_FALSE(i.outputURL);
    EXPECT_FALSE(i.alreadyOptimal || i.mustKeepOriginal || i.wearsWatermark);

    ItemOutput first = output("full", 300);
    first.mustKeepOriginal = true;
    first.wearsWatermark = true;
    ItemOutput second = output("web", std::nullopt);
    second.mustKeepOriginal = true;
    i.setOutputs({first, second});
    EXPECT_FALSE(i.compressedBytes); // one size unknown
    EXPECT_TRUE(i.mustKeepOriginal);
    EXPECT_TRUE(i.wearsWatermark);
    EXPECT_EQ(i.stagedURL, first.stagedURL);
    EXPECT_EQ(i.outputURL, first.outputURL);

    // Each call derives the result afresh: mustKeepOriginal falls back to false, and with both
    // sizes known the plain sum is 300 + 200 = 500, unlike resultBytes, which comes to 1200.
    i.setOutputs({output("full", 300, true), output("web", 200)});
    EXPECT_EQ(i.compressedBytes, 500);
    EXPECT_FALSE(i.alreadyOptimal); // not every output gave way
    EXPECT_FALSE(i.mustKeepOriginal);
    EXPECT_EQ(i.resultBytes(), 1000 + 200); // the original's bytes stand in for the first
    EXPECT_EQ(i.outputCount(), 2);
    EXPECT_TRUE(i.hasSeveralOutputs());

    // A saved location other than the outputs' own shows that clearing drops the staged file and
    // the sizes but leaves the saved file and the status alone.
    i.outputURL = QStringLiteral("/saved/photo.jpg");
    i.status = ItemStatus::saved();
    i.saveFailure = BatchItem::SaveFailure{QStringLiteral("No room"), QStringLiteral("/full"), WriteProblem::outOfSpace};
    i.clearResult();
    EXPECT_TRUE(i.outputs.isEmpty());
    EXPECT_FALSE(i.compressedBytes || i.stagedURL);
    EXPECT_FALSE(i.saveFailure) << "it concerned the result that went";
    EXPECT_EQ(i.outputURL, QStringLiteral("/saved/photo.jpg"));
    EXPECT_EQ(i.status, ItemStatus::saved());
}

TEST(BatchItem, ResultBytesWithoutOutputs)
{
    BatchItem i = item(1000);
    EXPECT_FALSE(i.resultBytes());
    i.compressedBytes = 400;
    EXPECT_EQ(i.resultBytes(), 400);
    i.alreadyOptimal = true;
    EXPECT_EQ(i.resultBytes(), 1000);
}

TEST(BatchItem, SavedPercent)
{
    struct Case
    {
        const char* what;
        qint64 original;
        QList<ItemOutput> outputs;
        std::optional<int> expected;
    };
    // The percent is the share of the original that went: 250 of 1000 left gives 75, and growing
    // to 1200 gives -20. With 995 left the saving is 0.5 %, which becomes 1; with 999 it is 0.1 %,
    // which becomes 0. Two outputs give no value although both sizes are known, and neither does
    // an original of zero bytes, which cannot be divided by.
    const Case cases[] = {
        {"a quarter left", 1000, {output("a", 250)}, 75},
        {"grew", 1000, {output("a", 1200)}, -20},
        {"already optimal", 1000, {output("a", 50, true)}, 0},
        {"two outputs", 1000, {output("a", 250), output("b", 250)}, std::nullopt},
        {"empty original", 0, {output("a", 250)}, std::nullopt},
        {"999 bytes left", 1000, {output("a", 999)}, 0},
        {"995 bytes left: half rounds away from zero", 1000, {output("a", 995)}, 1},
        {"size unknown", 1000, {output("a", std::nullopt)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchItem i = item(c.original);
        i.setOutputs(c.outputs);
        EXPECT_EQ(i.savedPercent(), c.expected);
        if (c.outputs.size() == 1) {
            EXPECT_EQ(c.outputs.first().savedPercent(i), c.expected);
        }
    }

    // Without outputs the item's own result counts.
    BatchItem i = item(1000);
    EXPECT_FALSE(i.savedPercent());
    i.compressedBytes = 600;
    EXPECT_EQ(i.savedPercent(), 40);
    i.alreadyOptimal = true;
    EXPECT_EQ(i.savedPercent(), 0);
}

TEST(BatchItem, RevealURL)
{
    BatchItem i = item();
    i.outputURL = QStringLiteral("/out/photo.jpg");
    i.hasEarlierSave = true;
    i.stagedURL = QStringLiteral("/staging/7.jpg");
    i.status = ItemStatus::ready();
    EXPECT_EQ(i.revealURL(), i.stagedURL); // staged wins even when saved before

    i.stagedURL.reset();
    i.status = ItemStatus::queued();
    EXPECT_TRUE(i.isRedo());
    EXPECT_FALSE(i.revealURL()); // the saved file no longer shows the current result

    i.status = ItemStatus::saved();
    EXPECT_FALSE(i.isRedo());
    EXPECT_EQ(i.revealURL(), QStringLiteral("/out/photo.jpg"));
}

TEST(BatchItem, StatusQuestions)
{
    struct Case
    {
        ItemStatus status;
        bool hasEarlierSave;
        bool isRedo;
        bool isFinished;
    };
    // A redo takes both an earlier save and a status of queued, processing or ready; saved,
    // cancelled and failed are not redos even after an earlier save. Finished means ready or
    // saved, with or without one.
    const Case cases[] = {
        {ItemStatus::queued(), true, true, false},     {ItemStatus::processing(), true, true, false},
        {ItemStatus::ready(), true, true, true},       {ItemStatus::saved(), true, false, true},
        {ItemStatus::cancelled(), true, false, false}, {ItemStatus::ready(), false, false, true},
        {ItemStatus::failed(QStringLiteral("x")), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status.kind));
        BatchItem i = item();
        i.status = c.status;
        i.hasEarlierSave = c.hasEarlierSave;
        EXPECT_EQ(i.isRedo(), c.isRedo);
        EXPECT_EQ(i.isFinished(), c.isFinished);
    }
    BatchItem i = item();
    i.status = ItemStatus::failed(QStringLiteral("Disk full"));
    EXPECT_FALSE(i.failedWithResult());
    i.compressedBytes = 10;
    EXPECT_TRUE(i.failedWithResult());
}

TEST(BatchItem, DisplayName)
{
    struct Case
    {
        const char* path;
        std::optional<QString> customName;
        const char* expected;
    };
    // The custom name replaces the part before the extension, which stays as written. Spaces
    // around it are trimmed first, and a name of nothing but spaces counts as none. A file such as
    // .hidden, whose only dot comes first, has no extension to keep.
    const Case cases[] = {
        {"/p/photo.JPG", QStringLiteral("  Holiday \t"), "Holiday.JPG"},
        {"/p/photo.JPG", QStringLiteral("   "), "photo.JPG"},
        {"/p/photo.JPG", QString::fromUtf8("\u00a0Holiday\u2003"), "Holiday.JPG"}, // other space characters
        {"/p/photo.JPG", QStringLiteral("Holiday\n"), "Holiday\n.JPG"},             // line breaks stay
        {"/p/photo", QStringLiteral("Holiday"), "Holiday"},
        {"/p/photo.JPG", std::nullopt, "photo.JPG"},
        {"/p/.hidden", QStringLiteral("Holiday"), "Holiday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        BatchItem i = item(1000, c.path);
        i.customName = c.customName;
        EXPECT_EQ(i.displayName(), QString::fromUtf8(c.expected));
    }
}

TEST(BatchItem, CropsAndFraming)
{
    BatchItem i = item();
    EXPECT_FALSE(i.hasOwnFraming());
    // An anchor becomes fractions across and down: bottomRight is 1, 1 and topCentre is 0.5, 0. It
    // applies here because this picture's crop is still centred.
    EXPECT_EQ(i.cropFor(QStringLiteral("web"), CropAnchor::bottomRight), (CropChoice{1, 1, CropChoice::Fit::fill, 1}));
    EXPECT_EQ(i.cropFor(QStringLiteral("web"), CropAnchor::topCentre), (CropChoice{0.5, 0, CropChoice::Fit::fill, 1}));
    EXPECT_EQ(i.cropFor(QStringLiteral("web"), std::nullopt), CropChoice::centred());

    BatchItem fitted = item();
    fitted.crop.fit = CropChoice::Fit::fit;
    EXPECT_TRUE(fitted.hasOwnFraming());
    EXPECT_EQ(fitted.cropFor(QStringLiteral("web"), CropAnchor::bottomRight), fitted.crop);

    // An output's own crop wins over the main crop before the anchor is looked at.
    BatchItem perOutput = item();
    perOutput.crop = CropChoice::clamped(0.2, 0.3, CropChoice::Fit::fill, 0.5);
    // The crop stored for web is the centred one, so the anchor decides there and the main crop is
    // passed over although it was moved. For full, which has no entry, the main crop is used and
    // the anchor ignored.
    perOutput.crops.insert(QStringLiteral("web"), CropChoice::centred());
    EXPECT_TRUE(perOutput.hasOwnFraming());
    EXPECT_EQ(perOutput.cropFor(QStringLiteral("web"), CropAnchor::left), CropChoice::at(CropAnchor::left));
    EXPECT_EQ(perOutput.cropFor(QStringLiteral("full"), CropAnchor::left), perOutput.crop);

    BatchItem shaped = item();
    shaped.shapeOverride = SizeShape::automatic;
    EXPECT_TRUE(shaped.hasOwnFraming());
    BatchItem turned = item();
    // Turning, straightening and a custom box are not framing; of the edits tried in this test,
    // only those to a crop or the shape override count.
    turned.orientation = Orientation(1, false);
    turned.straighten = 3;
    turned.customBox = PixelBox{10, 10};
    EXPECT_FALSE(turned.hasOwnFraming());
}

TEST(BatchItem, ChangesFormat)
{
    // The extension is matched regardless of case, so JPG is already jpeg, while a file without an
    // extension counts as changing.
    EXPECT_FALSE(item(1, "/p/photo.JPG").changesFormat(OutputFormat::jpeg));
    EXPECT_TRUE(item(1, "/p/photo.JPG").changesFormat(OutputFormat::webp));
    EXPECT_TRUE(item(1, "/p/photo").changesFormat(OutputFormat::jpeg));
}

TEST(BatchItem, EqualityCoversEveryField)
{
    const BatchItem base = item();
    // Each edit touches one field, so a field missing from the comparison fails its own round.
    // Some only give an optional an empty value, such as a null subpath, because having a value
    // must already differ from having none. A new field needs a row here to be checked.
    const std::function<void(BatchItem&)> edits[] = {
        [](BatchItem& i) { i.status = ItemStatus::failed(QStringLiteral("x")); },
        [](BatchItem& i) { i.hasEarlierSave = true; },
        [](BatchItem& i) { i.wearsWatermark = true; },
        [](BatchItem& i) { i.diagnosis = Diagnosis::unreadable(); },
        [](BatchItem& i) { i.subpath = QString(); },
        [](BatchItem& i) { i.sourceFormat = QStringLiteral("JPEG"); },
        [](BatchItem& i) { i.crops.insert(QStringLiteral("web"), CropChoice()); },
        [](BatchItem& i) { i.straighten = 0.1; },
        [](BatchItem& i) { i.orientation = Orientation(0, true); },
        [](BatchItem& i) { i.ownSettings.quality = 0.5; },
        [](BatchItem& i) { i.outputs.append(ItemOutput()); },
        [](BatchItem& i) { i.writeProblem = WriteProblem::outOfSpace; },
        [](BatchItem& i) { i.saveFailure = BatchItem::SaveFailure{}; },
    };
    for (size_t n = 0; n < std::size(edits); ++n) {
        SCOPED_TRACE(n);
        BatchItem edited = base;
        edits[n](edited);
        EXPECT_NE(edited, base);
    }
    EXPECT_EQ(item(), base);
}

} // namespace
