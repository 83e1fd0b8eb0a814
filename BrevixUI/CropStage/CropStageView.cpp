/*
 * Keeps the crop stage and the app model in step, in both directions. Model signals connected in
 * follow() lead to refresh(), which loads the picture and hands the model's values to
 * m_interaction. Edits made on the stage leave m_interaction through callbacks() and are written
 * to the model's framing. m_identity names the picture being cropped, and without it no crop,
 * angle or box edit reaches the model. What is shown comes from currentLayout(), worked out anew
 * at each call.
 */
#include "BrevixUI/CropStage/CropStageView.h"

#include "DesignKit/Controls/FocusRingOverlay.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/CropStage/CropShapesRow.h"
#include "BrevixUI/CropStage/CropStageAccessible.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/Stage/StagePlan.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <algorithm>

namespace {

constexpr int wheelPinchSettleMs = 300;
constexpr int easeBackMs = 200;
// A gesture that has not stepped for this long is at rest and drawn with its finished look.
constexpr int restMs = 150;

}

CropStageView::CropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
    : CropStageView(model, defaults, nullptr, parent)
{
}

// callbacks() runs in the initializer list, before the members declared after m_interaction are
// initialized, so its lambdas may capture only this and must not read members until they are
// called.
CropStageView::CropStageView(AppModel& model, DefaultsStore& defaults, CropPictureLoader* loader, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_defaults(defaults)
    , m_loader(loader ? loader : new CropPictureLoader(this))
    , m_interaction(callbacks())
{
    MainThread::require("CropStageView");
    CropStageAccessible::install();
    setObjectName(QStringLiteral("crop.stage"));
    // A loader that comes without a parent is adopted and deleted with the stage; one that has a
    // parent stays with its owner.
    if (m_loader->parent() == nullptr)
        m_loader->setParent(this);
    connect(m_loader, &CropPictureLoader::loaded, this, &CropStageView::pictureLoaded);
    setMouseTracking(true);
    // One Tab stop (the window's keys step, Alt and the arrows move the crop), ringed when Tab
    // brought the keys here.
    setFocusPolicy(Qt::StrongFocus);
    FocusRingOverlay::attach(this);
    m_wheelEnd.setSingleShot(true);
    m_wheelEnd.setInterval(wheelPinchSettleMs);
    connect(&m_wheelEnd, &QTimer::timeout, this, &CropStageView::endWheelPinch);
    m_rest.setSingleShot(true);
    m_rest.setInterval(restMs);
    connect(&m_rest, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_ease.setDuration(easeBackMs);
    m_ease.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_ease, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_easedFrame = value.toRectF();
        update();
    });
    // Once the glide is over its last frame must go, or currentLayout() would keep it in place of
    // the fitted one.
    connect(&m_ease, &QVariantAnimation::finished, this, [this] {
        m_easedFrame.reset();
        update();
    });
    m_interaction.setStageSize(size());
    m_shapesRow = new CropShapesRow(defaults, this);
    m_shapesRow->hide();
    m_shapesRow->onSelectShape = [this](const QString& id) { m_model.framing().setCropShapeID(id); };
    // The signals tell only of later changes, so the opening state is read once by hand, after the
    // shapes row that refresh() fills exists.
    follow();
    refresh();
    showCursor();
}

CropStageView::~CropStageView()
{
    holdCursor(std::nullopt);
}

// Each edit repaints at once from m_interaction, without waiting for the model, and carries
// m_identity so that the model knows which picture it belongs to.
CropStage::Interaction::Callbacks CropStageView::callbacks()
{
    CropStage::Interaction::Callbacks out;
    out.onChange = [this](const CropChoice& crop) {
        update();
        if (m_identity)
            m_model.framing().setCrop(crop, *m_identity);
    };
    out.onStraighten = [this](double angle) {
        update();
        if (m_identity)
            m_model.framing().straighten(angle, *m_identity);
    };
    out.onResizeBox = [this](int width, int height) {
        update();
        if (m_identity)
            m_model.framing().setCropBox(width, height, *m_identity);
    };
    out.onGesture = [this](bool begins) {
        if (begins)
            m_model.framing().beginCropGesture();
        else
            m_model.framing().commitCropGesture();
    };
    out.onLevel = [this] { Haptics::snapped(m_defaults); };
    out.onHoldCursor = [this](std::optional<CropStage::StageCursor> cursor) { holdCursor(cursor); };
    out.onFrameReleased = [this](bool animated) { m_frameReleased = animated; };
    return out;
}

