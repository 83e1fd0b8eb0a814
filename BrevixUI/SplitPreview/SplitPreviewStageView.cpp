/*
 * Paints a zoomable picture from two inputs that arrive at different times: the plan from the
 * owner and the pictures the loader delivers for it. Each arrival first compares the coming layers
 * with the current ones, while the old state can still be grabbed for a fade, then stores the new
 * state and refreshes canvas, pointer and widget. Zoom changes that come out of measuring go
 * through commit, which stores the zoom, starts or stops the easing, repaints or scrolls, and
 * tells the owner last. The stage's own painting and the split canvas both take their zoom from
 * paintedZoom, so they move together during an easing.
 */
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"

#include "DesignKit/Controls/FocusRingOverlay.h"
#include "BrevixUI/AppModel/MainThread.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Pointer/DrawnPointers.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/PreviewPictures/ZoomedPicturePlan.h"
#include "BrevixUI/SplitPreview/SplitPreviewPaint.h"
#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int easeMs = 120;

// A missing file keeps its place in the list, so a staged file and an output file cannot be
// mistaken for each other when picturesLoaded compares this with what measure stored.
QStringList resultURLs(const BatchItem& item)
{
    return {item.sourceURL, item.stagedURL.value_or(QString()), item.outputURL.value_or(QString())};
}

// Position and size are interpolated separately, from `a` at 0 to `b` at 1: a width going from 100
// to 200 is 125 at t = 0.25.
QRectF lerp(const QRectF& a, const QRectF& b, double t)
{
    return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
        a.height() + (b.height() - a.height()) * t);
}

}

