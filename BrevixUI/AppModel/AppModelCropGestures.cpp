// Continuous framing edits of the cropping picture: a drag, a pinch, the straighten slider or a run
// of keyboard nudges is bracketed into one gesture, which files one undo step and measures the
// picture once when it ends. Nudges end their gesture themselves after a pause.

#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"

#include "BrevixCore/Settings/OutputRows.h"

#include <QPromise>
#include <QTimer>

void AppModelFraming::beginCropGesture()
{
    MainThread::require("AppModelFraming::beginCropGesture");
    if (m_gestureStart || !model().croppingItemID())
        return;
    const std::optional<BatchItem> cropping = model().item(*model().croppingItemID());
    if (!cropping)
        return;
    GestureStart start;
    start.id = cropping->id;
    start.output = model().outputRows().cropOutputID();
    start.crop = editedCrop();
    start.shape = cropping->shapeOverride;
    start.box = cropping->customBox;
    start.owns = cropping->ownsShape;
    start.size = model().settingsEditing().sizeRecipe(OutputRows::selected(start.output, model().settings()));
    start.straighten = currentStraighten(*cropping);
    setGestureStart(start);
    setGestureLatest(std::nullopt);
    setGestureLatestBox(std::nullopt);
    setGestureLatestStraighten(std::nullopt);
    // Batch sizes changed by the gesture reach the engine once, at its end.
    model().settingsEditing().setIsAdjusting(true);
}

void AppModelFraming::commitCropGesture()
{
    MainThread::require("AppModelFraming::commitCropGesture");
    if (!m_gestureStart)
        return;
    const GestureStart start = *m_gestureStart;
    setGestureStart(std::nullopt);
    const CropChoice crop = m_gestureLatest.value_or(editedCrop());
    setGestureLatest(std::nullopt);
    const std::optional<GestureBox> request = m_gestureLatestBox;
    setGestureLatestBox(std::nullopt);
    const SizeRecipe current = model().settingsEditing().sizeRecipe(OutputRows::selected(start.output, model().settings()));
    model().settingsEditing().setIsAdjusting(false);

    const bool cropChanged = crop != start.crop;
    bool shapeChanged = false;
    if (request) {
        if (request->shape != start.shape || request->box != start.box)
            shapeChanged = true;
        else
            shapeChanged = request->owns && *request->owns != start.owns;
    }
    const bool sizeChanged = current != start.size;
    const double angle = m_gestureLatestStraighten.value_or(start.straighten);
    setGestureLatestStraighten(std::nullopt);
    const bool angleChanged = angle != start.straighten;
    if (!cropChanged && !shapeChanged && !sizeChanged && !angleChanged)
        return;

    const int id = start.id;
    if (angleChanged) {
        // Sent after the gesture's crops and shapes, so the engine ends with this angle.
        startStraightenTask(angle, id);
        if (!cropChanged && !shapeChanged && !sizeChanged) {
            const double back = start.straighten;
            model().undoing().registerUndo(QStringLiteral("Straighten"), [back, id](AppModel& model) { model.framing().straighten(back, id); });
            return;
        }
    }
    model().undoing().registerUndo(QStringLiteral("Crop"), [start, angleChanged, cropChanged, shapeChanged, sizeChanged](AppModel& model) {
        model.framing().undoCropGesture(start, angleChanged, cropChanged, shapeChanged, sizeChanged);
    });
    QPointer<AppModel> model(&this->model());
    QMetaObject::invokeMethod(
        this,
        [model, id] {
            if (model)
                model->ownSettings().remeasure(id);
        },
        Qt::QueuedConnection);
}

void AppModelFraming::undoCropGesture(const GestureStart& start, bool angleChanged, bool cropChanged, bool shapeChanged,
                               bool sizeChanged)
{
    MainThread::require("AppModelFraming::undoCropGesture");
    const QString step = QStringLiteral("Crop");
    UndoManager& undo = *model().undoing().undoManager();
    undo.beginGroup(step);
    if (angleChanged)
        straighten(start.straighten, start.id);
    // Into the row the gesture was made in; none is the main crop.
    if (cropChanged)
        setCropExactly(start.crop, start.id, start.output);
    if (shapeChanged)
        requestPictureShape(start.shape, start.box, start.owns, start.id, step);
    if (sizeChanged)
        model().settingsEditing().applySizeRecipe(start.size, start.output, step);
    // Each step filed its own inverse: together they are the redo of the whole gesture.
    undo.setActionName(step);
    undo.endGroup();
}

void AppModelFraming::nudgeCrop(const std::function<CropChoice(const CropChoice&)>& move)
{
    MainThread::require("AppModelFraming::nudgeCrop");
    if (!model().croppingItemID() || !model().item(*model().croppingItemID()))
        return;
    const int id = *model().croppingItemID();
    const CropChoice from = m_cropKeyLatest.value_or(editedCrop());
    const CropChoice to = move(from);
    if (to == from)
        return;
    if (!m_cropKeyRun)
        beginCropGesture();
    if (m_cropKeyRun)
        m_cropKeyRun->cancel();
    // Every nudge restarts the wait; only the last one of a run commits. The timer belongs to the
    // model, so a model that is gone commits nothing.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto task = std::make_shared<QFuture<void>>(promise->future());
    QTimer::singleShot(std::max(m_cropKeySettle, std::chrono::milliseconds(0)), this, [this, task, promise] {
        if (!task->isCanceled() && m_cropKeyRun == task)
            endCropKeyRun();
        promise->finish();
    });
    setCropKeyRun(task);
    setCropKeyLatest(to);
    setCrop(to, id);
}

void AppModelFraming::endCropKeyRun()
{
    MainThread::require("AppModelFraming::endCropKeyRun");
    if (!m_cropKeyRun)
        return;
    m_cropKeyRun->cancel();
    setCropKeyRun(nullptr);
    setCropKeyLatest(std::nullopt);
    commitCropGesture();
}

void AppModelFraming::resetCrop()
{
    MainThread::require("AppModelFraming::resetCrop");
    // A run's latest crop counts: the picture's own crop may not show it yet.
    if (!canResetCrop())
        return;
    if (m_cropKeyRun) {
        endCropKeyRun();
        // The moves are a step of their own, undone after the reset: without this they would
        // share the reset's turn and go with it.
        if (model().undoing().undoManager()->groupingLevel() == 1)
            model().undoing().undoManager()->closeTurnGroup();
    }
    setCrop(CropChoice::centred(), *model().croppingItemID());
}

std::chrono::milliseconds AppModelFraming::cropKeySettle() const
{
    return use(m_cropKeySettle);
}

void AppModelFraming::setCropKeySettle(std::chrono::milliseconds settle)
{
    MainThread::require("AppModelFraming::setCropKeySettle");
    m_cropKeySettle = settle;
}
