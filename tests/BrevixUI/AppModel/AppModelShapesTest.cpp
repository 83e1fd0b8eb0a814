#include "FramingFixture.h"

#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixCore/Settings/OutputRows.h"

namespace {

class AppModelShapes : public FramingFixture
{
protected:
    // The picture opened with the rail on its own settings.
    void focusOn(int id)
    {
        model->setPreviewItemID(id);
        model->setRailScope(RailScope::picture);
        ASSERT_TRUE(model->ownSettings().isPictureScope());
    }
};

TEST_F(AppModelShapes, CustomFromAutoStartsFromThePicturesSizeElseFromTheSettings)
{
    model->setPreviewItemID(a);
    model->framing().setOrientation(1, false, a);
    model->framing().setBatchShape(SizeShape::custom);
    EXPECT_EQ(model->settings().sizeShape(), SizeShape::custom);
    EXPECT_EQ(model->settings().resizeWidth, 30);
    EXPECT_EQ(model->settings().resizeHeight, 40);

    auto empty = liveModel();
    empty->framing().setBatchShape(SizeShape::custom);
    EXPECT_EQ(empty->settings().resizeWidth, 1920);
    EXPECT_EQ(empty->settings().resizeHeight, 1080);
}

TEST_F(AppModelShapes, TheApplyToAllSwitchFilesAStepOnlyForAChange)
{
    model->framing().setAppliesShapeToAll(true); // already on
    EXPECT_EQ(steps(), 0);
    model->framing().setAppliesShapeToAll(false);
    EXPECT_FALSE(model->settings().appliesShapeToAll);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Apply to all");
    undo().closeTurnGroup();
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(model->settings().appliesShapeToAll);
}

TEST_F(AppModelShapes, APicturesOwnShapeAndUseBatch)
{
    focusOn(a);
    model->framing().setShape(SizeShape::custom); // from Auto: the picture's own size
    ASSERT_TRUE(sync());
    BatchItem own = onEngine(a);
    EXPECT_EQ(own.shapeOverride, SizeShape::custom);
    EXPECT_EQ(own.customBox, (PixelBox{40, 30}));
    EXPECT_TRUE(own.ownsShape);
    model->framing().setOwnCustomSize(400, 500);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Crop");
    ASSERT_TRUE(sync());
    const int before = steps();

    model->framing().useBatchShape();
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Use Batch");
    ASSERT_TRUE(sync());
    own = onEngine(a);
    EXPECT_FALSE(own.shapeOverride);
    EXPECT_FALSE(own.ownsShape);
    EXPECT_EQ(own.customBox, (PixelBox{400, 500})); // kept for a later return

    model->framing().useBatchShape(); // no longer its own: nothing
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(AppModelShapes, UseBatchSettingsGivesAnOwnedShapeBackInTheSameStep)
{
    focusOn(a);
    model->framing().setShape(SizeShape::fourFive);
    ASSERT_TRUE(sync());
    ASSERT_TRUE(onEngine(a).ownsShape);
    const int before = steps();

    model->ownSettings().useBatchSettings(); // no own settings, only the shape
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Use Batch Settings");
    ASSERT_TRUE(sync());
    EXPECT_FALSE(onEngine(a).ownsShape);
    EXPECT_FALSE(onEngine(a).shapeOverride);

    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_TRUE(onEngine(a).ownsShape);
    EXPECT_EQ(onEngine(a).shapeOverride, SizeShape::fourFive);
}

TEST_F(AppModelShapes, FramingAPictureOwningFourFiveForAllAndOneUndo)
{
    focusOn(b);
    model->framing().setShape(SizeShape::fourFive);
    model->framing().setCrop(cropAt(0.3, 0.3), c);
    model->settingsEditing().setLongEdge(2560);
    ASSERT_TRUE(sync());
    const AppModel::SizeRecipe batchBefore = AppModelSettings::sizeRecipe(model->settings());
    const BatchItem source = *model->item(b);
    ASSERT_TRUE(source.ownsShape);
    const int before = steps();

    model->framing().applyFramingToAll(cropAt(0.7, 0.6), source);
    EXPECT_EQ(model->settings().sizeShape(), SizeShape::fourFive);
    ASSERT_TRUE(waitFor([&] { return model->notice().has_value(); }));
    // Three pictures changed; one of them got a crop and gave up its shape, and counts once.
    EXPECT_EQ(model->notice(), "Applied the framing to 3 images.");
    ASSERT_TRUE(sync());
    for (const int id : {a, b, c}) {
        const BatchItem framed = onEngine(id);
        EXPECT_EQ(framed.crop, cropAt(0.7, 0.6));
        EXPECT_FALSE(framed.ownsShape);
        EXPECT_FALSE(framed.shapeOverride);
    }
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Apply to all");

    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(AppModelSettings::sizeRecipe(model->settings()), batchBefore);
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
    EXPECT_EQ(onEngine(c).crop, cropAt(0.3, 0.3));
    EXPECT_TRUE(onEngine(b).ownsShape);
    EXPECT_EQ(onEngine(b).shapeOverride, SizeShape::fourFive);
}

TEST_F(AppModelShapes, TheNoticeCountsPicturesAndIsClearedWhenNothingChanged)
{
    model->framing().setCrop(cropAt(0.2, 0.2), a);
    model->framing().setCrop(cropAt(0.2, 0.2), b);
    ASSERT_TRUE(sync());
    model->framing().applyFramingToAll(cropAt(0.2, 0.2), *model->item(a));
    ASSERT_TRUE(waitFor([&] { return model->notice().has_value(); }));
    EXPECT_EQ(model->notice(), "Applied the framing to 1 image.");

    model->framing().applyFramingToAll(cropAt(0.2, 0.2), *model->item(a));
    ASSERT_TRUE(waitFor([&] { return !model->notice().has_value(); }));

    auto empty = liveModel();
    empty->post(QStringLiteral("old"));
    empty->framing().applyFramingToAll(cropAt(0.2, 0.2), *model->item(a));
    empty->undoing().undoManager()->closeTurnGroup();
    EXPECT_EQ(empty->undoing().undoManager()->undoCount(), 0);
    ASSERT_TRUE(waitFor([&] { return !empty->notice().has_value(); }));
}

// A custom box against the long-edge limit, through the model: choosing Custom for all starts
// from the open picture's size, and a custom or drawn box is written at its size, never held to
// the limit (which Custom clears and Auto gives back); with one shape for all off, a box drawn on
// the stage is the picture's own and the others keep the limit.
TEST_F(AppModelShapes, ACustomBoxIsWrittenAtItsSizePastTheLongEdgeLimit)
{
    struct Expect
    {
        std::optional<PixelBox> box; // none: the picture keeps its proportions
        int longEdge = 0;
    };
    struct Case
    {
        const char* name;
        bool applyToAll;
        std::function<void(AppModel&, int)> act;
        Expect opened; // the picture whose crop is open
        Expect other;
    };
    const Case cases[] = {
        {"Custom for all", true, [](AppModel& m, int) { m.framing().setBatchShape(SizeShape::custom); },
         {PixelBox{40, 30}, 0}, {PixelBox{40, 30}, 0}},
        {"a size typed for all", true,
         [](AppModel& m, int) {
             m.framing().setBatchShape(SizeShape::custom);
             m.framing().setBatchCustomSize(1129, 3491);
         },
         {PixelBox{1129, 3491}, 0}, {PixelBox{1129, 3491}, 0}},
        {"a box drawn for all", true,
         [](AppModel& m, int id) {
             m.framing().setBatchShape(SizeShape::custom);
             m.framing().setCropBox(1129, 3491, id);
         },
         {PixelBox{1129, 3491}, 0}, {PixelBox{1129, 3491}, 0}},
        {"a box drawn with one shape for all off", false, [](AppModel& m, int id) { m.framing().setCropBox(1129, 3491, id); },
         {PixelBox{1129, 3491}, 0}, {std::nullopt, 2560}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A clean batch: default settings, no picture with a shape of its own, no crop open.
        model->setCroppingItemID(std::nullopt);
        model->applySettings(CompressionSettings());
        for (const BatchItem& item : model->snapshot().items)
            model->framing().setPictureShape(std::nullopt, std::nullopt, false, item.id, QStringLiteral("Crop"));
        ASSERT_TRUE(sync());
        model->settingsEditing().setLongEdge(2560);
        model->framing().setAppliesShapeToAll(c.applyToAll);
        model->setCroppingItemID(a);
        c.act(*model, a);
        ASSERT_TRUE(sync());
        for (const auto& [id, expect] : {std::pair{a, c.opened}, std::pair{b, c.other}}) {
            const CompressionSettings effective = model->item(id)->effectiveSettings(model->settings());
            EXPECT_EQ(!effective.keepAspectRatio, expect.box.has_value()) << id;
            if (expect.box) {
                EXPECT_EQ((PixelBox{effective.resizeWidth, effective.resizeHeight}), *expect.box) << id;
            }
            EXPECT_EQ(effective.maxLongEdge, expect.longEdge) << id;
        }
        // A box larger than the picture: the output keeps within the picture's own 40 x 30.
        const QSize out = model->item(a)->crop.cropSize(40, 30, c.opened.box->width, c.opened.box->height);
        EXPECT_LE(out.width(), 40);
        EXPECT_LE(out.height(), 30);
        // Back to Auto, the batch's limit returns.
        if (c.applyToAll) {
            model->framing().setBatchShape(SizeShape::automatic);
            EXPECT_EQ(model->settings().maxLongEdge, 2560);
        }
    }
}

} // namespace