SplitPreviewStageView::SplitPreviewStageView(DefaultsStore& store, StagePictureLoader* loader, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_loader(loader ? loader : new StagePictureLoader(this))
{
    MainThread::require("SplitPreviewStageView");
    setObjectName(QStringLiteral("split.stage"));
    // A loader without a parent is adopted and dies with the stage. One that has a parent stays
    // with it and must live as long as the stage, which keeps a plain pointer.
    if (!m_loader->parent())
        m_loader->setParent(this);
    connect(m_loader, &StagePictureLoader::loaded, this, &SplitPreviewStageView::picturesLoaded);
    // One Tab stop, ringed when Tab brought the keys here.
    setFocusPolicy(Qt::StrongFocus);
    FocusRingOverlay::attach(this);
    setMouseTracking(true);
    // Every paint covers the stage with the mat first, so the window may move what it shows
    // when the pictures pan instead of painting it all again.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Tip::attach(this, TipContent::exempt(QStringLiteral("it is the photograph; space and z are in the Guide")), store);
    // Started before its first reading, since elapsed() on a timer that was never started is
    // undefined.
    m_clock.start();
    m_interaction.opened(m_clock.elapsed());

    m_ease.setStartValue(0.0);
    m_ease.setEndValue(1.0);
    m_ease.setDuration(easeMs);
    m_ease.setEasingCurve(QEasingCurve::OutQuad);
    // Each step needs both calls: the canvas is a separate widget that learns the in-between zoom
    // only through its inputs, while update() repaints the stage itself.
    connect(&m_ease, &QVariantAnimation::valueChanged, this, [this] {
        refreshCanvas();
        update();
    });
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setDuration(easeMs);
    m_fade.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // finished comes only when the fade reaches its end, so the stop() in fadeFromNowIf does not
    // throw away the frame that was grabbed just before it.
    connect(&m_fade, &QVariantAnimation::finished, this, [this] { m_fadeFrame = QPixmap(); });
    m_pinchEnd.setSingleShot(true);
    m_pinchEnd.setInterval(WheelPinch::burstEndMs);
    connect(&m_pinchEnd, &QTimer::timeout, this, &SplitPreviewStageView::endPinch);
}

double SplitPreviewStageView::displayScale() const
{
    return m_displayScale.value_or(devicePixelRatioF());
}

void SplitPreviewStageView::setDisplayScale(std::optional<double> scale)
{
    m_displayScale = scale;
    m_interaction.setDisplayScale(displayScale());
    measure();
    update();
}

void SplitPreviewStageView::setPlan(const Stage::SplitPreviewPlan& plan)
{
    // The new plan is tried on the pictures already held. layers() reads m_plan, so the comparison
    // has to come before m_plan is replaced.
    const SplitPreviewStage::Plan next = layersFor(plan, m_pictures, m_loaded);
    fadeFromNowIf(next != layers() && next.compare != SplitPreviewStage::Compare::split);
    m_plan = plan;
    // A zoom that went out through commit and comes back in the plan equals m_zoom, so it starts
    // no second easing. Another zoom is stored here directly and not through commit, which would
    // report the owner's own change back to it.
    if (!(plan.zoom == m_zoom)) {
        const PreviewZoom from = m_zoom;
        m_zoom = plan.zoom;
        showZoom(from, m_zoom, true);
    }
    StagePictures::Request request;
    request.item = plan.item;
    if (plan.cropBox)
        request.cropBox = QSize(plan.cropBox->width, plan.cropBox->height);
    request.mark = plan.mark;
    request.place = plan.batchPlace;
    request.hold = plan.hold;
    // m_requested is empty at first, so the first plan loads in any case. Later plans that differ
    // only in zoom, comparison or tags keep the pictures they have.
    if (request != m_requested) {
        m_requested = request;
        m_loader->load(request);
    }
    refreshCanvas();
    refreshPointer();
    update();
}

void SplitPreviewStageView::picturesLoaded(const StagePictures::Pictures& pictures)
{
    const SplitPreviewStage::Plan next = layersFor(m_plan, pictures, true);
    // The result counts as changed when it comes or goes, or when the item's staged file has come
    // or gone since the last delivery, which can swap the picture while the layers stay equal. The
    // first delivery never fades, because m_loaded is still false then.
    const bool resultChanged = pictures.result.has_value() != m_pictures.result.has_value()
                            || (m_shownStaged && m_plan && *m_shownStaged != m_plan->item.stagedURL.has_value());
    fadeFromNowIf(m_loaded && (resultChanged || next != layers()) && next.compare != SplitPreviewStage::Compare::split);
    if (m_plan)
        m_shownStaged = m_plan->item.stagedURL.has_value();
    // Stored before measure runs: it takes the base picture's size from here, and it remembers the
    // measured files only once m_loaded is set.
    m_pictures = pictures;
    m_loaded = true;
    // Measured again only for other files (stepping, a new result), never for a new framing.
    if (m_plan && m_measuredURLs != resultURLs(m_plan->item))
        measure();
    refreshCanvas();
    refreshPointer();
    update();
    emit picturesChanged();
}

// Gives the interaction the sizes of the base picture and the widget and passes the resulting fit
// scale on to the owner. The interaction works on a copy of the zoom; if it changed that copy,
// commit takes it on. m_zoom must stay untouched until then, because commit returns at once when
// both are equal.
void SplitPreviewStageView::measure()
{
    const QImage base = m_pictures.base();
    if (m_loaded && m_plan)
        m_measuredURLs = resultURLs(m_plan->item);
    m_interaction.setDisplayScale(displayScale());
    PreviewZoom zoom = m_zoom;
    const double fit = m_interaction.measure(QSizeF(base.size()), QSizeF(size()), zoom);
    if (m_owner.fitScaleChanged)
        m_owner.fitScaleChanged(fit);
    if (!(zoom == m_zoom))
        commit(zoom, true);
}

void SplitPreviewStageView::commit(const PreviewZoom& zoom, bool animated)
{
    if (zoom == m_zoom)
        return;
    // m_zoom is replaced before anything is shown, since paintedZoom and refreshCanvas read the
    // new zoom from it. The owner is told last, so if it answers with a plan holding this zoom,
    // setPlan finds nothing to change.
    const PreviewZoom from = m_zoom;
    m_zoom = zoom;
    showZoom(from, zoom, animated);
    const std::optional<QPoint> shift = animated ? std::nullopt : panShift(from, zoom);
    // For a plain shift the canvas takes its new inputs without repainting, because scrollPictures
    // moves the pixels already on screen.
    refreshCanvas(!shift);
    refreshPointer();
    if (shift)
        scrollPictures(*shift);
    else
        update();
    if (m_owner.setZoom)
        m_owner.setZoom(zoom);
}

std::optional<QPoint> SplitPreviewStageView::panShift(const PreviewZoom& from, const PreviewZoom& to) const
{
    // Only a pan at the same scale by whole points moves every picture pixel by whole device
    // pixels (pictures are placed on the device grid), with nothing else moving along.
    if (from.mode.isFit() || !(from.mode == to.mode))
        return std::nullopt;
    // A running fade has the old frame blended into the screen, and moving those pixels would
    // carry the blend along. The same holds for the canvas below while it has an effect on it.
    if (m_ease.state() == QAbstractAnimation::Running || m_fade.state() == QAbstractAnimation::Running)
        return std::nullopt;
    if (m_canvas && m_canvas->graphicsEffect())
        return std::nullopt;
    const double dx = to.offset.width() - from.offset.width();
    const double dy = to.offset.height() - from.offset.height();
    // The small tolerance absorbs rounding in the offsets: 10 to 13 gives a shift of 3, while 10
    // to 10.5 is refused. The upper bound keeps the conversion to int in range.
    const auto whole = [](double d) { return std::abs(d - std::round(d)) < 1e-9 && std::abs(d) < 1e6; };
    if (!whole(dx) || !whole(dy))
        return std::nullopt;
    return QPoint(int(std::round(dx)), int(std::round(dy)));
}

void SplitPreviewStageView::scrollPictures(QPoint shift)
{
    // The window moves what it shows and paints only the uncovered band; what stays put over
    // the pictures (the divider, the tags, the chrome) is painted again where it was carried to
    // and where it stands.
    QRegion fixed;
    if (m_canvas)
        fixed += m_canvas->fixedRegion().translated(m_canvas->pos());
    if (const std::optional<QRectF> plate = tagPlate())
        fixed += plate->toAlignedRect();
    // The canvas has already added its own fixed parts. Other visible children count with their
    // mask if they have one, so a large masked child does not force its whole rectangle to be
    // repainted.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_canvas || !child->isVisible())
            continue;
        fixed += child->mask().isEmpty() ? QRegion(child->geometry()) : child->mask().translated(child->pos());
    }
    // This overload moves the pixels inside the rectangle but leaves child widgets where they are.
    scroll(shift.x(), shift.y(), rect());
    // With a shift of 5 to the right, a tag from x = 16 to 60 is repainted there and also from 21
    // to 65, where its pixels were carried.
    update(fixed + fixed.translated(shift));
}

