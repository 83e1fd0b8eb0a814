#include "BrevixUI/Hero/HeroBlockView.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Hero/HeroBlockAccessible.h"
#include "BrevixUI/Hero/HeroBlockPaint.h"
#include "BrevixUI/Hero/HeroBlockTexts.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/PictureMarks/DiagnosisPip.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace {

// The pixels a part laid out in `box` may ink: antialiased edges, and glyphs that reach past
// their advance (a figure's overhang).
QRect inked(const QRectF& box)
{
    const double reach = 2 + box.height() / 4;
    return box.adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

} // namespace

HeroBlockView::HeroBlockView(QWidget* parent)
    : QWidget(parent), m_motion(new QVariantAnimation(this))
{
    HeroBlockAccessible::install();
    // Clicks reach the pictures under the block.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        // The same area in every frame of a change: worked out at its first.
        const QRegion area = m_easingArea ? *m_easingArea : easingArea();
        update(area);
        emit easingFrame(area);
    });
    connect(m_motion, &QVariantAnimation::finished, this, [this] {
        const QRegion last = easingArea();
        m_progress = 1;
        endEase();
        update(last);
    });
    connect(&TextScale::notifier(), &TextScale::Notifier::overrideChanged, this, [this] {
        m_textScalePercent.reset();
        changed(true);
    });
}

void HeroBlockView::setMode(const HeroBlock::Mode& mode)
{
    DesignKit::requireMainThread("HeroBlockView::setMode");
    if (mode == m_mode)
        return;
    const HeroBlock::MovingParts moving = HeroBlock::movingParts(m_mode, mode);
    const std::optional<MotionSpec> timing = Motion::animation(
        MotionSpec{HeroBlock::motionMilliseconds, QEasingCurve::OutQuad}, DesignEnvironment::values(this));
    // A change cut short leaves its moving parts half faded, where they were and where they went.
    QRegion area = m_from && m_progress < 1 ? easingArea() : QRegion();
    m_motion->stop();
    const HeroBlock::Plan before = plan();
    endEase();
    if (moving.any() && timing) {
        m_from = before;
        m_moving = moving;
        m_progress = 0;
        m_motion->setDuration(timing->durationMs);
        m_motion->setEasingCurve(timing->easing);
        m_motion->start();
    } else {
        m_progress = 1;
    }
    m_mode = mode;
    letPlanGo();
    // Only the parts the new mode changes are painted again: while a batch runs the block
    // takes a new mode several times a second, mostly one figure and the bar.
    area += changeArea(before);
    changed(true, area);
    refreshProbeText();
}

void HeroBlockView::setShowsDiagnosis(bool shows)
{
    DesignKit::requireMainThread("HeroBlockView::setShowsDiagnosis");
    if (shows == m_showsDiagnosis)
        return;
    m_showsDiagnosis = shows;
    changed(false);
    refreshProbeText();
}

void HeroBlockView::setCompact(bool compact)
{
    DesignKit::requireMainThread("HeroBlockView::setCompact");
    if (compact == m_compact)
        return;
    m_compact = compact;
    changed(true);
}

void HeroBlockView::setScrimArea(const std::optional<QRegion>& area)
{
    if (area == m_scrimArea)
        return;
    m_scrimArea = area;
    // Every pixel under the block may change.
    dropBackdrop();
    update();
}

void HeroBlockView::setWordsEdge(const HeroBlock::WordsEdge& edge)
{
    if (edge == m_wordsEdge)
        return;
    m_wordsEdge = edge;
    changed(true);
}

QRegion HeroBlockView::scrimCovers() const
{
    if (!m_scrimArea)
        return rect();
    // The words keep their scrim where they reach past the pictures, so white stays readable.
    const HeroBlock::Plan& now = plan();
    QRegion covers = *m_scrimArea;
    if (now.eyebrow)
        covers += inked(now.eyebrow->frame);
    covers += inked(now.number.frame);
    if (now.line)
        covers += inked(now.line->frame);
    if (now.bar)
        covers += inked(now.bar->track);
    return covers & rect();
}

int HeroBlockView::fullHeightForWidth(int width) const
{
    if (!m_compact)
        return heightForWidth(width);
    // Asked whenever the pictures under the block change: laid out once for each new input.
    HeroBlock::Inputs full = inputs(width);
    full.compact = false;
    if (!m_fullHeight || m_fullHeight->first != full)
        m_fullHeight = std::pair(full, int(std::ceil(HeroBlock::plan(full, nullptr).height)));
    return m_fullHeight->second;
}

void HeroBlockView::followTextScale(DefaultsStore& store)
{
    m_store = &store;
    m_textScalePercent.reset();
    store.observe(QString(TextScale::key), this, [this] {
        m_textScalePercent.reset();
        changed(true);
    });
    changed(true);
}

QString HeroBlockView::summaryText() const
{
    return HeroBlock::summaryText(m_mode, m_showsDiagnosis);
}

