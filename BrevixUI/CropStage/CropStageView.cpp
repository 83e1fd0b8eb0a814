#include "BrevixUI/CropStage/CropStageView.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/CropStage/CropShapesRow.h"
#include "BrevixUI/CropStage/CropStageAccessible.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/DrawnPointers.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/Stage/StagePlan.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QtMath>

#include <cmath>

namespace {

QPen guidePen(const QColor& colour, double width)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

using Opacity::black;
using Opacity::white;

// A rectangle stroked wholly inside its edge.
void strokeInside(QPainter& painter, const QRectF& rect, const QColor& colour, double width)
{
    const double half = width / 2;
    if (rect.width() < width || rect.height() < width)
        return;
    painter.setPen(guidePen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(half, half, -half, -half));
}

// An L of two 20 pt arms along the frame's edges, meeting at its corner.
void paintCornerMark(QPainter& painter, QSizeF frame, bool right, bool top)
{
    const double x = right ? frame.width() : 0;
    const double y = top ? 0 : frame.height();
    const double dx = right ? -20 : 20;
    const double dy = top ? 20 : -20;
    QPainterPath mark;
    mark.moveTo(x + dx, y);
    mark.lineTo(x, y);
    mark.lineTo(x, y + dy);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(guidePen(black(0.5), 5));
    painter.drawPath(mark);
    painter.setPen(guidePen(Qt::white, 3));
    painter.drawPath(mark);
}

// Two stacked bars centred on an edge's middle, upright on the left and right edges.
void paintEdgeBar(QPainter& painter, QPointF centre, bool vertical)
{
    const auto bar = [&](double length, double thickness) {
        const QSizeF size = vertical ? QSizeF(thickness, length) : QSizeF(length, thickness);
        return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(black(0.5));
    painter.drawRoundedRect(bar(22, 6), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(bar(20, 4), 2, 2);
}

// The frame's tall translucent strokes, drawn in their opaque colour into a scratch image over the
// frame and laid on at the colour's opacity: the same pixels as stroking translucently, but the
// raster engine blends a translucent fill row by row through its thread pool, which for a stroke
// as tall as the frame costs many times the stroke itself; an opaque stroke and the laying on of
// an image do not go through it.
class FrameScratch
{
public:
    // `image` is kept by the caller from one frame to the next and resized only when it must be.
    FrameScratch(QImage& image, const QRectF& frame, double scale)
        : m_image(image)
        , m_frame(frame)
    {
        const QPoint first(qFloor(frame.left() * scale), qFloor(frame.top() * scale));
        const QPoint last(qCeil(frame.right() * scale), qCeil(frame.bottom() * scale));
        const QSize size(last.x() - first.x() + 1, last.y() - first.y() + 1);
        if (m_image.size() != size)
            m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(scale);
        m_origin = QPointF(first) / scale;
    }

    // `inset`: what is drawn lies within this many points of the frame's edges (a border), so only
    // those four bands are laid on; none lays on the whole frame.
    template<typename Draw>
    void lay(QPainter& painter, const QColor& colour, Draw&& draw, std::optional<double> inset = std::nullopt)
    {
        if (m_image.isNull())
            return;
        m_image.fill(Qt::transparent);
        {
            QPainter scratch(&m_image);
            scratch.setRenderHint(QPainter::Antialiasing);
            scratch.translate(m_frame.topLeft() - m_origin);
            QColor opaque = colour;
            opaque.setAlpha(255);
            draw(scratch, opaque);
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setOpacity(painter.opacity() * colour.alphaF());
        const int band = inset ? qCeil(*inset * m_image.devicePixelRatio()) + 2 : 0;
        if (inset && 2 * band < m_image.width() && 2 * band < m_image.height()) {
            const int w = m_image.width();
            const int h = m_image.height();
            for (const QRect& part : {QRect(0, 0, w, band), QRect(0, h - band, w, band), QRect(0, band, band, h - 2 * band),
                                      QRect(w - band, band, band, h - 2 * band)}) {
                const double scale = m_image.devicePixelRatio();
                painter.drawImage(QRectF(m_origin + QPointF(part.topLeft()) / scale, QSizeF(part.size()) / scale), m_image,
                                  QRectF(part));
            }
        } else {
            painter.drawImage(m_origin, m_image);
        }
        painter.restore();
    }

private:
    QImage& m_image;
    QRectF m_frame;
    QPointF m_origin;
};

// The drawn pointers are made for the screen's pixel ratio, so they keep their size in points.
QCursor qtCursor(CropStage::StageCursor cursor, double devicePixelRatio)
{
    using C = CropStage::StageCursor;
    switch (cursor) {
    case C::arrow:
        return Qt::ArrowCursor;
    case C::openHand:
        return Qt::OpenHandCursor;
    case C::closedHand:
        return Qt::ClosedHandCursor;
    case C::diagonalNWSE:
        return DrawnPointers::diagonalNWSE(devicePixelRatio);
    case C::diagonalNESW:
        return DrawnPointers::diagonalNESW(devicePixelRatio);
    case C::leftRight:
        return Qt::SizeHorCursor;
    case C::upDown:
        return Qt::SizeVerCursor;
    case C::rotate:
        return DrawnPointers::rotate(devicePixelRatio);
    }
    return Qt::ArrowCursor;
}

// A wheel notch zooms by a tenth; a burst's whole magnification stays within these bounds so a
// runaway wheel cannot push the arithmetic out of range.
constexpr double notchFactor = 1.1;
constexpr double maxNotchesPerStep = 10;
constexpr double magnificationBounds = 1000;
constexpr int wheelPinchSettleMs = 300;
constexpr int easeBackMs = 200;
// A gesture that has not stepped for this long is at rest and drawn with its finished look.
constexpr int restMs = 150;

constexpr double placeholderSize = 32;
constexpr double readoutSize = 11;
constexpr double readoutLineHeight = 14;

}

CropStageView::CropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
    : CropStageView(model, defaults, nullptr, parent)
{
}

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
    if (m_loader->parent() == nullptr)
        m_loader->setParent(this);
    connect(m_loader, &CropPictureLoader::loaded, this, &CropStageView::pictureLoaded);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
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
    connect(&m_ease, &QVariantAnimation::finished, this, [this] {
        m_easedFrame.reset();
        update();
    });
    m_interaction.setStageSize(size());
    m_shapesRow = new CropShapesRow(defaults, this);
    m_shapesRow->hide();
    m_shapesRow->onSelectShape = [this](const QString& id) { m_model.setCropShapeID(id); };
    follow();
    refresh();
    showCursor();
}

CropStageView::~CropStageView()
{
    holdCursor(std::nullopt);
}

CropStage::Interaction::Callbacks CropStageView::callbacks()
{
    CropStage::Interaction::Callbacks out;
    out.onChange = [this](const CropChoice& crop) {
        update();
        if (m_identity)
            m_model.setCrop(crop, *m_identity);
    };
    out.onStraighten = [this](double angle) {
        update();
        if (m_identity)
            m_model.straighten(angle, *m_identity);
    };
    out.onResizeBox = [this](int width, int height) {
        update();
        if (m_identity)
            m_model.setCropBox(width, height, *m_identity);
    };
    out.onGesture = [this](bool begins) {
        if (begins)
            m_model.beginCropGesture();
        else
            m_model.commitCropGesture();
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
    connect(&m_model, &AppModel::liveStraightenChanged, this, refreshNow);
    connect(&m_model, &AppModel::liveOrientationChanged, this, refreshNow);
    connect(&m_model, &AppModel::settingsChanged, this, refreshNow);
    connect(&m_model, &AppModel::selectedOutputIDChanged, this, refreshNow);
    connect(&m_model, &AppModel::cropShapeIDChanged, this, refreshNow);
    // Linking or unlinking width and height in the rail shows or hides the edge bars at once.
    connect(&m_model, &AppModel::cropLocksAspectChanged, this, refreshNow);
    // A pick in the crop bar's guide menu shows here at once.
    m_defaults.observe(CropOverlays::storageKey, this, [this] { update(); });
    m_defaults.observe(TextScale::key, this, [this] { update(); });
}

void CropStageView::refresh()
{
    const std::optional<BatchItem> item = m_model.croppingItem();
    if (!item) {
        // The picture went away: whatever the pointer had going ends with it.
        endGestures();
        m_identity.reset();
        return;
    }
    if (m_identity != item->id) {
        // Another picture: a fresh stage.
        m_identity = item->id;
        endGestures();
        m_loadedOrientation.reset();
        m_picture = QImage();
        m_photo.setPicture(QImage());
        m_interaction.setPictureSize(std::nullopt);
        const std::optional<Stage::CropStagePlan> plan = Stage::stageContent(m_model, Stage::WindowState()).crop;
        m_interaction.reset(m_model.editedCrop(), m_model.shownStraighten(),
                            plan ? plan->fixedBox : std::nullopt);
        emit pictureChanged();
    }
    const Orientation orientation = m_model.shownOrientation(item->id);
    if (m_loadedOrientation != orientation || m_sourcePath != item->sourceURL) {
        m_loadedOrientation = orientation;
        m_sourcePath = item->sourceURL;
        m_loader->load(m_sourcePath, orientation);
    }
    // The model's values: our own coming back, or changes made elsewhere (menu, undo).
    const std::optional<Stage::CropStagePlan> plan = Stage::stageContent(m_model, Stage::WindowState()).crop;
    m_interaction.setLockAspect(plan ? plan->lockAspect : true);
    m_interaction.setBoxFollowsFrame(plan && plan->boxFollowsFrame);
    m_interaction.fixedBoxChanged(plan ? plan->fixedBox : std::nullopt);
    m_interaction.committedCropChanged(m_model.editedCrop());
    m_interaction.straightenChanged(m_model.shownStraighten());
    const QList<CropStage::Shape> shapes = m_model.cropShapes();
    m_shapesRow->setShapes(shapes);
    m_shapesRow->setVisible(CropStage::showsShapesRow(shapes));
    placeFootItems();
    // What lies under a resting pointer may have changed (edge bars come and go with the lock).
    showCursor();
    update();
}

void CropStageView::setFloatingBar(QWidget* bar)
{
    if (m_bar == bar)
        return;
    delete m_bar.data();
    m_bar = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    placeFootItems();
}

void CropStageView::placeFootItems()
{
    const QSizeF stage(size());
    // Each at its own size: what it asks for, within the limits it sets itself.
    const auto own = [](const QWidget* w) {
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
    const double kept = std::max(room, CropStage::leastFootRoom);
    if (kept == m_interaction.inputs().footRoom)
        return;
    m_interaction.setFootRoom(kept);
    update();
}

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

void CropStageView::store(const CropChoice& crop)
{
    if (!m_identity)
        return;
    m_interaction.author(crop);
}

// ---- The pointer ----

void CropStageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_interaction.setStageSize(size());
    placeFootItems();
}

void CropStageView::showCursor()
{
    PointerCursor::attach(this, qtCursor(m_interaction.cursor(), devicePixelRatioF()));
}

void CropStageView::holdCursor(std::optional<CropStage::StageCursor> cursor)
{
    // Held for the drag's whole length over whatever lies under the pointer; always given back.
    if (cursor) {
        if (m_holdingCursor)
            QGuiApplication::changeOverrideCursor(qtCursor(*cursor, devicePixelRatioF()));
        else
            QGuiApplication::setOverrideCursor(qtCursor(*cursor, devicePixelRatioF()));
        m_holdingCursor = true;
    } else if (m_holdingCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_holdingCursor = false;
    }
}

void CropStageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_identity) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_ease.stop();
    m_easedFrame.reset();
    m_startingFrame.reset();
    m_interaction.setStageSize(size());
    m_interaction.press(event->position());
    showCursor();
    update();
}

void CropStageView::mouseMoveEvent(QMouseEvent* event)
{
    const bool wasDragging = m_interaction.isDragging();
    if (wasDragging && !(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere.
        endGestures();
    }
    if (m_interaction.isDragging()) {
        m_interaction.move(event->position());
        stepped();
    } else {
        m_interaction.hover(event->position());
    }
    showCursor();
    // Hovering changes the cursor only; nothing drawn follows the pointer.
    if (wasDragging)
        update();
}

void CropStageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_interaction.isDragging()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QRectF dropped = currentLayout().frame;
    m_interaction.setReducedMotion(DesignEnvironment::values(this).reduceMotion);
    m_frameReleased = false;
    m_interaction.release();
    if (m_frameReleased)
        easeFrameBack(dropped);
    showCursor();
    rested();
}

void CropStageView::easeFrameBack(const QRectF& from)
{
    const QRectF to = currentLayout().frame;
    m_ease.stop();
    m_ease.setStartValue(from);
    m_ease.setEndValue(to);
    m_easedFrame = from;
    m_ease.start();
}

void CropStageView::leaveEvent(QEvent* event)
{
    m_interaction.hover(std::nullopt);
    QWidget::leaveEvent(event);
}

void CropStageView::hideEvent(QHideEvent* event)
{
    endGestures();
    QWidget::hideEvent(event);
}

void CropStageView::endGestures()
{
    m_interaction.release();
    endWheelPinch();
    m_interaction.pinchEnded();
    holdCursor(std::nullopt);
    rested();
}

bool CropStageView::moving() const
{
    return m_rest.isActive() || m_ease.state() == QAbstractAnimation::Running;
}

void CropStageView::stepped()
{
    m_rest.start();
}

void CropStageView::rested()
{
    m_rest.stop();
    update();
}

bool CropStageView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The shapes row or the bar changed size.
        placeFootItems();
        break;
    case QEvent::WindowDeactivate:
        endGestures();
        break;
    case QEvent::ScreenChangeInternal:
        // Another screen, perhaps of another scale: the pointers are drawn again for its ratio,
        // the one held by a drag too.
        showCursor();
        if (m_holdingCursor)
            QGuiApplication::changeOverrideCursor(qtCursor(m_interaction.cursor(), devicePixelRatioF()));
        update();
        break;
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            m_nativeMagnification = 1;
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture && m_identity) {
            const double value = gesture->value();
            if (std::isfinite(value))
                m_nativeMagnification = std::clamp(m_nativeMagnification * (1 + value), 1 / magnificationBounds,
                                                   magnificationBounds);
            m_interaction.pinchChanged(m_nativeMagnification);
            stepped();
            update();
        } else if (gesture->gestureType() == Qt::EndNativeGesture) {
            m_interaction.pinchEnded();
            rested();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void CropStageView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !m_identity) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    const double notches = std::clamp(event->angleDelta().y() / 120.0, -maxNotchesPerStep, maxNotchesPerStep);
    if (notches == 0 || !std::isfinite(notches))
        return;
    pinchStep(std::pow(notchFactor, notches));
}

