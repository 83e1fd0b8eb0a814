/*
 * Builds the menu of status filters: a heading over one button per filter, made once in the
 * constructor and refilled afterwards. A change of the filter or of the batch asks m_refresh for
 * an update, which runs refresh(); that takes new rows from FilterChoices and hands them to the
 * buttons by position. A click runs choose(), which sets the model's filter and closes the
 * popover. Up and Down are declined by the focused row and reach the popover, which moves the
 * focus.
 */
#include "BrevixUI/AppModel/SnapshotPace.h"
#include "BrevixUI/TopBar/FilterPopover.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/TopBar/ValuedButtonAccessible.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/MainThread.h"
#include "DesignKit/ViewPattern/PlanRefresh.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// "SHOW": 11 pt semibold, tracked 0.6, in "text3", with 4 above, 8 at the sides and 6 below.
class Heading : public QWidget {
public:
    Heading(DefaultsStore& store, QWidget* parent) : QWidget(parent), m_store(store)
    {
        // Pointer events go to what lies beneath, as the heading has nothing to press.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    UIFont font() const
    {
        const double scale = TextScale::factor(m_store);
        return UIFont(FilterPopover::headingSize * scale, Tokens::FontWeight::semibold, false,
                      FilterPopover::headingTracking);
    }

    QSize sizeHint() const override
    {
        // The 16 is the 8 at each side; rounding up keeps a fractional text width from losing its
        // last pixel.
        const UIFont f = font();
        return {int(std::ceil(f.advance(QString::fromLatin1(FilterPopover::heading)) + 16)),
                int(std::ceil(f.height() + 4 + 6))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const UIFont f = font();
        // The text is placed by its baseline, so the ascent is added to the 4 above.
        ControlPaint::textOnBaseline(painter, f, QPointF(8, 4 + f.ascent()), width() - 16,
                                     QString::fromLatin1(FilterPopover::heading),
                                     DesignEnvironment::values(this).colors()(QStringLiteral("text3")));
    }

private:
    DefaultsStore& m_store;
};

}

FilterRow::FilterRow(DefaultsStore& store, QWidget* parent) : QAbstractButton(parent), m_store(store)
{
    ValuedButtonAccessible::install();
    // A click does not take the focus; it comes by Tab or by the popover's setFocus().
    setFocusPolicy(Qt::TabFocus);
    // Without this attribute Qt sends no HoverEnter or HoverLeave, and event() would not learn of
    // the pointer.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PointerCursor::attach(this, QCursor(Qt::PointingHandCursor));
}

// An equal row returns early, so frequent refreshes cost no layout, repaint or accessibility event
// for rows that stayed the same.
void FilterRow::setRow(const FilterChoices::Row& row)
{
    if (row == m_row)
        return;
    // Compared before m_row is replaced. A row whose count stays 12 but becomes the choice in
    // effect goes from "12" to "12, showing", which counts as a change.
    const bool valueChanged = row.accessibleValue() != m_row.accessibleValue();
    m_row = row;
    setText(row.label);
    setAccessibleName(row.label);
    setObjectName(QStringLiteral("toolbar.filter.") + AppModelQueue::rawValue(row.filter));
    if (valueChanged) {
        QAccessibleValueChangeEvent event(this, row.accessibleValue());
        QAccessible::updateAccessibility(&event);
    }
    // The hint depends on the label and the digits: a count going from 9 to 10 may need more
    // width.
    updateGeometry();
    update();
}

// Measures with the same fonts and gaps as paintEvent(), so the two must change together. The
// check column is counted for every row, chosen or not.
QSize FilterRow::sizeHint() const
{
    const UIFont label = TextScale::appFont(textSize, Tokens::FontWeight::regular, false, m_store);
    const UIFont count = TextScale::appFont(countSize, Tokens::FontWeight::regular, true, m_store);
    const double width = paddingH * 2 + checkColumn + spacing + label.advance(m_row.label) + spacing
        + count.advance(QString::number(m_row.count));
    return {int(std::ceil(width)), int(std::ceil(std::max(label.height(), count.height()) + 2 * paddingV))};
}

bool FilterRow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave: {
        const bool hovering = event->type() == QEvent::HoverEnter;
        if (hovering != m_hovering) {
            m_hovering = hovering;
            update(); // at once: no easing for a menu's rows
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // Clicks on the press itself; returning true keeps the key from going on to the base
            // class or the popover.
            click();
            return true;
        }
        // Caught before QAbstractButton, which would move the focus between neighbouring buttons
        // by itself. Left ignored, the key goes on to the parent.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            event->ignore(); // the popover moves between its rows, and stops at the ends
            return false;
        }
        break;
    }
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void FilterRow::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_hovering)
        ControlPaint::fillRounded(painter, box, radius, colors(QStringLiteral("controlRest")));
    const UIFont label = TextScale::appFont(textSize, Tokens::FontWeight::regular, false, m_store);
    const UIFont count = TextScale::appFont(countSize, Tokens::FontWeight::regular, true, m_store);
    const QString digits = QString::number(m_row.count);
    const double countWidth = count.advance(digits);
    double x = paddingH;
    if (m_row.chosen)
        ControlPaint::textLine(painter, label, QRectF(x, 0, checkColumn, height()), QStringLiteral("\u2713"),
                               colors.accent(), false);
    // Moves past the check column even when no check is drawn, so that the labels of all rows line
    // up.
    x += checkColumn + spacing;
    // The count is set against the right edge and the label gets what remains; the max below keeps
    // that width from turning negative in a narrow row.
    const double countLeft = width() - paddingH - countWidth;
    ControlPaint::textLine(painter, label, QRectF(x, 0, std::max(0.0, countLeft - spacing - x), height()), m_row.label,
                           colors(QStringLiteral("text1")), false);
    ControlPaint::textLine(painter, count, QRectF(countLeft, 0, countWidth + 1, height()), digits,
                           colors(QStringLiteral("text3")), false);
    // Drawn last, so that the ring lies over the hover fill and the text.
    if (hasFocus())
        ControlPaint::focusRing(painter, box, radius, colors.accent());
}

