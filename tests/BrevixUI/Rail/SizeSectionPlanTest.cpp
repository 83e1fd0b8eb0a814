// Which controls the Size group shows for the batch and for one picture.
#include "BrevixUI/Rail/SizeSectionPlan.h"

#include <gtest/gtest.h>

namespace {

using P = SizeSectionPart;

QList<P> parts(const QList<SizeSectionElement>& elements)
{
    QList<P> list;
    for (const SizeSectionElement& e : elements)
        list.append(e.part);
    return list;
}

const QString portrait = QStringLiteral("1080 × 1350 px");

}

TEST(SizeSectionPlan, BatchByShapeAndSwitches)
{
    struct Case
    {
        const char* name;
        BatchSizeFacts facts;
        QList<P> parts;
    };
    const Case cases[] = {
        {"auto", {true, SizeShape::automatic, std::nullopt, false},
         {P::applyToAll, P::shapePills, P::longEdgeRow, P::longEdgeSlider}},
        // A crop start left over from another shape does not show under Auto.
        {"auto with a crop start", {true, SizeShape::automatic, std::nullopt, true},
         {P::applyToAll, P::shapePills, P::longEdgeRow, P::longEdgeSlider}},
        {"custom", {true, SizeShape::custom, std::nullopt, false},
         {P::applyToAll, P::shapePills, P::customSize, P::cropStartRow}},
        {"4:5", {true, SizeShape::fourFive, portrait, false},
         {P::applyToAll, P::shapePills, P::sizeHint, P::cropStartRow}},
        {"4:5 cropping from a spot", {true, SizeShape::fourFive, portrait, true},
         {P::applyToAll, P::shapePills, P::sizeHint, P::cropStartRow, P::cropStartGrid}},
        {"square without a label", {true, SizeShape::square, QString(), false},
         {P::applyToAll, P::shapePills, P::cropStartRow}},
        // Off: the shapes are the pictures' own; the long edge whatever the stored shape.
        {"apply to all off", {false, SizeShape::fourFive, portrait, true},
         {P::applyToAll, P::longEdgeRow, P::longEdgeSlider}},
        {"apply to all off, custom", {false, SizeShape::custom, std::nullopt, false},
         {P::applyToAll, P::longEdgeRow, P::longEdgeSlider}},
        // Pictures sized to a box of their own are not held to the limit, and the rail says so;
        // with no limit there is nothing to set them apart from.
        {"a limit and pictures of their own size", {false, SizeShape::automatic, std::nullopt, false, true, 2},
         {P::applyToAll, P::longEdgeRow, P::longEdgeSlider, P::exactSizeNote}},
        {"no limit, pictures of their own size", {false, SizeShape::automatic, std::nullopt, false, false, 2},
         {P::applyToAll, P::longEdgeRow, P::longEdgeSlider}},
        {"a limit, no picture of its own size", {true, SizeShape::automatic, std::nullopt, false, true, 0},
         {P::applyToAll, P::shapePills, P::longEdgeRow, P::longEdgeSlider}},
        {"custom for all hides the limit", {true, SizeShape::custom, std::nullopt, false, true, 3},
         {P::applyToAll, P::shapePills, P::customSize, P::cropStartRow}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parts(SizeSectionPlan::batch(c.facts)), c.parts) << c.name;
}

TEST(SizeSectionPlan, TheExactSizeNoteCountsPictures)
{
    EXPECT_EQ(SizeSectionPlan::exactSizeNote(1), QStringLiteral("1 picture with its own shape keeps its exact size"));
    EXPECT_EQ(SizeSectionPlan::exactSizeNote(3),
              QStringLiteral("3 pictures with their own shape keep their exact size"));
}

TEST(SizeSectionPlan, BatchPaddings)
{
    const QList<SizeSectionElement> elements =
        SizeSectionPlan::batch({true, SizeShape::fourFive, portrait, true});
    const QList<SizeSectionElement> expected{
        {P::applyToAll, 0}, {P::shapePills, 12}, {P::sizeHint, 0}, {P::cropStartRow, 12}, {P::cropStartGrid, 8}};
    EXPECT_EQ(elements, expected);
    EXPECT_EQ(SizeSectionPlan::batch({true, SizeShape::automatic, std::nullopt, false})[2],
              (SizeSectionElement{P::longEdgeRow, 12}));
}

TEST(SizeSectionPlan, PictureByShapeAndOwnValues)
{
    struct Case
    {
        const char* name;
        PictureSizeFacts facts;
        QList<P> parts;
    };
    const Case cases[] = {
        {"auto", {SizeShape::automatic, std::nullopt, false, true, false},
         {P::shapePills, P::longEdgeRow, P::longEdgeSlider}},
        {"own long edge", {SizeShape::automatic, std::nullopt, false, true, true},
         {P::shapePills, P::longEdgeRow, P::longEdgeSlider, P::longEdgeNote}},
        {"owns its shape under one shape for all", {SizeShape::square, QStringLiteral("1080 × 1080 px"), true, true, false},
         {P::shapePills, P::shapeNote, P::sizeHint}},
        // With a shape per picture its shape is simply its own: nothing to go back to.
        {"owns its shape, shapes per picture", {SizeShape::custom, std::nullopt, true, false, false},
         {P::shapePills, P::customSize}},
        // An own long edge stays unseen under a fixed shape, which sets the size itself.
        {"fixed shape with own long edge", {SizeShape::sixteenNine, QStringLiteral("1920 × 1080 px"), false, true, true},
         {P::shapePills, P::sizeHint}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parts(SizeSectionPlan::picture(c.facts)), c.parts) << c.name;
}
