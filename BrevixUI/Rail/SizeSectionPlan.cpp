/*
 * Builds each list of Size controls from plain facts, appending parts in display order, so equal
 * facts give equal lists. The batch list chooses its branch through batchShape, while the picture
 * list takes the shape already in effect as given. The number beside each part is the gap above
 * it, and the first part gets 0.
 */
#include "BrevixUI/Rail/SizeSectionPlan.h"

#include <algorithm>

namespace {

bool hasLabel(const std::optional<QString>& label)
{
    return label && !label->isEmpty();
}

}

SizeShape SizeSectionPlan::batchShape(const BatchSizeFacts& facts)
{
    // An edited shape can still be custom while apply-to-all is off. Reading it as Auto here keeps
    // its fields and the crop start out of the list.
    return facts.appliesShapeToAll ? facts.shape : SizeShape::automatic;
}

QList<SizeSectionElement> SizeSectionPlan::batch(const BatchSizeFacts& facts)
{
    using P = SizeSectionPart;
    QList<SizeSectionElement> list{{P::applyToAll, 0}};
    if (facts.appliesShapeToAll)
        list.append({P::shapePills, sectionGap});
    // With apply-to-all off and custom edited, this is Auto: the list becomes applyToAll,
    // longEdgeRow, longEdgeSlider, with no crop-start row.
    const SizeShape shape = batchShape(facts);
    switch (shape) {
    case SizeShape::automatic:
        list.append({P::longEdgeRow, sectionGap});
        list.append({P::longEdgeSlider, 0});
        // A picture's own custom or fixed shape is written at its box: the limit shown here does
        // not reach it, and the rail says so rather than let the limit seem to hold for all.
        if (facts.limitsLongEdge && facts.picturesKeepingExactSize > 0)
            list.append({P::exactSizeNote, 0});
        break;
    case SizeShape::custom:
        list.append({P::customSize, sectionGap});
        break;
    default:
        if (facts.appliesShapeToAll && hasLabel(facts.exactSizeLabel))
            list.append({P::sizeHint, 0});
        break;
    }
    if (shape != SizeShape::automatic) {
        list.append({P::cropStartRow, sectionGap});
        if (facts.hasCropAnchor)
            list.append({P::cropStartGrid, gridGap});
    }
    return list;
}

QList<SizeSectionElement> SizeSectionPlan::picture(const PictureSizeFacts& facts)
{
    using P = SizeSectionPart;
    QList<SizeSectionElement> list{{P::shapePills, 0}};
    // Both facts are needed: with no shape applied to all, the picture's own shape differs from
    // nothing shared.
    if (facts.ownsShape && facts.batchAppliesShapeToAll)
        list.append({P::shapeNote, 0});
    switch (facts.shape) {
    case SizeShape::automatic:
        list.append({P::longEdgeRow, sectionGap});
        list.append({P::longEdgeSlider, 0});
        if (facts.ownsLongEdge)
            list.append({P::longEdgeNote, 0});
        break;
    case SizeShape::custom:
        list.append({P::customSize, sectionGap});
        break;
    default:
        if (hasLabel(facts.exactSizeLabel))
            list.append({P::sizeHint, 0});
        break;
    }
    return list;
}

QString SizeSectionPlan::exactSizeNote(int pictures)
{
    // Any other count takes the plural, 0 included, but batch() adds this line only above 0.
    if (pictures == 1)
        return QStringLiteral("1 picture with its own shape keeps its exact size");
    return QString::number(pictures) + QStringLiteral(" pictures with their own shape keep their exact size");
}

bool SizeSectionPlan::contains(const QList<SizeSectionElement>& elements, SizeSectionPart part)
{
    return std::any_of(elements.cbegin(), elements.cend(),
                       [part](const SizeSectionElement& e) { return e.part == part; });
}
