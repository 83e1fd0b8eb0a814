#pragma once
// The app model's framing area: the crop session and the values the crop stage reads
// (AppModelFraming.cpp); the framing edits of one picture and their engine tasks
// (AppModelFramingEdits.cpp); gestures and keyboard nudges (AppModelCropGestures.cpp); the rail's
// and the picture scope's shapes and one framing for all pictures (AppModelShapes.cpp); the crop
// menu's commands (AppModelCropMenu.cpp). Reached through AppModel::framing(). Which picture is
// being cropped (croppingItemID) is the model's own: the whole window follows it.
// Every edit files its undo step before its engine call; while a gesture runs (gestureStart set)
// the edits file nothing and the gesture's end files one step.

#include "BrevixUI/AppModel/AppModelArea.h"
#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/AppModel/CropStageShape.h"

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Settings/SizeShape.h"

#include <QList>
#include <QSize>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace Codec {
struct Framing;
}

class AppModelFraming final : public AppModelArea
{
    Q_OBJECT
public:
    using FramingSnapshot = AppModelTypes::FramingSnapshot;
    using CropMove = AppModelTypes::CropMove;
    using LiveStraighten = AppModelTypes::LiveStraighten;
    using GestureStart = AppModelTypes::GestureStart;
    using GestureBox = AppModelTypes::GestureBox;
    using FramingRecord = AppModelTypes::FramingRecord;
    using LiveOrientation = AppModelTypes::LiveOrientation;
    using SizeRecipe = AppModelTypes::SizeRecipe;
    using TaskHandle = AppModelTypes::TaskHandle;

    using AppModelArea::AppModelArea;

    // The picture menu's "Crop…": the picture becomes the cropping picture; nothing happens when
    // it already is.
    void openCrop(int id);
    // Whether the picture has anything to crop: not one whose source could not be made into a
    // picture (failed with no write at fault: unreadable or gone). Asked to crop one, the model
    // opens it in the preview instead, where its failure block says what happened.
    static bool canCrop(const BatchItem& item);
    // Cancel: puts back the framing the session opened with, as one "Cancel crop" step (none when
    // nothing changed), then closes the session. Output rows the picture gained a crop for during
    // the session keep that crop.
    void cancelCrop();
    std::optional<BatchItem> croppingItem() const;
    // The crop the stage shows: framedCrop of the cropping picture for the row being edited (its
    // main crop without rows), the centred crop without a cropping picture.
    CropChoice editedCrop() const;
    // The crop a picture's file is cut with, the one rule of the stages and the engine: the
    // output row's crop (else the main one), moved to the batch's crop position while untouched.
    CropChoice framedCrop(const BatchItem& item, const std::optional<QString>& output) const;
    // What decides the part of the picture its main file keeps (its settings in effect and
    // framedCrop), for a stage that shows the upright picture; none while the picture is turned,
    // mirrored or straightened, which such a stage does not show.
    std::optional<Codec::Framing> stageFraming(const BatchItem& item) const;
    // The angle the stage shows: one just set and not yet published, else the picture's.
    double shownStraighten() const;
    // A picture's turns and mirroring: the ones last sent for it until a snapshot carries them,
    // else its published ones. The turn commands and the undo steps start from this.
    Orientation shownOrientation(int id) const;
    // The pixel size of the cropping picture (else the previewed one, else the batch's first) as
    // shown after its turns; none when there is no picture or its file cannot be read.
    std::optional<QSize> cropTargetSize() const;
    // The rows of the stage's output switcher; empty without extra outputs or a cropping picture.
    QList<CropStageShape> cropShapes() const;
    // Whether the frame keeps its proportions for the picture: always, unless its shape is
    // custom, where cropLocksAspect decides.
    bool locksAspect(const BatchItem& item) const;

