// The framing edits of one picture (crop, turns and mirroring, straightening, shape and box), each
// one undo step filed before its engine call, and the engine tasks that follow them with a
// re-measure and, for a picture already saved, a notice that the saved file is now out of date.

#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"

#include <cmath>

namespace {

// Whether a shape request leaves the picture as it is; no ownership leaves its ownership alone.
bool leavesShape(const BatchItem& item, const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                 std::optional<bool> owns)
{
    return item.shapeOverride == shape && item.customBox == box && (!owns || *owns == item.ownsShape);
}

// A crop with a value that is not a number (a gesture's arithmetic gone wrong) is held to the
// crop's ranges; any other crop is taken as it is.
CropChoice sound(const CropChoice& crop)
{
    if (std::isfinite(crop.anchorX) && std::isfinite(crop.anchorY) && std::isfinite(crop.scale))
        return crop;
    return CropChoice::clamped(crop.anchorX, crop.anchorY, crop.fit, crop.scale);
}

} // namespace

void AppModelFraming::setCrop(const CropChoice& crop, int id, const std::optional<QString>& output)
{
    MainThread::require("AppModelFraming::setCrop");
    setCropExactly(crop, id, output ? output : model().outputRows().cropOutputID());
}

void AppModelFraming::setCropExactly(const CropChoice& given, int id, const std::optional<QString>& output)
{
    MainThread::require("AppModelFraming::setCropExactly");
    const CropChoice crop = sound(given);
    if (m_gestureStart) {
        setGestureLatest(crop);
    } else if (const std::optional<BatchItem> found = model().item(id)) {
        const CropChoice old = output ? found->cropFor(*output) : found->crop;
        // The undo goes back into the very row it was made in, whatever the stage edits by then.
        if (old != crop) {
            model().undoing().registerUndo(QStringLiteral("Crop"),
                         [old, id, output](AppModel& model) { model.framing().setCropExactly(old, id, output); });
        }
    }
    startCropTask(crop, output, id);
}

void AppModelFraming::setOrientation(int turns, bool mirrored, int id)
{
    MainThread::require("AppModelFraming::setOrientation");
    const Orientation wanted(turns, mirrored);
    if (model().item(id)) {
        // From the turns last sent, not the published ones: two quick presses are two turns.
        const Orientation old = shownOrientation(id);
        if (old != wanted) {
            const QString name = old.mirrored != wanted.mirrored ? QStringLiteral("Flip") : QStringLiteral("Turn");
            model().undoing().registerUndo(name, [old, id](AppModel& model) { model.framing().setOrientation(old.turns, old.mirrored, id); });
        }
        setLiveOrientation(LiveOrientation{id, wanted});
    }
    startOrientationTask(wanted, id);
}

void AppModelFraming::turnCroppingPicture(int by)
{
    MainThread::require("AppModelFraming::turnCroppingPicture");
    if (!model().croppingItemID())
        return;
    const Orientation now = shownOrientation(*model().croppingItemID());
    setOrientation(now.turns + by, now.mirrored, *model().croppingItemID());
}

void AppModelFraming::flipCroppingPicture(bool horizontally)
{
    MainThread::require("AppModelFraming::flipCroppingPicture");
    if (!model().croppingItemID())
        return;
    const Orientation now = shownOrientation(*model().croppingItemID());
    const Orientation flipped = horizontally ? now.flippedHorizontally() : now.flippedVertically();
    setOrientation(flipped.turns, flipped.mirrored, *model().croppingItemID());
}

void AppModelFraming::straighten(double angle, int id)
{
    MainThread::require("AppModelFraming::straighten");
    const double clamped = Straighten::clamped(angle);
    // The angle as it was before this edit: one sent and not yet published counts.
    const std::optional<BatchItem> found = model().item(id);
    const double back = found ? currentStraighten(*found) : clamped;
    setLiveStraighten(LiveStraighten{id, clamped});
    // A gesture sends its angle once, when it ends.
    if (m_gestureStart) {
        setGestureLatestStraighten(clamped);
        return;
    }
    if (found && back != clamped) {
        model().undoing().registerUndo(QStringLiteral("Straighten"), [back, id](AppModel& model) { model.framing().straighten(back, id); });
    }
    startStraightenTask(clamped, id);
}