void CropStageView::follow()
{
    const auto refreshNow = [this] { refresh(); };
    connect(&m_model, &AppModel::croppingItemIDChanged, this, refreshNow);
    connect(&m_model, &AppModel::snapshotChanged, this, refreshNow);
    connect(&m_model.framing(), &AppModelFraming::liveStraightenChanged, this, refreshNow);
    connect(&m_model.framing(), &AppModelFraming::liveOrientationChanged, this, refreshNow);
    connect(&m_model, &AppModel::settingsChanged, this, refreshNow);
    connect(&m_model.outputRows(), &AppModelOutputRows::selectedOutputIDChanged, this, refreshNow);
    connect(&m_model.framing(), &AppModelFraming::cropShapeIDChanged, this, refreshNow);
    // Linking or unlinking width and height in the rail shows or hides the edge bars at once.
    connect(&m_model.framing(), &AppModelFraming::cropLocksAspectChanged, this, refreshNow);
    // A pick in the crop bar's guide menu shows here at once.
    m_defaults.observe(CropOverlays::storageKey, this, [this] { update(); });
    m_defaults.observe(TextScale::key, this, [this] { update(); });
}

// Leaves early if no picture is being cropped, starts afresh if it is another one, and in both
// remaining cases copies over what the model shows now.
void CropStageView::refresh()
{
    const std::optional<BatchItem> item = m_model.framing().croppingItem();
    if (!item) {
        // The picture went away: whatever the pointer had going ends with it.
        endGestures();
        // Cleared after the gestures end, since callbacks() would otherwise drop an edit reported
        // while they end.
        m_identity.reset();
        return;
    }
    if (m_identity != item->id) {
        // Another picture: a fresh stage.
        m_identity = item->id;
        endGestures();
        // Empty never equals an orientation, so the check below loads again even when the new item
        // has the same file and orientation as the last.
        m_loadedOrientation.reset();
        m_picture = QImage();
        m_photo.setPicture(QImage());
        m_interaction.setPictureSize(std::nullopt);
        const std::optional<Stage::CropStagePlan> plan = Stage::stageContent(m_model, Stage::WindowState()).crop;
        m_interaction.reset(m_model.framing().editedCrop(), m_model.framing().shownStraighten(),
                            plan ? plan->fixedBox : std::nullopt);
        emit pictureChanged();
    }
    const Orientation orientation = m_model.framing().shownOrientation(item->id);
    // A new crop or angle alone starts no load. After a turn the old picture stays up until
    // pictureLoaded() replaces it.
    if (m_loadedOrientation != orientation || m_sourcePath != item->sourceURL) {
        m_loadedOrientation = orientation;
        m_sourcePath = item->sourceURL;
        m_loader->load(m_sourcePath, orientation);
    }
    // The model's values: our own coming back, or changes made elsewhere (menu, undo).
    const std::optional<Stage::CropStagePlan> plan = Stage::stageContent(m_model, Stage::WindowState()).crop;
    // With no plan the stage falls back to a locked aspect, a box that does not follow the frame,
    // and no fixed box.
    m_interaction.setLockAspect(plan ? plan->lockAspect : true);
    m_interaction.setBoxFollowsFrame(plan && plan->boxFollowsFrame);
    m_interaction.fixedBoxChanged(plan ? plan->fixedBox : std::nullopt);
    m_interaction.committedCropChanged(m_model.framing().editedCrop());
    m_interaction.straightenChanged(m_model.framing().shownStraighten());
    const QList<CropStage::Shape> shapes = m_model.framing().cropShapes();
    m_shapesRow->setShapes(shapes);
    m_shapesRow->setVisible(CropStage::showsShapesRow(shapes));
    placeFootItems();
    // What lies under a resting pointer may have changed (edge bars come and go with the lock).
    showCursor();
    update();
}