void HeroBlockView::changed(bool relayout, const std::optional<QRegion>& area)
{
    // A plan follows its inputs (the mode among them); other changes lay it out afresh, and
    // what lay under the block's moving parts no longer lies under them.
    if (!area) {
        letPlanGo();
        dropBackdrop();
    }
    if (relayout)
        updateGeometry();
    if (area)
        update(*area);
    else
        update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void HeroBlockView::refreshProbeText()
{
    const QString tag = ContractProbe::tagOf(this);
    if (!tag.isEmpty())
        ContractProbe::tag(this, tag, summaryText());
}

double HeroBlockView::textScalePercent() const
{
    if (!m_textScalePercent)
        m_textScalePercent = TextScale::effectivePercent(m_store ? TextScale::storedPercent(*m_store) : 100);
    return *m_textScalePercent;
}

HeroBlock::Inputs HeroBlockView::inputs(double width) const
{
    return {m_mode, m_showsDiagnosis, m_compact, textScalePercent(),
            DesignEnvironment::values(this).colors()(QStringLiteral("onMedia")), width, m_wordsEdge};
}

void HeroBlockView::letPlanGo() const
{
    if (m_plan)
        m_letGo = std::exchange(m_plan, std::nullopt);
    m_easingArea.reset();
}

void HeroBlockView::endEase()
{
    m_from.reset();
    m_easingArea.reset();
    dropBackdrop();
}

const HeroBlock::Plan& HeroBlockView::plan() const
{
    // The mode, the diagnosis and the compact form change only through their setters, which let
    // the plan go. Asked on every frame of an ease, it compares only what may change unsaid: the
    // width, and the theme's "onMedia" (it may change under the block without telling it).
    const double width = this->width();
    const QColor onMedia = DesignEnvironment::values(this).colors()(QStringLiteral("onMedia"));
    if (!m_plan || m_planInputs.width != width || m_planInputs.onMedia != onMedia
        || m_planInputs.textScalePercent != textScalePercent() || !(m_planInputs.words == m_wordsEdge)) {
        HeroBlock::Inputs now = inputs(width);
        now.onMedia = onMedia;
        // The plan let go, or the one that no longer fits, lends the new one the texts it measured.
        const std::optional<HeroBlock::Plan> earlier = m_plan ? std::exchange(m_plan, std::nullopt)
                                                              : std::exchange(m_letGo, std::nullopt);
        m_plan = HeroBlock::plan(now, earlier ? &*earlier : nullptr);
        m_letGo.reset();
        m_planInputs = std::move(now);
        m_easingArea.reset();
    }
    return *m_plan;
}

namespace {

// Where each part of a plan may ink.
void addBox(QRegion& area, const QRectF& box)
{
    if (!box.isEmpty())
        area += inked(box);
}

void addRuns(QRegion& area, const QList<HeroBlock::Run>& runs)
{
    for (const HeroBlock::Run& run : runs)
        addBox(area, run.box);
}

void addNumber(QRegion& area, const HeroBlock::NumberArea& number)
{
    addBox(area, number.frame);
    addRuns(area, number.runs);
    if (number.tags)
        addBox(area, number.tags->frame);
    if (number.pill)
        addBox(area, number.pill->box);
}

void addLine(QRegion& area, const std::optional<HeroBlock::Explanation>& line)
{
    if (!line)
        return;
    addBox(area, line->frame);
    addRuns(area, line->runs);
}

void addBar(QRegion& area, const std::optional<HeroBlock::ProgressBar>& bar)
{
    if (bar)
        addBox(area, bar->track);
}

void addEyebrow(QRegion& area, const std::optional<HeroBlock::Eyebrow>& eyebrow)
{
    if (!eyebrow)
        return;
    addBox(area, eyebrow->frame.united(eyebrow->dot.value_or(QRectF())));
    addRuns(area, eyebrow->runs);
}

} // namespace

QRegion HeroBlockView::easingArea() const
{
    if (!m_from)
        return rect();
    const HeroBlock::Plan& now = plan();
    if (m_easingArea)
        return *m_easingArea;
    QRegion area;
    for (const HeroBlock::Plan* plan : {&*m_from, &now}) {
        if (m_moving.number)
            addNumber(area, plan->number);
        if (m_moving.line)
            addLine(area, plan->line);
        if (m_moving.bar)
            addBar(area, plan->bar);
    }
    m_easingArea = area & rect();
    return *m_easingArea;
}

QRegion HeroBlockView::changeArea(const HeroBlock::Plan& from) const
{
    return changeArea(from, plan(), rect());
}

QRegion HeroBlockView::changeArea(const HeroBlock::Plan& from, const HeroBlock::Plan& to, const QRect& bounds)
{
    // Another scrim or size changes every pixel.
    if (!(from.scrim == to.scrim) || !(from.padding == to.padding) || from.height != to.height)
        return bounds;
    QRegion area;
    for (const HeroBlock::Plan* plan : {&from, &to}) {
        if (!(from.eyebrow == to.eyebrow))
            addEyebrow(area, plan->eyebrow);
        if (!(from.number == to.number))
            addNumber(area, plan->number);
        if (!(from.line == to.line))
            addLine(area, plan->line);
        if (!(from.bar == to.bar))
            addBar(area, plan->bar);
    }
    return area & bounds;
}

HeroBlock::Plan HeroBlockView::planForWidth(double width) const
{
    return HeroBlock::plan(inputs(width), m_plan ? &*m_plan : nullptr);
}

int HeroBlockView::heightForWidth(int width) const
{
    // Asked after every change of mode, mostly at the width the block has: its own plan then.
    if (width == this->width())
        return int(std::ceil(plan().height));
    return int(std::ceil(planForWidth(width).height));
}

QSize HeroBlockView::sizeHint() const
{
    constexpr int width = 480;
    return {width, heightForWidth(width)};
}

void HeroBlockView::resizeEvent(QResizeEvent* event)
{
    // The frames of a change ask for their area without laying the block out again.
    m_easingArea.reset();
    dropBackdrop();
    QWidget::resizeEvent(event);
}

void HeroBlockView::moveEvent(QMoveEvent* event)
{
    dropBackdrop();
    QWidget::moveEvent(event);
}

void HeroBlockView::paintEvent(QPaintEvent* event)
{
    const HeroBlock::Plan& now = plan();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_scrimArea) {
        painter.save();
        painter.setClipRegion(scrimCovers(), Qt::IntersectClip);
        HeroBlockPaint::scrim(painter, rect(), now.scrim);
        painter.restore();
    } else {
        HeroBlockPaint::scrim(painter, rect(), now.scrim);
    }
    keepBackdrop(painter, event->region());
    paintParts(painter, event->region());
}

