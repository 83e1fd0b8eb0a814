// Shapes outside the crop stage's own edits: the rail's shape and custom size for the batch (or
// the output row it edits) and its switch whether that shape applies to every picture; the picture
// scope's own shape; and one picture's framing handed to every picture of the batch.

#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"

#include "BrevixCore/Engine/EngineCore.h"

namespace {

const QString applyToAllStep = QStringLiteral("Apply to all");

// The number of pictures whose crop or shape differs between two states of the batch.
int picturesReframed(const BatchSnapshot& before, const BatchSnapshot& after)
{
    QHash<int, const BatchItem*> old;
    for (const BatchItem& item : before.items)
        old.insert(item.id, &item);
    int count = 0;
    for (const BatchItem& item : after.items) {
        const BatchItem* was = old.value(item.id);
        if (was
            && (was->crop != item.crop || was->shapeOverride != item.shapeOverride || was->customBox != item.customBox
                || was->ownsShape != item.ownsShape))
            ++count;
    }
    return count;
}

} // namespace

void AppModelFraming::setBatchShape(SizeShape shape)
{
    MainThread::require("AppModelFraming::setBatchShape");
    CompressionSettings view = model().outputRows().outputView();
    // A custom size starts from the picture's own.
    if (shape == SizeShape::custom && view.sizeShape() == SizeShape::automatic) {
        if (const std::optional<QSize> size = cropTargetSize()) {
            view.resizeWidth = size->width();
            view.resizeHeight = size->height();
        }
    }
    view.apply(shape);
    model().settingsEditing().applySizeRecipe(model().settingsEditing().sizeRecipe(view), model().outputRows().selectedOutputID(), QStringLiteral("Crop"));
}

void AppModelFraming::setBatchCustomSize(int width, int height)
{
    MainThread::require("AppModelFraming::setBatchCustomSize");
    CompressionSettings view = model().outputRows().outputView();
    view.resizeWidth = width;
    view.resizeHeight = height;
    model().settingsEditing().applySizeRecipe(SizeRecipe{view.sizeShape(), width, height, view.maxLongEdge}, model().outputRows().selectedOutputID(),
                    QStringLiteral("Crop"));
}

void AppModelFraming::setAppliesShapeToAll(bool on)
{
    MainThread::require("AppModelFraming::setAppliesShapeToAll");
    CompressionSettings view = model().outputRows().outputView();
    if (view.appliesShapeToAll == on)
        return;
    const bool old = view.appliesShapeToAll;
    model().undoing().registerUndo(applyToAllStep, [old](AppModel& model) { model.framing().setAppliesShapeToAll(old); });
    view.appliesShapeToAll = on;
    model().outputRows().updateSelectedOutput(view);
}

void AppModelFraming::setShape(SizeShape shape)
{
    MainThread::require("AppModelFraming::setShape");
    const std::optional<BatchItem> focused = model().ownSettings().focusedPicture();
    if (!model().ownSettings().isPictureScope() || !focused)
        return;
    const CompressionSettings effective = focused->effectiveSettings(model().settings());
    std::optional<PixelBox> box = focused->customBox;
    // Custom starts from the size in effect: the fixed shape's, or the picture's own under Auto.
    if (shape == SizeShape::custom && effective.sizeShape() != SizeShape::custom) {
        if (effective.sizeShape() != SizeShape::automatic) {
            box = PixelBox{effective.resizeWidth, effective.resizeHeight};
        } else if (const std::optional<QSize> size = cropTargetSize()) {
            box = PixelBox{size->width(), size->height()};
        }
    }
    requestPictureShape(shape, box, shapeOwnership(), focused->id, QStringLiteral("Shape"));
}

void AppModelFraming::setOwnCustomSize(int width, int height)
{
    MainThread::require("AppModelFraming::setOwnCustomSize");
    const std::optional<BatchItem> focused = model().ownSettings().focusedPicture();
    if (!model().ownSettings().isPictureScope() || !focused)
        return;
    requestPictureShape(SizeShape::custom, PixelBox{width, height}, shapeOwnership(), focused->id,
                        QStringLiteral("Crop"));
}

void AppModelFraming::useBatchShape()
{
    MainThread::require("AppModelFraming::useBatchShape");
    const std::optional<BatchItem> focused = model().ownSettings().focusedPicture();
    if (!focused || !focused->ownsShape)
        return;
    requestPictureShape(std::nullopt, focused->customBox, false, focused->id, QStringLiteral("Use Batch"));
}

void AppModelFraming::applyFramingToAll(const CropChoice& crop, const BatchItem& from)
{
    MainThread::require("AppModelFraming::applyFramingToAll");
    QList<FramingRecord> records;
    for (const BatchItem& item : std::as_const(model().snapshot().items))
        records.append(FramingRecord{item.id, item.crop, item.shapeOverride, item.customBox, item.ownsShape});
    const bool shapeToAll = from.ownsShape && model().settings().appliesShapeToAll && !model().settings().hasOutputs();
    const SizeRecipe recipe = model().settingsEditing().sizeRecipe(model().settings());
    // Filed before the batch settings change, so the one step puts both back.
    if (!records.isEmpty()) {
        model().undoing().registerUndo(applyToAllStep, [records, shapeToAll, recipe](AppModel& model) {
            model.framing().restoreFramings(records, shapeToAll, recipe);
        });
    }
    if (shapeToAll) {
        // The batch takes the picture's shape and size; below, every picture gives up its own.
        const CompressionSettings effective = from.effectiveSettings(model().settings());
        CompressionSettings batch = model().settings();
        batch.apply(effective.sizeShape());
        batch.resizeWidth = effective.resizeWidth;
        batch.resizeHeight = effective.resizeHeight;
        batch.maxLongEdge = effective.maxLongEdge;
        model().applySettings(batch);
    }
    const std::optional<SizeShape> shape = shapeToAll ? std::nullopt : from.shapeOverride;
    const std::optional<PixelBox> box = shapeToAll ? std::nullopt : from.customBox;
    // The engine's own answer counts a picture given both a crop and a shape twice; the notice
    // counts pictures, so they are counted here, around the change, on the engine's thread.
    const QFuture<int> reframed = model().engine()->onEngine([crop, shape, box](EngineCore& core) {
        const BatchSnapshot before = core.snapshot();
        core.applyFramingToAll(crop, shape, box);
        return picturesReframed(before, core.snapshot());
    });
    const int id = from.id;
    model().afterEngine(reframed, [this, id](int count) {
        model().ownSettings().remeasure(id);
        if (count < 1) {
            model().post(std::nullopt);
            return;
        }
        model().post(QStringLiteral("Applied the framing to %1 image%2.").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")));
    });
}

void AppModelFraming::restoreFramings(const QList<FramingRecord>& records, bool shapeToAll, const SizeRecipe& recipe)
{
    MainThread::require("AppModelFraming::restoreFramings");
    UndoManager& undo = *model().undoing().undoManager();
    undo.beginGroup(applyToAllStep);
    for (const FramingRecord& record : records) {
        // The main crop, named as such: with extra outputs a crop without a row would land in the
        // row the stage edits.
        setCropExactly(record.crop, record.id, std::nullopt);
        requestPictureShape(record.shape, record.box, record.owns, record.id, applyToAllStep);
    }
    if (shapeToAll)
        model().settingsEditing().applySizeRecipe(recipe, std::nullopt, applyToAllStep);
    // The steps filed inside are its redo.
    undo.setActionName(applyToAllStep);
    undo.endGroup();
}