// Takes over the given bar and deletes the one before; null only removes. Without the early
// return, setting the same bar again would delete it and then use it.
void CropStageView::setFloatingBar(QWidget* bar)
{
    if (m_bar == bar)
        return;
    delete m_bar.data();
    m_bar = bar;
    if (bar) {
        bar->setParent(this);
        // setParent() hides a widget, so it has to be shown again.
        bar->show();
    }
    placeFootItems();
}

void CropStageView::placeFootItems()
{
    const QSizeF stage(size());
    // Each at its own size: what it asks for, within the limits it sets itself.
    const auto own = [](const QWidget* w) {
        // A hint of 300 by 40 with a minimum height of 48 and a maximum width of 260 gives 260 by
        // 48.
        return QSizeF(w->sizeHint().expandedTo(w->minimumSize()).boundedTo(w->maximumSize()));
    };
    if (m_shapesRow)
        m_shapesRow->setGeometry(CropStage::footSlot(stage, own(m_shapesRow), CropStage::shapesRowLift).toRect());
    if (m_bar) {
        m_bar->setGeometry(CropStage::footSlot(stage, own(m_bar), CropStage::barLift).toRect());
        m_bar->raise();
    }
}

void CropStageView::setShownAngle(double angle)
{
    if (!m_identity)
        return;
    m_interaction.setShownAngle(angle);
    update();
}

void CropStageView::setStartingFreeFrame(std::optional<QRectF> frame)
{
    m_startingFrame = frame;
    update();
}

// The display image is only for drawing; the interaction is given fullSize instead. A null image
// means no picture, so the size is cleared rather than passed on.
void CropStageView::pictureLoaded(const CropPicture& picture)
{
    m_picture = picture.display;
    m_photo.setPicture(picture.display);
    m_interaction.setPictureSize(picture.display.isNull() ? std::nullopt : std::optional<QSizeF>(picture.fullSize));
    update();
    emit pictureChanged();
}

CropOverlay CropStageView::overlay() const
{
    return CropOverlays::drawnFor(m_defaults.stringValue(CropOverlays::storageKey).value_or(QStringLiteral("thirds")));
}

void CropStageView::setFootRoom(double room)
{
    // Compared after the limit is applied, so two different rooms below leastFootRoom count as the
    // same and cause no repaint.
    const double kept = std::max(room, CropStage::leastFootRoom);
    if (kept == m_interaction.inputs().footRoom)
        return;
    m_interaction.setFootRoom(kept);
    update();
}

// The first free frame present wins: the one in m_interaction, then the gliding m_easedFrame, then
// m_startingFrame. The size is read from the widget itself, so the layout fits even before
// resizeEvent() has passed it on.
CropStage::Layout CropStageView::currentLayout() const
{
    CropStage::Inputs in = m_interaction.inputs();
    in.stage = size();
    if (m_easedFrame && !in.freeFrame)
        in.freeFrame = m_easedFrame;
    if (m_startingFrame && !in.freeFrame)
        in.freeFrame = m_startingFrame;
    return CropStage::layout(in);
}

QString CropStageView::accessibilityValue() const
{
    return CropStage::accessibilityValue(currentLayout().output, crop());
}

void CropStageView::nudge(int dx, int dy)
{
    const CropStage::Layout now = currentLayout();
    store(CropStage::nudged(crop(), dx, dy, now.straightened, now.box));
}

void CropStageView::stepScale(bool tighter)
{
    const CropStage::Layout now = currentLayout();
    store(CropStage::stepped(crop(), tighter, now.straightened, now.box));
}

// The crop goes to m_interaction, not straight to the model; without a picture it is dropped.
void CropStageView::store(const CropChoice& crop)
{
    if (!m_identity)
        return;
    m_interaction.author(crop);
}

void CropStageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_interaction.setStageSize(size());
    placeFootItems();
}

QWidget* makeCropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    return new CropStageView(model, defaults, parent);
}
