// The crop session: opening, moving and closing it, the framing it opened with and how Cancel puts
// that framing back, and the values the crop stage reads of the cropping picture.

#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"

#include "BrevixCore/Pipeline/CodecGeometry.h"
#include "BrevixCore/Settings/Delivery.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/Settings/PictureSize.h"

#include <algorithm>

namespace {

// One label for the undo group, the shape and size steps filed inside it and the action name, so
// undoing a cancel and redoing it read the same.
const QString cancelCropStep = QStringLiteral("Cancel crop");

} // namespace

// Expects the model's cropping id to be the new one already, since the session record below is
// taken from it; the previous picture comes in as the argument and goes to the preview.
void AppModelFraming::croppingItemDidChange(std::optional<int> from)
{
    MainThread::require("AppModelFraming::croppingItemDidChange");
    // Nudges made on the old picture are its own step, committed before the new session starts.
    endCropKeyRun();
    // Closing the crop, or an id with no item behind it, clears the record. cancelCrop then has
    // nothing to put back and just closes.
    setCropSessionStart(model().croppingItemID() ? framingSnapshot(*model().croppingItemID()) : std::nullopt);
    model().preview().openedPictureDidChange(from);
}

// Gathers everything cancelCrop compares and restores. An id that is not in the batch gives no
// record.
std::optional<AppModelFraming::FramingSnapshot> AppModelFraming::framingSnapshot(int id) const
{
    const std::optional<BatchItem> found = model().item(id);
    if (!found)
        return std::nullopt;
    FramingSnapshot record;
    record.id = id;
    record.output = model().outputRows().cropOutputID();
    record.crop = found->crop;
    record.crops = found->crops;
    // Orientation and angle are read through their live values, as edits may still be on their
    // way. With a live angle of 2.5 over an item still at 0, the record holds 2.5; holding 0 would
    // make a cancel take back an edit from before the session.
    record.orientation = shownOrientation(id);
    record.straighten = currentStraighten(*found);
    record.shape = found->shapeOverride;
    record.box = found->customBox;
    record.owns = found->ownsShape;
    // The size belongs to the row edited at opening. That row's id is kept in the record, so a
    // cancel compares and writes the same row even if another one is being edited by then.
    record.size = model().settingsEditing().sizeRecipe(OutputRows::selected(record.output, model().settings()));
    return record;
}

void AppModelFraming::openCrop(int id)
{
    MainThread::require("AppModelFraming::openCrop");
    // The session already open on the picture keeps its recorded start.
    model().setCroppingItemID(id);
}

bool AppModelFraming::canCrop(const BatchItem& item)
{
    // Known unreadable before its turn in the engine too: the intake's check found no picture.
    const bool unreadable = item.diagnosis && item.diagnosis->verdict == Diagnosis::Verdict::fail;
    // A failed picture can still be cropped when its failure was a write problem, because the
    // picture itself was readable. A failure without one rules it out.
    return !unreadable && !(item.status.is(ItemStatus::Kind::failed) && !item.writeProblem);
}

// Ends the session without putting its start back: edits made so far stay. Only cancelCrop
// restores.
void AppModelFraming::previewInsteadOfCrop(int id)
{
    MainThread::require("AppModelFraming::previewInsteadOfCrop");
    model().setCroppingItemID(std::nullopt);
    model().selecting().setKeyboardPicture(id);
    // The zoom goes back to its default only when another picture comes up; a picture already in
    // the preview keeps its zoom.
    if (model().previewItemID() != id) {
        model().setPreviewItemID(id);
        model().preview().setPreviewZoom(PreviewZoom());
    }
}

// Compares the picture as it is now with the session's record and writes back only the parts that
// differ, as one undo step, then closes the session. Every path closes it, including those with
// nothing to restore.
void AppModelFraming::cancelCrop()
{
    MainThread::require("AppModelFraming::cancelCrop");
    // Both are copies: closing replaces the session record, and the picture's values from before
    // the restore are needed below for the shape's inverse.
    const std::optional<FramingSnapshot> start = m_cropSessionStart;
    const std::optional<BatchItem> found = start ? model().item(start->id) : std::nullopt;
    if (!start || !found) {
        model().setCroppingItemID(std::nullopt);
        return;
    }
    const int id = start->id;
    // Only the rows the record holds are put back: a row the picture gained a crop for during the
    // session keeps it.
    QList<QString> rowsToRestore;
    // Example: the record has crops for rows A and B, the picture now has an unchanged A and a new
    // C. A is equal and skipped, B is missing and restored, C is never looked at.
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
    const bool sizeDiffers = model().settingsEditing().sizeRecipe(OutputRows::selected(start->output, model().settings())) != start->size;
    // Leaves before the group is opened, so cancelling an untouched session files no empty undo
    // step.
    if (!cropDiffers && rowsToRestore.isEmpty() && !orientationDiffers && !angleDiffers && !shapeDiffers
        && !sizeDiffers) {
        model().setCroppingItemID(std::nullopt);
        return;
    }
    UndoManager& undo = *model().undoing().undoManager();
    // From here to endGroup there must be no early return, or the group would stay open and take
    // in later edits.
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
        // An open gesture files the shape itself: commitCropGesture compares the latest box with
        // the gesture's start. Outside a gesture the inverse is filed here, with the shape, box
        // and ownership the picture had before the cancel.
        if (!m_gestureStart) {
            const std::optional<SizeShape> shape = found->shapeOverride;
            const std::optional<PixelBox> box = found->customBox;
            const bool owns = found->ownsShape;
            model().undoing().registerUndo(cancelCropStep, [shape, box, owns, id](AppModel& model) {
                model.framing().setPictureShape(shape, box, owns, id, cancelCropStep);
            });
        } else {
            setGestureLatestBox(GestureBox{start->shape, start->box, start->owns});
        }
        // Sent in both cases; the branches above differ only in who files the undo step.
        startShapeTask(start->shape, start->box, start->owns, id);
    }
    if (sizeDiffers)
        model().settingsEditing().applySizeRecipe(start->size, start->output, cancelCropStep);
    // Set after the inner steps, which file under names of their own, so the whole group carries
    // the cancel's name.
    undo.setActionName(cancelCropStep);
    undo.endGroup();
    model().setCroppingItemID(std::nullopt);
}