FilterPopover::FilterPopover(AppModel& model, DefaultsStore& store, QWidget* parent)
    : RailPopover(popoverWidth, padding, 0, parent), m_model(model),
      m_refresh(new PlanRefresh(this, [this] { refresh(); }))
{
    DesignKit::requireMainThread("FilterPopover");
    setObjectName(QStringLiteral("toolbar.filter"));
    content()->addWidget(new Heading(store, this));
    for (AppModelTypes::SearchFilter filter : AppModelQueue::allSearchFilters()) {
        auto* row = new FilterRow(store, this);
        // The filter is captured by value, so each button keeps its own choice whatever row it is
        // later given.
        connect(row, &QAbstractButton::clicked, this, [this, filter] { choose(filter); });
        content()->addWidget(row);
        m_rows.append(row);
    }
    // The fixed-size layout sizes the content to its hints; the rows fill the width inside padding.
    for (FilterRow* row : std::as_const(m_rows))
        row->setMinimumWidth(popoverWidth - 2 * padding);
    // Filled directly here, so the rows have their labels and sizes from the start; later changes
    // go through m_refresh.
    refresh();
    connect(&model.queue(), &AppModelQueue::searchFilterChanged, m_refresh, &PlanRefresh::request);
    // Each refresh counts every picture: a running batch's snapshots a few times a second.
    new SnapshotPace(model, this, [this] { m_refresh->request(); });
}

void FilterPopover::refresh()
{
    const QList<FilterChoices::Row> rows = FilterChoices::rows(m_model);
    for (qsizetype i = 0; i < rows.size() && i < m_rows.size(); ++i)
        m_rows[i]->setRow(rows[i]);
}

// Choosing the filter already in effect leaves the model alone but still closes the popover.
void FilterPopover::choose(AppModelTypes::SearchFilter filter)
{
    if (m_model.queue().searchFilter() != filter)
        m_model.queue().setSearchFilter(filter);
    close();
}

// When no row is chosen the focus stays where it is.
void FilterPopover::focusChosenRow()
{
    for (FilterRow* row : std::as_const(m_rows))
        if (row->row().chosen) {
            row->setFocus(Qt::TabFocusReason);
            return;
        }
}

// With no row focused, the first arrow only puts the focus on the chosen row, whichever way it
// points. After that the step is clamped: with four rows, Down at index 3 gives 4, held to 3, so
// the focus does not wrap.
void FilterPopover::moveFocus(int step)
{
    const qsizetype at = m_rows.indexOf(qobject_cast<FilterRow*>(focusWidget()));
    // focusWidget() can name a child that would get the focus but does not have it now, hence the
    // second test.
    if (at < 0 || !m_rows.at(at)->hasFocus()) {
        focusChosenRow();
        return;
    }
    const qsizetype next = std::clamp<qsizetype>(at + step, 0, m_rows.size() - 1);
    m_rows.at(next)->setFocus(Qt::TabFocusReason);
}

void FilterPopover::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys carry KeypadModifier on macOS and from a numeric keypad, so it is accepted too.
    // Arrows with other modifiers go to RailPopover.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Up:
            moveFocus(-1);
            return;
        case Qt::Key_Down:
            moveFocus(1);
            return;
        default:
            break;
        }
    }
    RailPopover::keyPressEvent(event);
}
