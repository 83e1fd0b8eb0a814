// How one picture's own shape and own settings combine with the batch settings.

#include "BrevixCore/Batch/BatchItem.h"

#include "BrevixCore/Settings/CompressionSettings.h"

BatchItem::JobInputs BatchItem::jobInputs() const
{
    return {shapeOverride, customBox, ownsShape, orientation, straighten, ownSettings};
}

CompressionSettings BatchItem::effectiveSettings(const CompressionSettings& batch) const
{
    // While the batch has extra output rows, each row's size replaces whatever size the picture
    // had, and the picture's own settings wait, unchanged, until the rows are gone.
    if (batch.hasOutputs())
        return batch.appliesShapeToAll ? batch : applyShape(batch);
    const CompressionSettings shaped = ownsShape || !batch.appliesShapeToAll ? applyShape(batch) : batch;
    return ownSettings.applied(shaped);
}

CompressionSettings BatchItem::applyShape(const CompressionSettings& settings) const
{
    CompressionSettings result = settings;
    const SizeShape shape = shapeOverride.value_or(SizeShape::automatic);
    const std::optional<PixelBox> fixedBox = box(shape);
    if (shape == SizeShape::custom && customBox) {
        result.shapeChoice = SizeShape::custom;
        result.keepAspectRatio = false;
        result.maxLongEdge = 0;
        // Held to the sides any box of the settings may have, like a box read from a preset.
        result.resizeWidth = SettingsBounds::boxSide(customBox->width);
        result.resizeHeight = SettingsBounds::boxSide(customBox->height);
    } else if (fixedBox) {
        result.shapeChoice = shape;
        result.keepAspectRatio = false;
        result.maxLongEdge = 0;
        result.resizeWidth = fixedBox->width;
        result.resizeHeight = fixedBox->height;
    } else {
        // No shape, the automatic one, or a custom shape whose box is missing: the picture keeps
        // its proportions and the batch's long-edge limit.
        result.shapeChoice = SizeShape::automatic;
        result.keepAspectRatio = true;
    }
    return result;
}
