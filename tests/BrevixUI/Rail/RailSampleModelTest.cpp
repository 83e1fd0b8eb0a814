// The rail's sample model: five made-up pictures, two user presets, "web" applied and then the
// proof's own fields, each view on a model of its own, nothing read from or written to anything
// but the store it is given.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarks.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/Rail/PresetSection.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/RailProof.h"
#include "BrevixUI/RailControls/CustomPresetPills.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

Watermark textMark(const QString& text)
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.text = text;
    return mark;
}

}

TEST(RailSampleModel, NeutralFieldsLeaveWebLastAppliedAndTheBatchTheFirstSavedPreset)
{
    MemoryDefaultsStore store;
    const std::unique_ptr<AppModel> model = RailProof().makeModel(store);
    // The two saved presets hold the batch's very settings: the rail names the first of them.
    EXPECT_EQ(model->presets().selectedPresetID(), model->presets().customPresets().value(0).id);
    EXPECT_EQ(model->presets().lastAppliedPresetID(), QStringLiteral("web"));
    const CompressionSettings& settings = model->settings();
    EXPECT_EQ(settings.format, OutputFormat::jpeg);
    EXPECT_DOUBLE_EQ(settings.quality, 0.75);
    EXPECT_EQ(settings.maxLongEdge, 2560);
    EXPECT_TRUE(settings.keepAspectRatio);
    EXPECT_EQ(settings.targetBytes, 0);
    EXPECT_TRUE(settings.appliesShapeToAll);
    // The baseline is the settings "web" left, before the proof's own writes.
    EXPECT_DOUBLE_EQ(model->settingsEditing().qualityBaselineSettings().quality, 0.75);

    const BatchSnapshot& snapshot = model->snapshot();
    EXPECT_FALSE(snapshot.isProcessing);
    ASSERT_EQ(snapshot.items.size(), 5);
    for (int n = 0; n < 5; ++n) {
        const BatchItem& item = snapshot.items[n];
        EXPECT_EQ(item.id, n);
        EXPECT_EQ(item.fileName, QStringLiteral("photo-%1.jpg").arg(n));
        EXPECT_EQ(item.sourceURL, QStringLiteral("/tmp/photo-%1.jpg").arg(n));
        EXPECT_TRUE(item.status.is(ItemStatus::Kind::ready));
        EXPECT_EQ(item.originalBytes, 2'400'000);
        EXPECT_EQ(item.compressedBytes, 680'000);
        EXPECT_EQ(item.crop, CropChoice::centred());
    }
    ASSERT_EQ(model->presets().customPresets().size(), 2);
    EXPECT_EQ(model->presets().customPresets()[0].name, QStringLiteral("Portfolio JPEG"));
    EXPECT_EQ(model->presets().customPresets()[1].name, QStringLiteral("Shopify 2048"));
    EXPECT_NE(model->presets().customPresets()[0].id, model->presets().customPresets()[1].id);
}

TEST(RailSampleModel, WorkingPicturesAreProcessingWithoutASize)
{
    MemoryDefaultsStore store;
    const std::unique_ptr<AppModel> model = RailProof{.isWorking = true}.makeModel(store);
    EXPECT_TRUE(model->snapshot().isProcessing);
    for (const BatchItem& item : model->snapshot().items) {
        EXPECT_TRUE(item.status.is(ItemStatus::Kind::processing));
        EXPECT_EQ(item.compressedBytes, std::nullopt);
    }
}

TEST(RailSampleModel, TheProofsFieldsReachTheBatchButNotTheSavedPresets)
{
    MemoryDefaultsStore store;
    const Watermark mark = textMark(QStringLiteral("© Proof"));
    const RailProof proof{.format = OutputFormat::png,
                          .shape = SizeShape::fourFive,
                          .watermark = mark,
                          .outputs = OutputRows::starters(),
                          .quality = 0.4,
                          .cropAnchor = CropAnchor::topCentre,
                          .targetBytes = 300'000,
                          .appliesShapeToAll = false};
    const std::unique_ptr<AppModel> model = proof.makeModel(store);
    const CompressionSettings& settings = model->settings();
    EXPECT_EQ(settings.format, OutputFormat::png);
    EXPECT_EQ(settings.resizeWidth, 1080);
    EXPECT_EQ(settings.resizeHeight, 1350);
    EXPECT_FALSE(settings.keepAspectRatio);
    EXPECT_EQ(settings.maxLongEdge, 0);
    EXPECT_DOUBLE_EQ(settings.quality, 0.4);
    EXPECT_EQ(settings.targetBytes, 300'000);
    EXPECT_FALSE(settings.appliesShapeToAll);
    EXPECT_EQ(settings.watermark, mark);
    EXPECT_EQ(settings.outputs.size(), 3);
    EXPECT_EQ(model->snapshot().outputsInTheSet, 3);
    EXPECT_EQ(model->presets().selectedPresetID(), std::nullopt);
    EXPECT_EQ(model->presets().lastAppliedPresetID(), QStringLiteral("web"));

    // The presets hold "web" with the proof's mark, outputs and anchor only.
    CompressionSettings expected;
    RailProof::webPreset().apply(expected);
    expected.watermark = mark;
    expected.outputs = OutputRows::starters();
    expected.cropAnchor = CropAnchor::topCentre;
    for (const CustomPreset& preset : model->presets().customPresets()) {
        EXPECT_EQ(preset.settings, expected) << preset.name.toStdString();
        EXPECT_EQ(preset.createdAtAppVersion, CustomPreset::currentAppVersion());
    }
}

TEST(RailSampleModel, QualityIsWrittenOnlyWhenGivenAndKeepsLossless)
{
    MemoryDefaultsStore store;
    const std::unique_ptr<AppModel> lossless = RailProof{.format = OutputFormat::jxl, .quality = 1.0}.makeModel(store);
    EXPECT_DOUBLE_EQ(lossless->settings().quality, 1.0);
    EXPECT_EQ(lossless->settings().qualityLabel(), QStringLiteral("Lossless"));
    const std::unique_ptr<AppModel> custom = RailProof{.shape = SizeShape::custom}.makeModel(store);
    EXPECT_DOUBLE_EQ(custom->settings().quality, 0.75);
    EXPECT_FALSE(custom->settings().keepAspectRatio);
    EXPECT_EQ(custom->settings().maxLongEdge, 0);
}

TEST(RailSampleModel, EveryViewHasAModelOfItsOwnOnTheGivenStoreOnly)
{
    MemoryDefaultsStore store;
    const QList<SavedWatermark> library{
        SavedWatermark(QUuid::createUuid(), QStringLiteral("Studio"), textMark(QStringLiteral("© Studio")), "1.0")};
    const RailProof proof{.savedWatermarks = library, .layout = MainWindowLayout::list};
    RailProofView first(proof, store);
    RailProofView second(proof, store, [](AppModel& model) { model.settingsEditing().setFormat(OutputFormat::avif); });
    EXPECT_NE(&first.model(), &second.model());
    EXPECT_EQ(first.model().settings().format, OutputFormat::jpeg);
    EXPECT_EQ(second.model().settings().format, OutputFormat::avif);
    EXPECT_EQ(first.model().watermarks().savedWatermarks(), library);
    EXPECT_EQ(&first.model().defaults(), &store);

    // The rail is 300 wide and follows the proof's layout, whatever the store says.
    EXPECT_EQ(first.rail().width(), 300);
    EXPECT_EQ(first.rail().maximumWidth(), 300);
    EXPECT_TRUE(first.rail().scrollArea());
    EXPECT_FALSE(first.rail().element(QStringLiteral("filename")));

    // An edit in one rail stays in its own model.
    first.model().settingsEditing().setQuality(0.3);
    EXPECT_DOUBLE_EQ(second.model().settings().quality, 0.75);
}

TEST(RailSampleModel, OneLayoutPassGivesThePresetPillsEveryRowTheyWrapTo)
{
    // The snapshot run lays a view out once and draws it, with no turn of the event loop between.
    MemoryDefaultsStore store;
    RailProofView view(RailProof(), store, [](AppModel& model) {
        EXPECT_EQ(model.presets().newPresetFromSettings(QStringLiteral("Client proofs, large")), std::nullopt);
    });
    const std::optional<QByteArray> png = Snapshotter::render(view, true, 300, 1000);
    ASSERT_TRUE(png);
    auto* section = view.findChild<PresetSection*>();
    ASSERT_TRUE(section);
    CustomPresetPills* pills = section->pills();
    ASSERT_TRUE(pills);
    // Three presets do not fit side by side in the rail: two rows at least.
    ASSERT_EQ(pills->plan().size.height(), pills->heightForWidth(pills->width()));
    EXPECT_GT(pills->heightForWidth(pills->width()), 2 * PresetPillsPlan::height);
    EXPECT_EQ(pills->height(), pills->heightForWidth(pills->width()));
    // Every ancestor up to the rail's scrolling column is tall enough to show them.
    for (QWidget* widget = pills; widget != view.rail().column(); widget = widget->parentWidget()) {
        const QRect inParent = widget->geometry();
        EXPECT_LE(inParent.bottom(), widget->parentWidget()->height() - 1)
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
}