std::optional<BatchItem> AppModelFraming::croppingItem() const
{
    MainThread::require("AppModelFraming::croppingItem");
    // The id alone is not enough: one whose item is no longer in the batch counts as no cropping
    // picture.
    return model().croppingItemID() ? model().item(*model().croppingItemID()) : std::nullopt;
}

// The crop of the row being edited, or the main crop when no row is. Without a cropping picture it
// is the centred crop, so callers need no check of their own.
CropChoice AppModelFraming::editedCrop() const
{
    MainThread::require("AppModelFraming::editedCrop");
    const std::optional<BatchItem> cropping = croppingItem();
    if (!cropping)
        return CropChoice::centred();
    return framedCrop(*cropping, model().outputRows().cropOutputID());
}

// Answers only for a picture in its default orientation and at angle 0, live values included; an
// angle of 0.5 already gives none. It uses the main crop, whichever row is being edited.
std::optional<Codec::Framing> AppModelFraming::stageFraming(const BatchItem& item) const
{
    MainThread::require("AppModelFraming::stageFraming");
    if (shownOrientation(item.id) != Orientation() || currentStraighten(item) != 0)
        return std::nullopt;
    return Codec::framing(item.effectiveSettings(model().settings()), framedCrop(item, std::nullopt));
}

CropChoice AppModelFraming::framedCrop(const BatchItem& item, const std::optional<QString>& output) const
{
    MainThread::require("AppModelFraming::framedCrop");
    // As a job takes it: one crop position for every output, from the picture's settings in effect.
    const std::optional<CropAnchor> anchor = item.effectiveSettings(model().settings()).cropAnchor;
    return output ? item.cropFor(*output, anchor) : item.crop.withBatchAnchor(anchor);
}

double AppModelFraming::shownStraighten() const
{
    MainThread::require("AppModelFraming::shownStraighten");
    // With no cropping picture the id comparison is false, so a live angle left from another
    // picture is not shown and the result is 0.
    if (m_liveStraighten && m_liveStraighten->id == model().croppingItemID())
        return m_liveStraighten->angle;
    const std::optional<BatchItem> cropping = croppingItem();
    return cropping ? cropping->straighten : 0;
}

// Unlike shownStraighten, this works for any item, whether or not it is the one being cropped.
double AppModelFraming::currentStraighten(const BatchItem& item) const
{
    // An angle sent and not yet published is the one the next edit starts from.
    if (m_liveStraighten && m_liveStraighten->id == item.id)
        return m_liveStraighten->angle;
    return item.straighten;
}

// A live orientation wins over the item's own for the same picture; an unknown id gives the
// default orientation.
Orientation AppModelFraming::shownOrientation(int id) const
{
    MainThread::require("AppModelFraming::shownOrientation");
    if (m_liveOrientation && m_liveOrientation->id == id)
        return m_liveOrientation->orientation;
    const std::optional<BatchItem> found = model().item(id);
    return found ? found->orientation : Orientation();
}

void AppModelFraming::setLiveOrientation(std::optional<LiveOrientation> value)
{
    assign(m_liveOrientation, std::move(value), &AppModelFraming::liveOrientationChanged);
}

// Drops the live orientation once the item has caught up with it or is gone. Until they match it
// stays, otherwise the picture would fall back to its old orientation for a moment; once they
// match, clearing it changes nothing that is shown.
void AppModelFraming::settleLiveOrientation()
{
    if (!m_liveOrientation)
        return;
    const std::optional<BatchItem> found = model().item(m_liveOrientation->id);
    if (!found || found->orientation == m_liveOrientation->orientation)
        setLiveOrientation(std::nullopt);
}

