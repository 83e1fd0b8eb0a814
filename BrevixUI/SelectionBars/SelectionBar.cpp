/*
 * Shows a row of actions for a selection, placed by a plan that is worked out anew whenever the
 * numbers, the room or the text scale change. replan stores the fitted row, the folded items and
 * the size, then updates the buttons from them. The buttons are child widgets, while the count and
 * the dividers are painted by the bar itself; both use the plan's frames and middleOffset, so they
 * line up. A folded button is hidden but kept, and its menu entry clicks it.
 */
#include "BrevixUI/SelectionBars/SelectionBar.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SelectionBars/SelectionBarButton.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

SelectionBar::SelectionBar(qint64 count, qint64 savableCount, bool isAllSelected, SelectionBarActions actions,
                           DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_store(store), m_room(std::numeric_limits<double>::infinity())
{
    ContractProbe::tag(this, QString::fromLatin1(SelectionBars::tag), QString());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The last two flags come from m_actions, since actions has been moved from by now. setValues
    // leaves them alone, which keeps the set of buttons fixed.
    m_values = {count, savableCount, isAllSelected, bool(m_actions.onSelectAll), bool(m_actions.onRename)};

    const QHash<SelectionBarPart, std::function<void()>> actionOf{
        {SelectionBarPart::selectAll, m_actions.onSelectAll}, {SelectionBarPart::rename, m_actions.onRename},
        {SelectionBarPart::save, m_actions.onSave},           {SelectionBarPart::remove, m_actions.onRemove},
        {SelectionBarPart::reveal, m_actions.onReveal},       {SelectionBarPart::deselect, m_actions.onDeselect}};
    // Which buttons exist never changes: it follows from the closures the host gave.
    for (const SelectionBarItem& item : SelectionBars::items(m_values)) {
        if (item.part == SelectionBarPart::count || item.part == SelectionBarPart::divider)
            continue;
        auto* button = new SelectionBarButton(item.caption, item.prominent, actionOf.value(item.part), store, this);
        Tip::attach(button, TipContent::exempt(QString::fromLatin1(SelectionBars::buttonExemption)), store);
        m_buttons.insert(item.part, button);
    }
    // Held apart from m_buttons: replan shows it by whether anything is folded, not by an item of
    // its own in the full list.
    m_more = new SelectionBarButton(QString::fromLatin1(SelectionBars::moreCaption), false, [this] { openMoreMenu(); },
                                    store, this);
    m_more->setMenuIndicator(true);
    m_more->setAccessibleName(QStringLiteral("More actions"));
    Tip::attach(m_more, TipContent::exempt(QStringLiteral("its caption says it holds more, and the menu names each")), store);
    // The plan is measured with scaled fonts, so a new text scale can change which buttons fit.
    TextScale::follow(this, store, [this] { replan(); });
    replan();
}

void SelectionBar::setValues(qint64 count, qint64 savableCount, bool isAllSelected)
{
    if (count == m_values.count && savableCount == m_values.savableCount && isAllSelected == m_values.isAllSelected)
        return;
    m_values.count = count;
    m_values.savableCount = savableCount;
    m_values.isAllSelected = isAllSelected;
    replan();
}

// Built from the store on each call, so measuring in replan and painting the count follow the same
// current text scale.
SelectionBarFonts SelectionBar::fonts() const
{
    return {TextScale::appFont(13, Tokens::FontWeight::semibold, true, m_store),
            TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store),
            TextScale::appFont(13, Tokens::FontWeight::semibold, false, m_store), TextScale::glyphSide(9, m_store)};
}

void SelectionBar::setRoom(double room)
{
    // Infinity equals itself, so repeating the initial unbounded room also ends here.
    if (room == m_room)
        return;
    m_room = room;
    replan();
}

double SelectionBar::fullWidth() const
{
    // A list of its own, laid out without regard to m_room, so asking for the width leaves the
    // current plan untouched.
    QList<SelectionBarItem> whole = SelectionBars::items(m_values);
    return SelectionBars::layout(whole, fonts()).width();
}