// Only starts or stops the easing. Both callers have already put `to` into m_zoom, where
// paintedZoom finds the target.
void SplitPreviewStageView::showZoom(const PreviewZoom& from, const PreviewZoom& to, bool animated)
{
    const QImage base = m_pictures.base();
    const bool eases = animated && !base.isNull()
                    && Motion::animation(MotionSpec{easeMs, QEasingCurve::OutQuad}, DesignEnvironment::values(this));
    if (!eases || from == to) {
        m_ease.stop();
        return;
    }
    // From wherever the picture stands now, also in the middle of another easing.
    PreviewZoom shown = m_ease.state() == QAbstractAnimation::Running ? paintedZoom() : from;
    m_fromRect = ZoomedPicturePlan::make(QSizeF(base.size()), shown, QSizeF(size()), displayScale()).pictureRect;
    // start() does nothing on an animation that is running, so without the stop an easing under
    // way would not begin again at 0.
    m_ease.stop();
    m_ease.start();
}

// During an easing the in-between rectangle is turned back into a scale and an offset, so painters
// need to understand nothing but a zoom. Outside an easing, or without a usable picture or
// rectangle, this is m_zoom itself.
PreviewZoom SplitPreviewStageView::paintedZoom() const
{
    const QImage base = m_pictures.base();
    if (m_ease.state() != QAbstractAnimation::Running || base.isNull() || m_fromRect.isEmpty())
        return m_zoom;
    const QSizeF viewport(size());
    const QRectF target = ZoomedPicturePlan::make(QSizeF(base.size()), m_zoom, viewport, displayScale()).pictureRect;
    if (target.isEmpty())
        return m_zoom;
    const QRectF now = lerp(m_fromRect, target, m_ease.currentValue().toDouble());
    PreviewZoom shown = m_zoom;
    const double density = displayScale() > 0 ? displayScale() : 1;
    // A picture 1000 pixels wide shown 400 points wide at density 2 has the scale 400 / 1000 * 2 =
    // 0.8.
    shown.mode = PreviewZoom::Mode::scale(now.width() / base.width() * density);
    // The offset is the distance between the two centres: a picture centred at x = 450 in a
    // viewport 800 wide has an offset of 50.
    shown.offset = QSizeF(now.center().x() - viewport.width() / 2, now.center().y() - viewport.height() / 2);
    return shown;
}