void CropStageView::pinchStep(double factor)
{
    const double m = std::clamp(m_wheelMagnification.value_or(1) * factor, 1 / magnificationBounds, magnificationBounds);
    m_wheelMagnification = m;
    m_interaction.setStageSize(size());
    m_interaction.pinchChanged(m);
    m_wheelEnd.start();
    stepped();
    update();
}

void CropStageView::endWheelPinch()
{
    m_wheelEnd.stop();
    if (!m_wheelMagnification)
        return;
    m_wheelMagnification.reset();
    m_interaction.pinchEnded();
    rested();
}

void CropStageView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        endWheelPinch();
    QWidget::keyReleaseEvent(event);
}

void CropStageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The device pixels per point of what is painted on (the screen, or an image being rendered).
    const QTransform device = painter.deviceTransform();
    const double scale = device.isScaling() && !device.isRotating() && device.m11() > 0 ? device.m11() : devicePixelRatioF();
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    painter.fillRect(rect(), colours(QStringLiteral("photoMat")));

    const CropStage::Layout layout = currentLayout();
    paintPicture(painter, layout, scale);
    paintSurroundAndFrame(painter, layout.frame, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    paintReadout(painter, layout);
}

void CropStageView::paintPicture(QPainter& painter, const CropStage::Layout& layout, double scale)
{
    if (m_picture.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double percent = TextScale::effectivePercent(TextScale::storedPercent(m_defaults));
        const double side = placeholderSize * percent / 100;
        const QImage symbol = SymbolImage::make(QStringLiteral("photo"), side, Tokens::FontWeight::regular,
                                                white(0.549), devicePixelRatioF());
        if (!symbol.isNull())
            painter.drawImage(QRectF(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side), symbol);
        return;
    }
    m_photo.paint(painter, layout.turned, layout.angle, scale, moving());
}

