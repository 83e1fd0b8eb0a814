/*
 * Shows a row of checkable word buttons over one sliding white capsule and passes a press on to
 * the owner. The owner's value decides: select() writes it through the binding, then refresh()
 * reads it back into m_shown, which sets the checked button and the capsule's place. segmentRect()
 * supplies the geometry for buttons, size hint and capsule, so they agree. The buttons are
 * children of the control, so their words are painted after the capsule and lie on top of it.
 */
#include "BrevixUI/SplitPreview/ViewSegControl.h"

#include "BrevixUI/Look/BarSurface.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SplitPreview/SplitPreviewPaint.h"
#include "BrevixUI/SplitPreview/ViewSegmentNames.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Look/Opacity.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

constexpr double padding = 4;
constexpr double spacing = 2;
constexpr int slideMs = 120;

// Maps a segment to its slot in m_buttons by its place in allCases, so before is 0 and split is 2.
// The segment has to be in that list.
int indexOf(ViewSegment segment)
{
    return int(std::find(ViewSegments::allCases.begin(), ViewSegments::allCases.end(), segment)
               - ViewSegments::allCases.begin());
}

UIFont wordFont(const DefaultsStore& store)
{
    return UIFont(SplitPreviewPaint::textSizes(store).segmentWord, Tokens::FontWeight::medium);
}

// One segment: its word over the control's capsule, painted by the control.
class SegmentButton : public QAbstractButton
{
public:
    SegmentButton(ViewSegment segment, ViewSegControl* control, DefaultsStore& store)
        : QAbstractButton(control), m_store(store)
    {
        const QString word = ViewSegments::word(segment);
        setText(word);
        setAccessibleName(word);
        setObjectName(QStringLiteral("split.segment.") + ViewSegments::rawValue(segment));
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        Tip::attach(this, TipContent::exempt(QStringLiteral("the control shows its word")), store);
        PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const UIFont font = wordFont(m_store);
        painter.setPen(isChecked() ? BrevixTokens::onMediaChipInk() : Opacity::white(0.69));
        // 12 and 6 are half of the 24 and 12 that segmentRect() adds to the word's size; changing
        // one place alone moves the word off centre. The ascent takes the point down to the
        // baseline.
        font.draw(painter, QPointF(12, 6 + font.ascent()), text());
    }

private:
    DefaultsStore& m_store;
};

}

ViewSegControl::ViewSegControl(DefaultsStore& store, Binding selection, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_selection(std::move(selection))
{
    setObjectName(QStringLiteral("split.viewSwitch"));
    setAccessibleName(QStringLiteral("Which version to show"));
    for (const ViewSegment segment : ViewSegments::allCases) {
        auto* button = new SegmentButton(segment, this, store);
        connect(button, &QAbstractButton::clicked, this, [this, segment] { select(segment); });
        m_buttons[indexOf(segment)] = button;
    }
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    m_slide.setDuration(slideMs);
    m_slide.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this] { update(); });
    relayout();
    refresh();
}

// Walks the row from the left, adding up the segment widths. With a word 40 wide the first segment
// is 64 wide at x 4, and the next starts at 4 + 64 + 2 = 70.
QRectF ViewSegControl::segmentRect(ViewSegment segment) const
{
    const UIFont font = wordFont(m_store);
    double x = padding;
    for (const ViewSegment each : ViewSegments::allCases) {
        const QSizeF size(font.advance(ViewSegments::word(each)) + 24, font.height() + 12);
        if (each == segment)
            return QRectF(QPointF(x, padding), size);
        x += size.width() + spacing;
    }
    return QRectF();
}

QSize ViewSegControl::sizeHint() const
{
    // split stands last in allCases, so its right edge ends the row; rounding up keeps a fraction
    // of a pixel from being cut off.
    const QRectF last = segmentRect(ViewSegment::split);
    return QSize(int(std::ceil(last.right() + padding)), int(std::ceil(last.bottom() + padding)));
}

QAbstractButton* ViewSegControl::button(ViewSegment segment) const
{
    return m_buttons[indexOf(segment)];
}

void ViewSegControl::relayout()
{
    for (const ViewSegment segment : ViewSegments::allCases)
        button(segment)->setGeometry(segmentRect(segment).toAlignedRect());
    resize(sizeHint());
}

void ViewSegControl::select(ViewSegment segment)
{
    // Reduced motion is read at the press: the change then lands at once.
    const bool eases = Motion::animation(MotionSpec{slideMs, QEasingCurve::OutQuad}, DesignEnvironment::values(this))
                           .has_value();
    // Taken before the write, since the setter may itself call refresh() and move m_shown.
    m_capsuleFrom = segmentRect(m_shown);
    if (m_selection.set)
        m_selection.set(segment);
    // A click toggles a checkable button by itself, so pressing the chosen word again would
    // uncheck it; reading the value back restores the check.
    refresh();
    if (eases && m_capsuleFrom != segmentRect(m_shown))
        m_slide.start();
}

void ViewSegControl::refresh()
{
    m_shown = m_selection.get ? m_selection.get() : ViewSegment::split;
    // setChecked() does not emit clicked, so this does not lead back into select().
    for (const ViewSegment segment : ViewSegments::allCases)
        button(segment)->setChecked(segment == m_shown);
    update();
}

void ViewSegControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const EnvironmentValues env = DesignEnvironment::values(this);
    const QRectF bounds(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(BrevixTokens::color(QStringLiteral("onMedia"), env.isDark()));
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    BarSurface::paint(painter, bounds, env);
    QRectF capsule = segmentRect(m_shown);
    // The eased value moves left edge and width together: halfway in time OutQuad gives 0.75, so a
    // capsule going from x 4 to 70 stands at 53.5. Top and height are the same for each segment.
    if (m_slide.state() == QAbstractAnimation::Running) {
        const double t = m_slide.currentValue().toDouble();
        capsule = QRectF(m_capsuleFrom.x() + (capsule.x() - m_capsuleFrom.x()) * t, capsule.y(),
            m_capsuleFrom.width() + (capsule.width() - m_capsuleFrom.width()) * t, capsule.height());
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
}
