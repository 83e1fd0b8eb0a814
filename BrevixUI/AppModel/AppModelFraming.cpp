// The crop session: opening, moving and closing it, the framing it opened with and how Cancel puts
// that framing back, and the values the crop stage reads of the cropping picture.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"

#include "BrevixCore/Pipeline/CodecGeometry.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/Settings/PictureSize.h"

#include <algorithm>

namespace {

const QString cancelCropStep = QStringLiteral("Cancel crop");

} // namespace

void AppModel::croppingItemDidChange(std::optional<int> from)
{
    MainThread::require("AppModel::croppingItemDidChange");
    // Nudges made on the old picture are its own step, committed before the new session starts.
    endCropKeyRun();
    setCropSessionStart(m_croppingItemID ? framingSnapshot(*m_croppingItemID) : std::nullopt);
    m_preview->openedPictureDidChange(from);
}

std::optional<AppModel::FramingSnapshot> AppModel::framingSnapshot(int id) const
{
    const std::optional<BatchItem> found = item(id);
    if (!found)
        return std::nullopt;
    FramingSnapshot record;
    record.id = id;
    record.output = cropOutputID();
    record.crop = found->crop;
    record.crops = found->crops;
    record.orientation = shownOrientation(id);
    record.straighten = currentStraighten(*found);
    record.shape = found->shapeOverride;
    record.box = found->customBox;
    record.owns = found->ownsShape;
    record.size = sizeRecipe(OutputRows::selected(record.output, m_settings));
    return record;
}

void AppModel::openCrop(int id)
{
    MainThread::require("AppModel::openCrop");
    // The session already open on the picture keeps its recorded start.
    setCroppingItemID(id);
}

bool AppModel::canCrop(const BatchItem& item)
{
    // Known unreadable before its turn in the engine too: the intake's check found no picture.
    const bool unreadable = item.diagnosis && item.diagnosis->verdict == Diagnosis::Verdict::fail;
    return !unreadable && !(item.status.is(ItemStatus::Kind::failed) && !item.writeProblem);
}

void AppModel::previewInsteadOfCrop(int id)
{
    MainThread::require("AppModel::previewInsteadOfCrop");
    setCroppingItemID(std::nullopt);
    setKeyboardPicture(id);
    if (m_previewItemID != id) {
        setPreviewItemID(id);
        m_preview->setPreviewZoom(PreviewZoom());
    }
}

void AppModel::cancelCrop()
{
    MainThread::require("AppModel::cancelCrop");
    const std::optional<FramingSnapshot> start = m_cropSessionStart;
    const std::optional<BatchItem> found = start ? item(start->id) : std::nullopt;
    if (!start || !found) {
        setCroppingItemID(std::nullopt);
        return;
    }
    const int id = start->id;
    // Only the rows the record holds are put back: a row the picture gained a crop for during the
    // session keeps it.
    QList<QString> rowsToRestore;
    for (auto row = start->crops.cbegin(); row != start->crops.cend(); ++row) {
        const auto now = found->crops.constFind(row.key());
        if (now == found->crops.cend() || *now != row.value())
            rowsToRestore.append(row.key());
    }
    const bool cropDiffers = found->crop != start->crop;
    const bool orientationDiffers = shownOrientation(id) != start->orientation;
    const bool angleDiffers = currentStraighten(*found) != start->straighten;
    const bool shapeDiffers =
        found->shapeOverride != start->shape || found->customBox != start->box || found->ownsShape != start->owns;
    const bool sizeDiffers = sizeRecipe(OutputRows::selected(start->output, m_settings)) != start->size;
    if (!cropDiffers && rowsToRestore.isEmpty() && !orientationDiffers && !angleDiffers && !shapeDiffers
        && !sizeDiffers) {
        setCroppingItemID(std::nullopt);
        return;
    }
    UndoManager& undo = *m_undoManager;
    undo.beginGroup(cancelCropStep);
    // The main crop is named as such: with extra outputs, a crop without a row would land in the
    // row being edited.
    if (cropDiffers)
        setCropExactly(start->crop, id, std::nullopt);
    for (const QString& row : std::as_const(rowsToRestore))
        setCropExactly(start->crops.value(row), id, row);
    if (orientationDiffers)
        setOrientation(start->orientation.turns, start->orientation.mirrored, id);
    if (angleDiffers)
        straighten(start->straighten, id);
    if (shapeDiffers) {
        if (!m_gestureStart) {
            const std::optional<SizeShape> shape = found->shapeOverride;
            const std::optional<PixelBox> box = found->customBox;
            const bool owns = found->ownsShape;
            registerUndo(cancelCropStep, [shape, box, owns, id](AppModel& model) {
                model.setPictureShape(shape, box, owns, id, cancelCropStep);
            });
        } else {
            setGestureLatestBox(GestureBox{start->shape, start->box, start->owns});
        }
        startShapeTask(start->shape, start->box, start->owns, id);
    }
    if (sizeDiffers)
        applySizeRecipe(start->size, start->output, cancelCropStep);
    undo.setActionName(cancelCropStep);
    undo.endGroup();
    setCroppingItemID(std::nullopt);
}

