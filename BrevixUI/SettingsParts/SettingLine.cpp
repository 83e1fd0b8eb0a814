/*
 * Lays out two items, found by position: item 0 is the label, item 1 the control. Heights, the
 * below-or-beside answer and the final geometry all go through plan, which first asks the aligned
 * lines and then ownPlan, so what a parent is told for a width is what setGeometry does at that
 * width.
 */
#include "BrevixUI/SettingsParts/SettingLine.h"

#include "BrevixUI/SettingsParts/PrefsPlan.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

SettingLine::SettingLine(QWidget* label, QWidget* control, int spacing, QWidget* owner)
    : QLayout(owner), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
    // The order matters, as labelSize and ownPlan look the items up by index.
    addWidget(label);
    addWidget(control);
}

SettingLine::~SettingLine()
{
    // Deletes the layout items only; the widgets in them belong to their parent widget.
    qDeleteAll(m_items);
}

void SettingLine::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int SettingLine::count() const
{
    return int(m_items.size());
}

QLayoutItem* SettingLine::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* SettingLine::takeAt(int index)
{
    // The caller owns the item taken. Taking item 0 moves the control into the label's place.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize SettingLine::labelSize() const
{
    // The label's own words (its item would say 0 wide where the label may be cut to any width),
    // or its column where that is wider.
    QLayoutItem* label = m_items.value(0);
    if (!label)
        return {};
    const QWidget* words = label->widget();
    return words ? words->sizeHint().expandedTo(words->minimumSize()) : label->sizeHint();
}

// Each line records the others but not itself: of three lines, each holds two.
void SettingLine::alignTogether(const QList<SettingLine*>& lines)
{
    for (SettingLine* line : lines)
        for (SettingLine* other : lines)
            if (other != line)
                line->m_alignedWith.append(other);
}

LabelledControlPlan SettingLine::plan(int width) const
{
    bool below = false;
    // Asks the others for ownPlan, not plan, since two aligned lines would otherwise call each
    // other without end. They are tried at this line's width, and a deleted line is passed over.
    for (const QPointer<SettingLine>& other : m_alignedWith)
        below = below || (other && other->ownPlan(width, false).controlBelow);
    return ownPlan(width, below);
}

LabelledControlPlan SettingLine::ownPlan(int width, bool below) const
{
    const QSize label = labelSize();
    std::optional<QSizeF> control;
    QLayoutItem* item = m_items.value(1);
    // The item of a hidden control is empty, so the line is then planned as if it had none.
    if (item && !item->isEmpty())
        control = QSizeF(item->sizeHint());
    LabelledControlPlan placed =
        planLabelledControl(label.width(), label.height(), 0, control, width, m_spacing, belowGap, below);
    // setLeft moves only the left edge, so the control widens and stays flush right. With a label
    // 100 wide and a spacing of 24, a control starting at 300 is stretched back to 124; one that
    // already starts further left is kept.
    if (control && (item->expandingDirections() & Qt::Horizontal))
        placed.control.setLeft(placed.controlBelow ? 0 : std::min(placed.control.left(), double(label.width() + m_spacing)));
    return placed;
}

bool SettingLine::controlBelow() const
{
    return plan(geometry().width()).controlBelow;
}

int SettingLine::heightForWidth(int width) const
{
    return int(std::ceil(plan(width).height));
}

QSize SettingLine::sizeHint() const
{
    const QSize control = m_items.size() > 1 ? m_items[1]->sizeHint() : QSize();
    // Just wide enough for both side by side: 100 + 24 + 186 gives 310.
    const int width = labelSize().width() + m_spacing + control.width();
    return {width, heightForWidth(width)};
}

QSize SettingLine::minimumSize() const
{
    // As narrow as its control may be; the height as it is at its widest (a parent that heeds
    // the height for the width it gives asks heightForWidth for the rest).
    const int control = m_items.size() > 1 ? m_items[1]->minimumSize().width() : 0;
    return {control, heightForWidth(sizeHint().width())};
}

void SettingLine::setGeometry(const QRect& rect)
{
    // Stores the rectangle that controlBelow later reads its width from.
    QLayout::setGeometry(rect);
    const LabelledControlPlan placed = plan(rect.width());
    const int labelHeight = labelSize().height();
    // The label gets all the room up to the spacing, not just its words' width: a control at 301
    // with a spacing of 24 leaves it 277.
    const int labelRoom = placed.controlBelow || placed.control.isEmpty()
                              ? rect.width()
                              : int(std::lround(placed.control.left())) - m_spacing;
    if (m_items.size() > 0)
        m_items[0]->setGeometry(
            QRect(rect.left(), rect.top() + int(std::lround(placed.labelTop)), std::max(0, labelRoom), labelHeight));
    if (m_items.size() > 1)
        m_items[1]->setGeometry(QRect(rect.left() + int(std::lround(placed.control.left())),
                                      rect.top() + int(std::lround(placed.control.top())),
                                      int(std::lround(placed.control.width())), int(std::lround(placed.control.height()))));
}