void CropStageView::paintSurroundAndFrame(QPainter& painter, const QRectF& frame, double scale)
{
    const bool corners = crop().fit == CropChoice::Fit::fill;
    const LayerKey key{QSizeF(size()), scale, frame, overlay(), corners, corners && !m_interaction.lockAspect()};
    if (m_layerKey != key) {
        const QSize pixels(qCeil(width() * scale), qCeil(height() * scale));
        if (m_layer.size() != pixels)
            m_layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_layerKey.reset();
        if (m_layer.isNull())
            return;
        m_layer.setDevicePixelRatio(scale);
        m_layer.fill(black(0.62));
        QPainter layer(&m_layer);
        layer.setRenderHint(QPainter::Antialiasing);
        // The surround: the whole stage dimmed, and the frame cut out of it with its edges'
        // partial pixels left partly dimmed, as filling the stage less the frame would.
        layer.setCompositionMode(QPainter::CompositionMode_Source);
        layer.fillRect(frame, Qt::transparent);
        layer.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintFrame(layer, frame, scale);
        m_layerKey = key;
    }
    // Laid on pixel for pixel: a plain blend of two images, with nothing to resample.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPointF(0, 0), m_layer);
    painter.restore();
}

void CropStageView::paintFrame(QPainter& painter, const QRectF& frame, double scale) const
{
    if (!(frame.width() > 0) || !(frame.height() > 0))
        return;
    const QRectF local(QPointF(0, 0), frame.size());
    const QList<QLineF> guide = CropOverlays::segments(overlay(), local);
    FrameScratch scratch(m_scratch, frame, scale);
    scratch.lay(painter, black(0.5), [&](QPainter& p, const QColor& c) { strokeInside(p, local, c, 3); }, 3);
    scratch.lay(painter, white(0.851), [&](QPainter& p, const QColor& c) { strokeInside(p, local, c, 1); }, 1);
    if (!guide.isEmpty()) {
        for (const auto& [colour, width] : {std::pair{black(0.22), 1.5}, std::pair{white(0.72), 1.0}}) {
            scratch.lay(painter, colour, [&, width = width](QPainter& p, const QColor& c) {
                p.setPen(guidePen(c, width));
                p.drawLines(guide);
            });
        }
    }
    // The handles: corners only for a filling crop, edges only when the aspect is free too.
    painter.save();
    painter.translate(frame.topLeft());
    if (crop().fit == CropChoice::Fit::fill) {
        for (const bool top : {true, false})
            for (const bool right : {false, true})
                paintCornerMark(painter, local.size(), right, top);
        if (!m_interaction.lockAspect()) {
            paintEdgeBar(painter, {local.width() / 2, 0}, false);
            paintEdgeBar(painter, {local.width(), local.height() / 2}, true);
            paintEdgeBar(painter, {local.width() / 2, local.height()}, false);
            paintEdgeBar(painter, {0, local.height() / 2}, true);
        }
    }
    painter.restore();
}

void CropStageView::paintReadout(QPainter& painter, const CropStage::Layout& layout) const
{
    const UIFont font = TextScale::appFont(readoutSize, Tokens::FontWeight::regular, true, m_defaults);
    const QString text = CropStage::readoutText(layout.output);
    const double lineHeight = readoutLineHeight * font.pixelSize() / readoutSize;
    const QSizeF box(font.advance(text) + 16, lineHeight + 8);
    const QPointF centre = CropStage::readoutCentre(layout.frame);
    const QRectF plate(centre.x() - box.width() / 2, centre.y() - box.height() / 2, box.width(), box.height());
    const ThemedColor colours = DesignEnvironment::values(this).colors();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours(QStringLiteral("onMedia")));
    painter.drawRoundedRect(plate, 4, 4);
    painter.setPen(Qt::white);
    const double baseline = plate.center().y() + (font.ascent() - font.descent()) / 2;
    font.draw(painter, QPointF(plate.left() + 8, baseline), text);
}

QWidget* makeCropStageView(AppModel& model, DefaultsStore& defaults, QWidget* parent)
{
    return new CropStageView(model, defaults, parent);
}