SplitPreviewCanvasView* SplitPreviewStageView::canvas() const
{
    return m_canvas.data();
}

// Takes its state as arguments so that setPlan and picturesLoaded can ask what a coming state
// would show before they store it.
SplitPreviewStage::Plan SplitPreviewStageView::layersFor(const std::optional<Stage::SplitPreviewPlan>& plan,
    const StagePictures::Pictures& pictures, bool loaded)
{
    SplitPreviewStage::Inputs in;
    // A missing original means an unreadable one only after a delivery; before that it has merely
    // not arrived.
    in.originalReadable = !loaded || pictures.original.has_value();
    in.hasResult = pictures.result.has_value();
    if (plan) {
        in.comparing = plan->comparing;
        in.segment = plan->segment;
        in.showsTags = plan->showsTags;
        in.showsOverlays = plan->showsOverlays;
    }
    return SplitPreviewStage::plan(in);
}

SplitPreviewStage::Plan SplitPreviewStageView::layers() const
{
    return layersFor(m_plan, m_pictures, m_loaded);
}

void SplitPreviewStageView::fadeFromNowIf(bool changes)
{
    // A layer coming or going, or a result replacing the prepared picture, fades over the frame
    // shown until now. The canvas fades itself in.
    if (!changes || !isVisible() || size().isEmpty())
        return;
    if (!Motion::animation(MotionSpec{easeMs, QEasingCurve::OutQuad}, DesignEnvironment::values(this)))
        return;
    // grab() paints the widget and its children on the spot, so callers must still hold the old
    // plan and pictures. A fade still running is painted into the frame too, so a second change
    // continues from what was visible.
    m_fadeFrame = grab();
    m_fade.stop();
    m_fade.start();
}

void SplitPreviewStageView::refreshCanvas(bool repaints)
{
    const SplitPreviewStage::Plan plan = layers();
    // m_canvas is a QPointer and turns null when the canvas is deleted, so the tests of it
    // elsewhere need no reset here.
    if (plan.compare != SplitPreviewStage::Compare::split) {
        // Another segment or no comparison: the divider starts afresh next time.
        delete m_canvas;
        return;
    }
    if (!m_canvas) {
        m_canvas = new SplitPreviewCanvasView(m_store, SplitPreviewCanvas::defaultFraction, this);
        m_canvas->setGeometry(rect());
        m_canvas->lower(); // under whatever else lies over the stage (the chrome)
        if (isVisible())
            Motion::showWith(m_canvas, MotionTransition::fade(MotionSpec{easeMs, QEasingCurve::OutQuad}),
                DesignEnvironment::values(this));
        else
            m_canvas->show();
    }
    SplitPreviewCanvasView::Inputs in;
    in.original = m_pictures.before.value_or(QImage());
    in.compressed = m_pictures.result.value_or(QImage());
    in.zoom = paintedZoom();
    in.letterbox = m_pictures.letterbox;
    in.showsTags = plan.tagsOnCanvas;
    in.displayScale = displayScale();
    m_canvas->setInputs(in, repaints);
}

void SplitPreviewStageView::refreshPointer()
{
    QCursor cursor;
    switch (m_interaction.pointer(m_zoom)) {
    case SplitPreviewStage::Pointer::openHand:
        cursor = QCursor(Qt::OpenHandCursor);
        break;
    case SplitPreviewStage::Pointer::closedHand:
        cursor = QCursor(Qt::ClosedHandCursor);
        break;
    case SplitPreviewStage::Pointer::zoomIn:
        // Uses the widget's own ratio, which a scale given to setDisplayScale does not affect.
        cursor = DrawnPointers::zoomIn(devicePixelRatioF());
        break;
    }
    PointerCursor::attach(this, cursor);
}

void SplitPreviewStageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const SplitPreviewStage::Plan plan = layers();
    const QColor mat = BrevixTokens::color(QStringLiteral("photoMat"), true);
    // The notice replaces every other layer, including the tag and a running fade.
    if (plan.failureNotice) {
        painter.fillRect(rect(), mat);
        SplitPreviewPaint::paintFailureNotice(painter, QSizeF(size()), m_store, displayScale());
        return;
    }
    const PreviewZoom zoom = paintedZoom();
    const double scale = displayScale();
    // The canvas covers the whole stage with the same picture's frame: nothing to draw under it
    // once it has faded in.
    const bool canvasCovers =
        plan.compare == SplitPreviewStage::Compare::split && m_canvas && !m_canvas->graphicsEffect();
    // Both pictures are required, because the before picture is painted with the result's size as
    // a further argument.
    const bool before = plan.compare == SplitPreviewStage::Compare::before && m_pictures.before && m_pictures.result;
    // Rectangle by rectangle of what needs painting (a pan leaves a band and the fixed parts):
    // under a clip of many rectangles the painter fills and blends span by span, handing the
    // spans to other threads, and the hand-offs cost more than the drawing.
    for (const QRect& piece : event->region()) {
        painter.setClipRect(piece);
        painter.fillRect(piece, mat);
        if (plan.base && !canvasCovers)
            m_basePainter.paint(painter, m_pictures.base(), zoom, QSizeF(size()), scale);
        if (before) {
            // Pictures of different shape do not cover each other, so the base is hidden under the
            // mat again; otherwise its edges would show beside the before picture.
            if (m_pictures.letterbox)
                painter.fillRect(piece, mat);
            m_beforePainter.paint(painter, *m_pictures.before, zoom, QSizeF(size()), scale, QSizeF(m_pictures.result->size()));
        }
    }
    // The tag and the fading frame are drawn once over all pieces, so the clip left by the last
    // piece has to go. Qt still confines them to the region being repainted.
    painter.setClipping(false);
    if (const std::optional<QRectF> plate = tagPlate()) {
        const bool dark = DesignEnvironment::values(this).isDark();
        const UIFont font = SplitPreviewPaint::tagFont(SplitPreviewPaint::textSizes(m_store).tag);
        const QColor fill = BrevixTokens::color(QStringLiteral("onMedia"), dark);
        SplitPreviewPaint::paintTag(painter, font, *plan.tag, *plate, fill);
    }
    if (m_fade.state() == QAbstractAnimation::Running && !m_fadeFrame.isNull()) {
        // The old frame lies on top and thins out: at a value of 0.25 it is drawn at opacity 0.75.
        painter.setOpacity(1 - m_fade.currentValue().toDouble());
        painter.drawPixmap(rect(), m_fadeFrame);
    }
}

// paintEvent draws the tag in this rectangle and scrollPictures repaints the same one, so a change
// of position belongs here and not in either of them.
std::optional<QRectF> SplitPreviewStageView::tagPlate() const
{
    const SplitPreviewStage::Plan plan = layers();
    if (!plan.tag || plan.failureNotice)
        return std::nullopt;
    // At the leading edge, vertically centred, 16 pt in.
    const UIFont font = SplitPreviewPaint::tagFont(SplitPreviewPaint::textSizes(m_store).tag);
    QRectF plate = SplitPreviewPaint::tagPlate(font, *plan.tag, QPointF(16, 0), false);
    // A plate 24 high on a stage 600 high starts at y = 288.
    plate.moveTop((height() - plate.height()) / 2);
    return plate;
}

void SplitPreviewStageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_canvas)
        m_canvas->setGeometry(rect());
    // The fit scale depends on the widget's size, and a zoom that measuring changes is committed
    // from here.
    measure();
}

void SplitPreviewStageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Clicks are dropped for a double-click interval from here; the keys reach the stage at once.
    m_interaction.opened(m_clock.elapsed());
    setFocus(Qt::OtherFocusReason);
    // Also hands the interaction the current display scale, which may have changed while the stage
    // was hidden.
    measure();
}