std::optional<BatchItem> AppModel::croppingItem() const
{
    MainThread::require("AppModel::croppingItem");
    return m_croppingItemID ? item(*m_croppingItemID) : std::nullopt;
}

CropChoice AppModel::editedCrop() const
{
    MainThread::require("AppModel::editedCrop");
    const std::optional<BatchItem> cropping = croppingItem();
    if (!cropping)
        return CropChoice::centred();
    return framedCrop(*cropping, cropOutputID());
}

std::optional<Codec::Framing> AppModel::stageFraming(const BatchItem& item) const
{
    MainThread::require("AppModel::stageFraming");
    if (shownOrientation(item.id) != Orientation() || currentStraighten(item) != 0)
        return std::nullopt;
    return Codec::framing(item.effectiveSettings(m_settings), framedCrop(item, std::nullopt));
}

CropChoice AppModel::framedCrop(const BatchItem& item, const std::optional<QString>& output) const
{
    MainThread::require("AppModel::framedCrop");
    // As a job takes it: one crop position for every output, from the picture's settings in effect.
    const std::optional<CropAnchor> anchor = item.effectiveSettings(m_settings).cropAnchor;
    return output ? item.cropFor(*output, anchor) : item.crop.withBatchAnchor(anchor);
}

double AppModel::shownStraighten() const
{
    MainThread::require("AppModel::shownStraighten");
    if (m_liveStraighten && m_liveStraighten->id == m_croppingItemID)
        return m_liveStraighten->angle;
    const std::optional<BatchItem> cropping = croppingItem();
    return cropping ? cropping->straighten : 0;
}

double AppModel::currentStraighten(const BatchItem& item) const
{
    // An angle sent and not yet published is the one the next edit starts from.
    if (m_liveStraighten && m_liveStraighten->id == item.id)
        return m_liveStraighten->angle;
    return item.straighten;
}

Orientation AppModel::shownOrientation(int id) const
{
    MainThread::require("AppModel::shownOrientation");
    if (m_liveOrientation && m_liveOrientation->id == id)
        return m_liveOrientation->orientation;
    const std::optional<BatchItem> found = item(id);
    return found ? found->orientation : Orientation();
}

void AppModel::setLiveOrientation(std::optional<LiveOrientation> value)
{
    assign(m_liveOrientation, std::move(value), &AppModel::liveOrientationChanged);
}

void AppModel::settleLiveOrientation()
{
    if (!m_liveOrientation)
        return;
    const std::optional<BatchItem> found = item(m_liveOrientation->id);
    if (!found || found->orientation == m_liveOrientation->orientation)
        setLiveOrientation(std::nullopt);
}

std::optional<QSize> AppModel::cropTargetSize() const
{
    MainThread::require("AppModel::cropTargetSize");
    std::optional<BatchItem> picture = croppingItem();
    if (!picture)
        picture = m_preview->previewItem();
    if (!picture && !m_snapshot.items.isEmpty())
        picture = m_snapshot.items.first();
    if (!picture)
        return std::nullopt;
    const std::optional<QSize> size = PictureSize::read(picture->sourceURL);
    if (!size)
        return std::nullopt;
    return shownOrientation(picture->id).size(size->width(), size->height());
}

QList<CropStageShape> AppModel::cropShapes() const
{
    MainThread::require("AppModel::cropShapes");
    const std::optional<BatchItem> cropping = croppingItem();
    if (!m_settings.hasOutputs() || !cropping)
        return {};
    const std::optional<QString> edited = cropOutputID();
    QList<CropStageShape> shapes;
    for (const Delivery& delivery : Delivery::all(m_settings)) {
        CropStageShape shape;
        shape.id = delivery.id;
        shape.name = delivery.name;
        shape.ratio = QStringLiteral("Auto");
        const auto output = std::find_if(m_settings.outputs.cbegin(), m_settings.outputs.cend(),
                                       [&delivery](const OutputSpec& row) { return row.id == delivery.id; });
        if (output != m_settings.outputs.cend() && !output->keepAspectRatio && output->resizeWidth >= 1
            && output->resizeHeight >= 1)
            shape.ratio = QString::number(output->resizeWidth) + QStringLiteral(" × ") + QString::number(output->resizeHeight);
        shape.isTouched = cropping->crops.contains(delivery.id);
        shape.isSelected = delivery.id == edited;
        shapes.append(shape);
    }
    return shapes;
}

bool AppModel::locksAspect(const BatchItem& item) const
{
    MainThread::require("AppModel::locksAspect");
    if (effectiveSettings(item).sizeShape() != SizeShape::custom)
        return true;
    return m_cropLocksAspect;
}
