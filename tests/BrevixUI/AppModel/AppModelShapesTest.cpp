#include "FramingFixture.h"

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
        ASSERT_TRUE(model->isPictureScope());
    }
};

TEST_F(AppModelShapes, CustomFromAutoStartsFromThePicturesSizeElseFromTheSettings)
{
    model->setPreviewItemID(a);
    model->setOrientation(1, false, a);
    model->setBatchShape(SizeShape::custom);
    EXPECT_EQ(model->settings().sizeShape(), SizeShape::custom);
    EXPECT_EQ(model->settings().resizeWidth, 30);
    EXPECT_EQ(model->settings().resizeHeight, 40);

    auto empty = liveModel();
    empty->setBatchShape(SizeShape::custom);
    EXPECT_EQ(empty->settings().resizeWidth, 1920);
    EXPECT_EQ(empty->settings().resizeHeight, 1080);
}

TEST_F(AppModelShapes, TheApplyToAllSwitchFilesAStepOnlyForAChange)
{
    model->setAppliesShapeToAll(true); // already on
    EXPECT_EQ(steps(), 0);
    model->setAppliesShapeToAll(false);
    EXPECT_FALSE(model->settings().appliesShapeToAll);
    EXPECT_EQ(model->undoMenuTitle(), "Undo Apply to all");
    undo().closeTurnGroup();
    ASSERT_TRUE(undo().undo());
    EXPECT_TRUE(model->settings().appliesShapeToAll);
}

TEST_F(AppModelShapes, APicturesOwnShapeAndUseBatch)
{
    focusOn(a);
    model->setShape(SizeShape::custom); // from Auto: the picture's own size
    ASSERT_TRUE(sync());
    BatchItem own = onEngine(a);
    EXPECT_EQ(own.shapeOverride, SizeShape::custom);
    EXPECT_EQ(own.customBox, (PixelBox{40, 30}));
    EXPECT_TRUE(own.ownsShape);
    model->setOwnCustomSize(400, 500);
    EXPECT_EQ(model->undoMenuTitle(), "Undo Crop");
    ASSERT_TRUE(sync());
    const int before = steps();

    model->useBatchShape();
    EXPECT_EQ(model->undoMenuTitle(), "Undo Use Batch");
    ASSERT_TRUE(sync());
    own = onEngine(a);
    EXPECT_FALSE(own.shapeOverride);
    EXPECT_FALSE(own.ownsShape);
    EXPECT_EQ(own.customBox, (PixelBox{400, 500})); // kept for a later return

    model->useBatchShape(); // no longer its own: nothing
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(AppModelShapes, UseBatchSettingsGivesAnOwnedShapeBackInTheSameStep)
{
    focusOn(a);
    model->setShape(SizeShape::fourFive);
    ASSERT_TRUE(sync());
    ASSERT_TRUE(onEngine(a).ownsShape);
    const int before = steps();

    model->useBatchSettings(); // no own settings, only the shape
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(model->undoMenuTitle(), "Undo Use Batch Settings");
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
    model->setShape(SizeShape::fourFive);
    model->setCrop(cropAt(0.3, 0.3), c);
    model->setLongEdge(2560);
    ASSERT_TRUE(sync());
    const AppModel::SizeRecipe batchBefore = AppModel::sizeRecipe(model->settings());
    const BatchItem source = *model->item(b);
    ASSERT_TRUE(source.ownsShape);
    const int before = steps();

    model->applyFramingToAll(cropAt(0.7, 0.6), source);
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
    EXPECT_EQ(model->undoMenuTitle(), "Undo Apply to all");

    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(AppModel::sizeRecipe(model->settings()), batchBefore);
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
    EXPECT_EQ(onEngine(c).crop, cropAt(0.3, 0.3));
    EXPECT_TRUE(onEngine(b).ownsShape);
    EXPECT_EQ(onEngine(b).shapeOverride, SizeShape::fourFive);
}

TEST_F(AppModelShapes, TheNoticeCountsPicturesAndIsClearedWhenNothingChanged)
{
    model->setCrop(cropAt(0.2, 0.2), a);
    model->setCrop(cropAt(0.2, 0.2), b);
    ASSERT_TRUE(sync());
    model->applyFramingToAll(cropAt(0.2, 0.2), *model->item(a));
    ASSERT_TRUE(waitFor([&] { return model->notice().has_value(); }));
    EXPECT_EQ(model->notice(), "Applied the framing to 1 image.");

    model->applyFramingToAll(cropAt(0.2, 0.2), *model->item(a));
    ASSERT_TRUE(waitFor([&] { return !model->notice().has_value(); }));

    auto empty = liveModel();
    empty->post(QStringLiteral("old"));
    empty->applyFramingToAll(cropAt(0.2, 0.2), *model->item(a));
    empty->undoManager()->closeTurnGroup();
    EXPECT_EQ(empty->undoManager()->undoCount(), 0);
    ASSERT_TRUE(waitFor([&] { return !empty->notice().has_value(); }));
}

} // namespace