void HeroBlockView::keepBackdrop(QPainter& painter, const QRegion& painted)
{
    // Only the window's own pixels, at the first frame that paints all the moving parts: what
    // lies there now is the pictures with the scrim over them, the same in every later frame
    // while the pictures stay as they are.
    if (!m_from || m_progress >= 1 || m_backdrop.held() || !window()->backingStore() || !painter.paintEngine()
        || painter.paintEngine()->paintDevice() != window()->backingStore()->paintDevice())
        return;
    const QRegion area = easingArea();
    if (area.isEmpty() || !(area - painted).isEmpty())
        return;
    m_backdrop.take(painter, area);
}

void HeroBlockView::dropBackdrop()
{
    if (!m_backdrop.held())
        return;
    m_backdrop.drop();
    emit backdropDropped();
}

bool HeroBlockView::holdsBackdrop() const
{
    return m_backdrop.held();
}

QRegion HeroBlockView::backdropArea() const
{
    return m_backdrop.held() ? m_backdrop.area() : QRegion();
}

void HeroBlockView::paintOverBackdrop(QPainter& painter, const QRegion& area)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_backdrop.draw(painter, area);
    paintParts(painter, area);
}

void HeroBlockView::paintParts(QPainter& painter, const QRegion& painted)
{
    const HeroBlock::Plan& now = plan();
    const double percent = m_planInputs.textScalePercent;
    // A part that lies wholly outside what is painted again (an easing frame's moving parts) is
    // not laid out and drawn only to be clipped away.
    const auto reaches = [&painted](const QRectF& frame) { return painted.intersects(inked(frame)); };
    if (now.eyebrow && reaches(now.eyebrow->frame.united(now.eyebrow->dot.value_or(QRectF())))) {
        for (const HeroBlock::Run& run : now.eyebrow->runs)
            HeroBlockPaint::run(painter, run, percent, 1, &m_images);
        if (now.eyebrow->dot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(DiagnosisPip::colour(Diagnosis::Verdict::win, DesignEnvironment::values(this).colors()));
            painter.drawEllipse(*now.eyebrow->dot);
        }
    }

    // A part that moves fades from its old look to its new one; the rest shows the new at once.
    const bool moving = m_from && m_progress < 1;
    const double t = moving ? m_progress : 1;
    if (moving && m_moving.number && reaches(m_from->number.frame))
        HeroBlockPaint::numberArea(painter, m_from->number, percent, 1 - t, &m_images);
    if (reaches(now.number.frame))
        HeroBlockPaint::numberArea(painter, now.number, percent, moving && m_moving.number ? t : 1, &m_images);
    if (now.line) {
        if (moving && m_moving.line && m_from->line && reaches(m_from->line->frame))
            HeroBlockPaint::explanation(painter, *m_from->line, percent, 1 - t, &m_images);
        if (reaches(now.line->frame))
            HeroBlockPaint::explanation(painter, *now.line, percent, moving && m_moving.line ? t : 1,
                                         &m_images);
    }
    if (now.bar && reaches(now.bar->track)) {
        double fraction = now.bar->fraction;
        if (moving && m_moving.bar && m_from->bar)
            fraction = m_from->bar->fraction + (now.bar->fraction - m_from->bar->fraction) * t;
        HeroBlockPaint::bar(painter, *now.bar, fraction);
    }
}
