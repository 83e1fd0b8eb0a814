/*
 * Shows a list of options as child buttons over a painted well and reports presses. reconcile
 * keeps one DKSegment for each distinct value, and the children's rectangles and faces both come
 * from plan(), which is worked out anew on each call. A click, or a key that changes the choice,
 * ends in press, which stores the selection and then emits selectionWritten; setSelection alone
 * emits nothing. refreshTabStop has to follow a change of selection or of the segment list, or Tab
 * would lead to the wrong segment.
 */
#include "DesignKit/Controls/SegmentedControl.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

// Presents a segment as a selectable button; what is not overridden here comes from
// QAccessibleWidget.
class SegmentAccessible : public QAccessibleWidget {
public:
    explicit SegmentAccessible(DKSegment* segment) : QAccessibleWidget(segment, QAccessible::Button) {}

    DKSegment* segment() const { return static_cast<DKSegment*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return segment()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // Asked of the control at each query, so there is no second copy of the selection to keep
        // in step.
        s.selected = segment()->isSelected();
        return s;
    }

    QStringList actionNames() const override
    {
        // QAccessibleWidget knows nothing of buttons, so the press action is added here, and
        // doAction turns it into click(), which takes the same path as the mouse.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            segment()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The name is read from the control at each query, so it is the label last stored by setLabel.
class WellAccessible : public QAccessibleWidget {
public:
    explicit WellAccessible(DKSegmentedControl* control) : QAccessibleWidget(control, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<DKSegmentedControl*>(widget())->label();
        return QAccessibleWidget::text(t);
    }
};

// The cast is unchecked and relies on the object being a DKSegment, which is why the constructor
// registers this function under that class name.
QAccessibleInterface* makeSegmentAccessible(QObject* object)
{
    return new SegmentAccessible(static_cast<DKSegment*>(object));
}

QAccessibleInterface* makeWellAccessible(QObject* object)
{
    return new WellAccessible(static_cast<DKSegmentedControl*>(object));
}

}

DKSegment::DKSegment(const QString& value, DKSegmentedControl* control)
    : QAbstractButton(control), m_value(value), m_control(control)
{
    setFocusPolicy(Qt::NoFocus); // the control names its one Tab stop
    setProperty("ownsArrowKeys", true); // a window's own arrow keys leave them to the segment
    setAutoRepeat(false);
    // The mouse, the keyboard and the accessible press action all arrive through clicked, so this
    // one connection serves them all.
    connect(this, &QAbstractButton::clicked, control, [this] { m_control->press(m_value); });
}

bool DKSegment::isSelected() const
{
    // Compared by value, so a selection that matches no option leaves every segment unselected.
    return m_control->selection() == m_value;
}

void DKSegment::paintEvent(QPaintEvent*)
{
    const EnvironmentValues env = DesignEnvironment::values(this);
    const ThemedColor colors = env.colors();
    const SegmentedPlan plan = m_control->plan();
    // The face is found by value, the key that segments and faces share; a segment without a face
    // in the present plan paints nothing.
    const auto face = std::find_if(plan.segments.cbegin(), plan.segments.cend(),
                                   [this](const SegmentFace& f) { return f.value == m_value; });
    if (face == plan.segments.cend())
        return;
    // The face's rectangle is in the control's coordinates, so the segment paints into its own
    // rect() and takes only the font, text and state from the face.
    const QRectF box(rect());
    QPainter painter(this);
    if (face->selected) {
        ControlPaint::fillRounded(painter, box, SegmentedPlan::segmentRadius, colors(QStringLiteral("panel")));
        ControlPaint::strokeInside(painter, box, SegmentedPlan::segmentRadius, SegmentedPlan::border,
                                   colors(QStringLiteral("border")));
    }
    ControlPaint::textLine(painter, face->font, box, face->label, colors(face->textToken), true);
    if (hasFocus())
        ControlPaint::focusRing(painter, box, SegmentedPlan::segmentRadius, colors.accent());
}

void DKSegment::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is handled here, while Space goes through the default branch to QAbstractButton.
        click();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        // The step counts from this segment, which has the keyboard, and not from the selection,
        // so the arrows also work while nothing is chosen.
        m_control->chooseNeighbour(m_value, -1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        m_control->chooseNeighbour(m_value, 1);
        return;
    case Qt::Key_Home:
        m_control->chooseAt(0);
        return;
    case Qt::Key_End:
        m_control->chooseAt(m_control->options().size() - 1);
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

DKSegmentedControl::DKSegmentedControl(const QString& label, const QList<SegmentOption>& options,
                                       const QString& selection, QWidget* parent)
    : QWidget(parent), m_label(label), m_options(options), m_selection(selection)
{
    ControlAccessibility::add("DKSegmentedControl", makeWellAccessible);
    ControlAccessibility::add("DKSegment", makeSegmentAccessible);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ControlEnvironment::follow(this, [this](const EnvironmentValues&) { placeSegments(); });
    reconcile();
}

void DKSegmentedControl::setLabel(const QString& label)
{
    m_label = label;
}

void DKSegmentedControl::setOptions(const QList<SegmentOption>& options)
{
    if (options == m_options)
        return;
    m_options = options;
    reconcile();
}

void DKSegmentedControl::setSelection(const QString& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    updateGeometry();
    placeSegments();
    for (DKSegment* segment : std::as_const(m_order))
        segment->update();
    // Moves the Tab stop along with the selection, so that tabbing back lands on the chosen
    // segment.
    refreshTabStop();
}

void DKSegmentedControl::chooseNeighbour(const QString& value, int direction)
{
    // An unknown value does nothing. A step past an end is left to chooseAt to reject: from index
    // 0, direction -1 asks for -1, so the arrows do not wrap round.
    const auto at = std::find_if(m_order.cbegin(), m_order.cend(), [&](DKSegment* s) { return s->value() == value; });
    if (at != m_order.cend())
        chooseAt((at - m_order.cbegin()) + direction);
}

void DKSegmentedControl::chooseAt(qsizetype index)
{
    if (index < 0 || index >= m_order.size())
        return;
    DKSegment* segment = m_order[index];
    // Unlike a click, choosing the segment that is already selected writes nothing; it only takes
    // the keyboard there.
    if (segment->value() != m_selection)
        press(segment->value());
    segment->setFocus(Qt::OtherFocusReason);
}

void DKSegmentedControl::refreshTabStop()
{
    // One Tab stop: the chosen segment, else the first.
    const auto chosen = std::find_if(m_order.cbegin(), m_order.cend(), [&](DKSegment* s) { return s->isSelected(); });
    // value(0) gives a null pointer for an empty list, where indexing would be out of range; the
    // loop below then has nothing to visit.
    DKSegment* stop = chosen != m_order.cend() ? *chosen : m_order.value(0);
    // Every segment is set in the same pass, so the previous stop loses its Tab focus as the new
    // one gains it.
    for (DKSegment* segment : std::as_const(m_order))
        segment->setFocusPolicy(segment == stop ? Qt::TabFocus : Qt::NoFocus);
}

void DKSegmentedControl::press(const QString& value)
{
    // Stored before the signal goes out, so a listener that reads selection() already sees the new
    // value.
    setSelection(value);
    emit selectionWritten(value);
}

SegmentedPlan DKSegmentedControl::plan() const
{
    return planSegmented(DesignEnvironment::values(this), m_options, m_selection, width());
}

void DKSegmentedControl::reconcile()
{
    // Repeats are dropped here just as in planSegmented. Both must use the same rule, or widgets
    // and faces would no longer match by value.
    m_order = m_segments.reconcile(
        distinctOptions(m_options), [](const SegmentOption& option) { return option.value; },
        [this](const SegmentOption& option) { return new DKSegment(option.value, this); },
        [](DKSegment& segment, const SegmentOption& option) {
            segment.setText(option.label);
            // A child created under a parent that is already visible stays hidden until it is
            // shown.
            segment.show();
        });
    // Works on m_order, so it must come after the new list is assigned.
    refreshTabStop();
    updateGeometry();
    placeSegments();
    update();
}

void DKSegmentedControl::placeSegments()
{
    const SegmentedPlan layout = plan();
    for (const SegmentFace& face : layout.segments)
        if (DKSegment* segment = m_segments.widget(face.value)) {
            // The edges are rounded rather than the widths, so rounding errors do not add up along
            // the row. QRect's corners are inclusive, hence the -1: edges at 4 and 49.33 give
            // pixels 4 to 48, a width of 45.
            segment->setGeometry(QRect(QPoint(int(std::lround(face.rect.left())), int(std::lround(face.rect.top()))),
                                       QPoint(int(std::lround(face.rect.right())) - 1,
                                              int(std::lround(face.rect.bottom())) - 1)));
            segment->update();
        }
}

QSize DKSegmentedControl::sizeHint() const
{
    const QSizeF natural = planSegmented(DesignEnvironment::values(this), m_options, m_selection, 0).naturalSize;
    return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

QSize DKSegmentedControl::minimumSizeHint() const
{
    // Only the two insets, 8 px together, are asked for; the segments may shrink to no width, but
    // the height is kept.
    return {int(2 * SegmentedPlan::inset), sizeHint().height()};
}

void DKSegmentedControl::paintEvent(QPaintEvent*)
{
    // Only the well is drawn here; the segments are child widgets and paint on top of it.
    const SegmentedPlan layout = plan();
    QPainter painter(this);
    ControlPaint::fillRounded(painter, layout.well, SegmentedPlan::wellRadius,
                              DesignEnvironment::values(this).colors()(QStringLiteral("well")));
}

void DKSegmentedControl::resizeEvent(QResizeEvent*)
{
    placeSegments();
}