    // A picture's crop for an output row: the row given, else the row the stage edits (the main
    // crop without rows). One "Crop" step, undone into the same row.
    void setCrop(const CropChoice& crop, int id, const std::optional<QString>& output = std::nullopt);
    // The crop exactly where it is named: that row's, or the main crop for none.
    void setCropExactly(const CropChoice& crop, int id, const std::optional<QString>& output);
    // Turns (0…3, reduced) and mirroring; "Flip" when the mirroring changes, else "Turn".
    void setOrientation(int turns, bool mirrored, int id);
    // The crop menu's commands on the cropping picture: a quarter turn (+1 right, -1 left) and a
    // flip as seen on screen.
    void turnCroppingPicture(int by);
    void flipCroppingPicture(bool horizontally);
    // Straightens by the angle as the slider clamps it; one "Straighten" step.
    void straighten(double angle, int id);
    // The stage's shape pick outside the picture scope; one "Shape" step.
    void setCropShape(SizeShape shape, int id);
    // The stage's box resize: the picture's own box when it keeps its own shape, else the
    // batch's (or the edited row's) exact size; one "Crop" step.
    void setCropBox(int width, int height, int id);
    // A picture's shape, box and ownership under the given undo name; the undo of every shape edit.
    void setPictureShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box, bool owns, int id,
                         const QString& actionName);

    // A continuous framing edit of the cropping picture (a drag, a pinch, the straighten slider):
    // the edits between begin and commit reach the engine as they come, except the angle, which is
    // sent once at the end; the whole run is one undo step and one re-measure.
    void beginCropGesture();
    void commitCropGesture();
    // The undo (and redo) of a gesture's "Crop" step: puts back what the flags say changed.
    void undoCropGesture(const GestureStart& start, bool angleChanged, bool cropChanged, bool shapeChanged,
                         bool sizeChanged);
    // The crop menu's nudges: `move` makes the new crop from the last nudged one. Nudges less than
    // cropKeySettle apart are one gesture, committed cropKeySettle after the last.
    void nudgeCrop(const std::function<CropChoice(const CropChoice&)>& move);
    // The crop menu's reset: ends a run of nudges, then centres the crop.
    void resetCrop();
    std::chrono::milliseconds cropKeySettle() const;
    void setCropKeySettle(std::chrono::milliseconds settle);

    // The rail's shape pills and custom size in the batch scope (the selected output row); undo
    // "Crop". Custom from Auto starts from the picture's own size when it is known.
    void setBatchShape(SizeShape shape);
    void setBatchCustomSize(int width, int height);
    // The rail's switch whether the batch shape applies to every picture; undo "Apply to all".
    void setAppliesShapeToAll(bool on);
    // The picture scope's shape, custom size and "Use Batch" for the focused picture.
    void setShape(SizeShape shape);
    void setOwnCustomSize(int width, int height);
    void useBatchShape();
    // The crop bar's apply-to-all: the crop (and the picture's shape) for every picture, with the
    // notice "Applied the framing to N images." counting pictures; undo "Apply to all".
    void applyFramingToAll(const CropChoice& crop, const BatchItem& from);
    void restoreFramings(const QList<FramingRecord>& records, bool shapeToAll, const SizeRecipe& recipe);
    const std::optional<LiveOrientation>& liveOrientation() const { return use(m_liveOrientation); }

    // The crop menu's commands on the cropping picture (AppModelCropMenu.cpp). Moves and scale
    // steps start from the last crop a run of them made, else the crop in effect, and join the
    // run of keyboard nudges (one gesture, one "Crop" step); a command that changes nothing
    // starts no run. Without a cropping picture or a readable size they do nothing.
    // A cropping picture whose crop fills its box, and a readable size.
    bool canNudgeCrop() const;
    // A cropping picture whose crop (the run's latest included) is not the centred default.
    bool canResetCrop() const;
    // The box the commands settle in: the picture's exact output size when it has one, else its
    // straightened size in whole pixels; none without a readable size.
    std::optional<PixelBox> cropCommandBox() const;
    // The crop the next command starts from.
    CropChoice cropCommandCrop() const;
    void moveCrop(CropMove move);
    void stepCropScale(bool tighter);

    // Stored properties; the writers tell observers only of a real change.
    const std::optional<QString>& cropShapeID() const { return use(m_cropShapeID); }
    const std::optional<FramingSnapshot>& cropSessionStart() const { return use(m_cropSessionStart); }
    const std::optional<LiveStraighten>& liveStraighten() const { return use(m_liveStraighten); }
    const TaskHandle& cropKeyRun() const { return use(m_cropKeyRun); }
    const std::optional<CropChoice>& cropKeyLatest() const { return use(m_cropKeyLatest); }
    const std::optional<GestureStart>& gestureStart() const { return use(m_gestureStart); }
    const std::optional<GestureBox>& gestureLatestBox() const { return use(m_gestureLatestBox); }
    const std::optional<double>& gestureLatestStraighten() const { return use(m_gestureLatestStraighten); }
    const std::optional<CropChoice>& gestureLatest() const { return use(m_gestureLatest); }
    bool cropLocksAspect() const { return use(m_cropLocksAspect); }
    void setCropShapeID(std::optional<QString> value);
    void setCropSessionStart(std::optional<FramingSnapshot> value);
    void setLiveStraighten(std::optional<LiveStraighten> value);
    void setCropKeyRun(TaskHandle value);
    void setCropKeyLatest(std::optional<CropChoice> value);
    void setGestureStart(std::optional<GestureStart> value);
    void setGestureLatestBox(std::optional<GestureBox> value);
    void setGestureLatestStraighten(std::optional<double> value);
    void setGestureLatest(std::optional<CropChoice> value);
    void setCropLocksAspect(bool value);

