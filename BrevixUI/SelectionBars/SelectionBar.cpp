#include "BrevixUI/SelectionBars/SelectionBar.h"

#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SelectionBars/SelectionBarButton.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

SelectionBar::SelectionBar(qint64 count, qint64 savableCount, bool isAllSelected, SelectionBarActions actions,
                           DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_store(store)
{
    ContractProbe::tag(this, QString::fromLatin1(SelectionBars::tag), QString());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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

SelectionBarFonts SelectionBar::fonts() const
{
    return {TextScale::appFont(13, Tokens::FontWeight::semibold, true, m_store),
            TextScale::appFont(13, Tokens::FontWeight::medium, false, m_store),
            TextScale::appFont(13, Tokens::FontWeight::semibold, false, m_store)};
}

void SelectionBar::replan()
{
    m_items = SelectionBars::items(m_values);
    m_size = SelectionBars::layout(m_items, fonts());
    for (const SelectionBarItem& item : std::as_const(m_items)) {
        if (SelectionBarButton* button = m_buttons.value(item.part)) {
            button->setCaption(item.caption);
            button->setProminent(item.prominent);
            button->setEnabled(item.enabled);
        }
    }
    placeButtons();
    setAccessibleName(SelectionBars::countText(m_values.count));
    updateGeometry();
    resize(sizeHint());
    update();
}

double SelectionBar::middleOffset() const
{
    return std::max(0.0, (height() - m_size.height()) / 2);
}

void SelectionBar::placeButtons()
{
    for (const SelectionBarItem& item : std::as_const(m_items)) {
        if (SelectionBarButton* button = m_buttons.value(item.part))
            button->setGeometry(item.frame.translated(0, middleOffset()).toAlignedRect());
    }
}

void SelectionBar::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

QSize SelectionBar::sizeHint() const
{
    return {int(std::ceil(m_size.width())), int(std::ceil(m_size.height()))};
}

void SelectionBar::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double dy = middleOffset();
    for (const SelectionBarItem& item : std::as_const(m_items)) {
        const QRectF frame = item.frame.translated(0, dy);
        if (item.part == SelectionBarPart::count) {
            ControlPaint::textLine(painter, fonts().count,
                                   frame.adjusted(SelectionBars::countPadding, 0, -SelectionBars::countPadding, 0),
                                   item.caption, colors(QStringLiteral("text1")), false);
        } else if (item.part == SelectionBarPart::divider) {
            painter.fillRect(QRectF(frame.left() + SelectionBars::dividerPadding, frame.top(),
                                    SelectionBars::dividerWidth, SelectionBars::dividerHeight),
                             colors(QStringLiteral("borderStrong")));
        }
    }
}