// The row, the folded list and the size are stored first, because showing, placing and sizing
// below all read them. The loop runs over the whole list and not just the fitted row, so hidden
// buttons also get their new caption and enabled state, which the More menu relies on.
void SelectionBar::replan()
{
    const QList<SelectionBarItem> all = SelectionBars::items(m_values);
    const SelectionBarFit fitted = SelectionBars::fit(all, fonts(), m_room);
    m_items = fitted.row;
    m_folded = fitted.folded;
    m_size = fitted.size;
    for (const SelectionBarItem& item : all) {
        // Null for the count and the dividers, which have no button.
        if (SelectionBarButton* button = m_buttons.value(item.part)) {
            button->setCaption(item.caption);
            button->setProminent(item.prominent);
            button->setEnabled(item.enabled);
            button->setVisible(std::none_of(m_folded.begin(), m_folded.end(),
                                            [&item](const SelectionBarItem& f) { return f.part == item.part; }));
        }
    }
    m_more->setVisible(!m_folded.isEmpty());
    // Needed even though resizeEvent places the buttons too: when the new size equals the old one,
    // resize sends no event and the buttons would keep their old frames.
    placeButtons();
    setAccessibleName(SelectionBars::countText(m_values.count));
    updateGeometry();
    resize(sizeHint());
    update();
}

double SelectionBar::middleOffset() const
{
    // A bar 40 high with a plan 28 high moves its items down by 6; a bar lower than its plan gives
    // 0, never a shift upwards.
    return std::max(0.0, (height() - m_size.height()) / 2);
}

void SelectionBar::placeButtons()
{
    for (const SelectionBarItem& item : std::as_const(m_items)) {
        SelectionBarButton* button = item.part == SelectionBarPart::more ? m_more : m_buttons.value(item.part);
        // Widget geometry is in whole pixels. toAlignedRect rounds outwards, so a frame from 10.4
        // to 20.2 covers 10 to 21 and no part of the button is cut.
        if (button)
            button->setGeometry(item.frame.translated(0, middleOffset()).toAlignedRect());
    }
}

// Builds a new menu from the folded items each time. It deletes itself on closing, so a caller
// must not keep the returned pointer beyond that.
QMenu* SelectionBar::openMoreMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const SelectionBarItem& item : std::as_const(m_folded)) {
        QAction* action = menu->addAction(item.caption);
        action->setEnabled(item.enabled);
        // The part is captured by value because a replan can replace m_folded while the menu is
        // open. The button is looked up and its enabled state tested again at the click, as the
        // entry's own state dates from when the menu opened.
        connect(action, &QAction::triggered, this, [this, part = item.part] {
            if (SelectionBarButton* button = m_buttons.value(part); button && button->isEnabled())
                button->click();
        });
    }
    // The bar lies along the window's foot: the menu opens over the button where there is no
    // room under it.
    WindowPlacement::popUpMenu(*menu, *m_more);
    return menu;
}

// Only the vertical offset can change here. What fits depends on m_room and not on the actual
// width, so no replan is needed.
void SelectionBar::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

QSize SelectionBar::sizeHint() const
{
    // Rounded up so that the last item keeps its full width: 311.2 becomes 312.
    return {int(std::ceil(m_size.width())), int(std::ceil(m_size.height()))};
}

void SelectionBar::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same shift as in placeButtons; a different one would set the count and dividers off from
    // the buttons.
    const double dy = middleOffset();
    for (const SelectionBarItem& item : std::as_const(m_items)) {
        const QRectF frame = item.frame.translated(0, dy);
        if (item.part == SelectionBarPart::count) {
            ControlPaint::textLine(painter, fonts().count,
                                   frame.adjusted(SelectionBars::countPadding, 0, -SelectionBars::countPadding, 0),
                                   item.caption, colors(QStringLiteral("text1")), false);
        } else if (item.part == SelectionBarPart::divider) {
            // The line is narrower than its item: dividerPadding is left free before it, inside
            // the frame the plan reserved.
            painter.fillRect(QRectF(frame.left() + SelectionBars::dividerPadding, frame.top(),
                                    SelectionBars::dividerWidth, SelectionBars::dividerHeight),
                             colors(QStringLiteral("borderStrong")));
        }
    }
}