signals:
    void cropShapeIDChanged();
    void cropSessionStartChanged();
    void liveStraightenChanged();
    void gestureStartChanged();
    void gestureLatestBoxChanged();
    void gestureLatestStraightenChanged();
    void gestureLatestChanged();
    void cropLocksAspectChanged();
    void liveOrientationChanged();

private:
    // The model, and the areas that open a picture, ask for a shape or move the cursor, use these
    // steps too.
    friend class AppModel;
    friend class AppModelOwnSettings;
    friend class AppModelPreview;
    friend class AppModelSelection;
    // The change handler of croppingItemID, run with the old value after a real change.
    void croppingItemDidChange(std::optional<int> from);
    // Ends any crop session and shows the picture in the preview: where a crop of a picture that
    // cannot be cropped goes.
    void previewInsteadOfCrop(int id);
    std::optional<FramingSnapshot> framingSnapshot(int id) const;
    // Ends a pending run of keyboard nudges: its gesture is committed on the picture it began on.
    void endCropKeyRun();
    // A shape request for a picture: the step under `actionName` (or, in a gesture, the latest
    // box) when it changes the picture, then the engine task. Nothing is filed for an unknown id.
    void requestPictureShape(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                             std::optional<bool> owns, int id, const QString& actionName);
    // The four engine tasks of framing, each followed by its re-measure and notice.
    void startCropTask(const CropChoice& crop, const std::optional<QString>& output, int id);
    void startShapeTask(const std::optional<SizeShape>& shape, const std::optional<PixelBox>& box,
                        std::optional<bool> owns, int id);
    void startOrientationTask(const Orientation& orientation, int id);
    void startStraightenTask(double angle, int id);
    // The ownership a shape request carries: none (left as it is) when the batch shape does not
    // apply to all pictures or the batch has extra outputs, true otherwise.
    std::optional<bool> shapeOwnership() const;
    double currentStraighten(const BatchItem& item) const;
    void settleLiveOrientation();
    void setLiveOrientation(std::optional<LiveOrientation> value);

    std::optional<LiveOrientation> m_liveOrientation;
    std::chrono::milliseconds m_cropKeySettle{900};

    std::optional<QString> m_cropShapeID;
    std::optional<FramingSnapshot> m_cropSessionStart;
    std::optional<LiveStraighten> m_liveStraighten;
    TaskHandle m_cropKeyRun;
    std::optional<CropChoice> m_cropKeyLatest;
    std::optional<GestureStart> m_gestureStart;
    std::optional<GestureBox> m_gestureLatestBox;
    std::optional<double> m_gestureLatestStraighten;
    std::optional<CropChoice> m_gestureLatest;
    bool m_cropLocksAspect{true};
};