// Falls back from the cropping picture to the previewed one, then to the first in the batch. A
// size from here therefore does not prove that a crop session is open, which is why canNudgeCrop
// checks for the picture as well.
std::optional<QSize> AppModelFraming::cropTargetSize() const
{
    MainThread::require("AppModelFraming::cropTargetSize");
    std::optional<BatchItem> picture = croppingItem();
    if (!picture)
        picture = model().preview().previewItem();
    if (!picture && !model().snapshot().items.isEmpty())
        picture = model().snapshot().items.first();
    if (!picture)
        return std::nullopt;
    const std::optional<QSize> size = PictureSize::read(picture->sourceURL);
    if (!size)
        return std::nullopt;
    // The size read from the source knows nothing of edits, so the shown orientation is applied to
    // get the sides as the stage has them.
    return shownOrientation(picture->id).size(size->width(), size->height());
}

QList<CropStageShape> AppModelFraming::cropShapes() const
{
    MainThread::require("AppModelFraming::cropShapes");
    const std::optional<BatchItem> cropping = croppingItem();
    if (!model().settings().hasOutputs() || !cropping)
        return {};
    const std::optional<QString> edited = model().outputRows().cropOutputID();
    QList<CropStageShape> shapes;
    for (const Delivery& delivery : Delivery::all(model().settings())) {
        CropStageShape shape;
        shape.id = delivery.id;
        shape.name = delivery.name;
        shape.ratio = QStringLiteral("Auto");
        const auto output = std::find_if(model().settings().outputs.cbegin(), model().settings().outputs.cend(),
                                       [&delivery](const OutputSpec& row) { return row.id == delivery.id; });
        // Only a row that gives up its aspect ratio and sets both sides has a fixed shape: 1200
        // and 800 read "1200 × 800", while 1200 and 0 stay "Auto". So does a delivery with no
        // matching output row.
        if (output != model().settings().outputs.cend() && !output->keepAspectRatio && output->resizeWidth >= 1
            && output->resizeHeight >= 1)
            shape.ratio = QString::number(output->resizeWidth) + QStringLiteral(" × ") + QString::number(output->resizeHeight);
        // A stored crop counts as touched, even one equal to the main crop. When no row is being
        // edited, no shape is selected.
        shape.isTouched = cropping->crops.contains(delivery.id);
        shape.isSelected = delivery.id == edited;
        shapes.append(shape);
    }
    return shapes;
}

bool AppModelFraming::locksAspect(const BatchItem& item) const
{
    MainThread::require("AppModelFraming::locksAspect");
    // The stored choice counts only for a custom shape; with any other shape the aspect is locked
    // whatever m_cropLocksAspect says.
    if (model().outputRows().effectiveSettings(item).sizeShape() != SizeShape::custom)
        return true;
    return m_cropLocksAspect;
}

void AppModelFraming::setCropShapeID(std::optional<QString> value)
{
    assign(m_cropShapeID, std::move(value), &AppModelFraming::cropShapeIDChanged);
}

void AppModelFraming::setCropSessionStart(std::optional<FramingSnapshot> value)
{
    assign(m_cropSessionStart, std::move(value), &AppModelFraming::cropSessionStartChanged);
}

void AppModelFraming::setLiveStraighten(std::optional<LiveStraighten> value)
{
    assign(m_liveStraighten, std::move(value), &AppModelFraming::liveStraightenChanged);
}

// Stores the handle without a change signal and without cancelling the run it replaces; nudgeCrop
// and endCropKeyRun cancel that one first.
void AppModelFraming::setCropKeyRun(TaskHandle value)
{
    MainThread::require("AppModelFraming::setCropKeyRun");
    m_cropKeyRun = std::move(value);
}

// Emits no signal either. It must be cleared together with the run, since nudges and menu commands
// prefer this crop to the picture's own.
void AppModelFraming::setCropKeyLatest(std::optional<CropChoice> value)
{
    MainThread::require("AppModelFraming::setCropKeyLatest");
    m_cropKeyLatest = std::move(value);
}

// A value here means a gesture is open: beginCropGesture refuses a second one, and
// commitCropGesture does nothing without it.
void AppModelFraming::setGestureStart(std::optional<GestureStart> value)
{
    assign(m_gestureStart, std::move(value), &AppModelFraming::gestureStartChanged);
}

void AppModelFraming::setGestureLatestBox(std::optional<GestureBox> value)
{
    assign(m_gestureLatestBox, std::move(value), &AppModelFraming::gestureLatestBoxChanged);
}

void AppModelFraming::setGestureLatestStraighten(std::optional<double> value)
{
    assign(m_gestureLatestStraighten, std::move(value), &AppModelFraming::gestureLatestStraightenChanged);
}

// May stay empty through a gesture; the commit then takes the edited crop instead.
void AppModelFraming::setGestureLatest(std::optional<CropChoice> value)
{
    assign(m_gestureLatest, std::move(value), &AppModelFraming::gestureLatestChanged);
}

void AppModelFraming::setCropLocksAspect(bool value)
{
    assign(m_cropLocksAspect, std::move(value), &AppModelFraming::cropLocksAspectChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelFraming.cpp"