void AppModelFraming::setCropShape(SizeShape shape, int id)
{
    MainThread::require("AppModelFraming::setCropShape");
    const std::optional<BatchItem> found = model().item(id);
    if (!found)
        return;
    requestPictureShape(shape, found->customBox, shapeOwnership(), id, QStringLiteral("Shape"));
}

void AppModelFraming::setCropBox(int width, int height, int id)
{
    MainThread::require("AppModelFraming::setCropBox");
    if (!model().settings().appliesShapeToAll || model().ownSettings().keepsOwnShape(id)) {
        requestPictureShape(SizeShape::custom, PixelBox{width, height}, shapeOwnership(), id, QStringLiteral("Crop"));
        return;
    }
    model().settingsEditing().applySizeRecipe(SizeRecipe{SizeShape::custom, width, height, 0}, model().outputRows().cropOutputID(), QStringLiteral("Crop"));
}

void AppModelFraming::setPictureShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box, bool owns,
                               int id, const QString& actionName)
{
    MainThread::require("AppModelFraming::setPictureShape");
    requestPictureShape(shape, box, owns, id, actionName);
}

void AppModelFraming::requestPictureShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                                   std::optional<bool> owns, int id, const QString& actionName)
{
    const std::optional<BatchItem> found = model().item(id);
    if (found && !leavesShape(*found, shape, box, owns)) {
        if (m_gestureStart) {
            setGestureLatestBox(GestureBox{shape, box, owns});
        } else {
            const std::optional<SizeShape> oldShape = found->shapeOverride;
            const std::optional<PixelBox> oldBox = found->customBox;
            const bool oldOwns = found->ownsShape;
            model().undoing().registerUndo(actionName, [oldShape, oldBox, oldOwns, id, actionName](AppModel& model) {
                model.framing().setPictureShape(oldShape, oldBox, oldOwns, id, actionName);
            });
        }
    }
    startShapeTask(shape, box, owns, id);
}

std::optional<bool> AppModelFraming::shapeOwnership() const
{
    if (!model().settings().appliesShapeToAll || model().settings().hasOutputs())
        return std::nullopt;
    return true;
}

void AppModelFraming::startCropTask(const CropChoice& crop, const std::optional<QString>& output, int id)
{
    model().afterEngine(model().engine()->setCrop(crop, output, id), [this, id](bool wasSaved) {
        if (wasSaved)
            model().post(QStringLiteral("Reframed. Save again to write the new crop."));
        // A gesture measures once, at its end.
        if (!m_gestureStart)
            model().ownSettings().remeasure(id);
    });
}

void AppModelFraming::startShapeTask(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                              std::optional<bool> owns, int id)
{
    model().afterEngine(model().engine()->setShape(shape, box, owns, id), [this, id](bool wasSaved) {
        if (!m_gestureStart)
            model().ownSettings().remeasure(id);
        if (wasSaved)
            model().post(QStringLiteral("Reshaped. The saved file is the old shape until you save again."));
    });
}

void AppModelFraming::startOrientationTask(const Orientation& orientation, int id)
{
    model().afterEngine(model().engine()->setOrientation(orientation, id), [this, id](bool wasSaved) {
        model().ownSettings().remeasure(id);
        if (wasSaved)
            model().post(QStringLiteral("Turned. The saved file is the old way up until you save again."));
    });
}

void AppModelFraming::startStraightenTask(double angle, int id)
{
    model().afterEngine(model().engine()->setStraighten(angle, id), [this, id](bool wasSaved) {
        model().ownSettings().remeasure(id);
        if (wasSaved)
            model().post(QStringLiteral("Straightened. The saved file is the old angle until you save again."));
    });
}
