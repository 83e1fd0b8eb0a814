#include "BrevixUI/WatermarkChooser/WatermarkPopupButton.h"

#include "BrevixUI/Look/MenuHeading.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"

#include <QMenu>

WatermarkPopupButton::WatermarkPopupButton(const QList<WatermarkMenuRow>& rows, const QString& title, Pick onPick,
                               std::function<void()> onNew, DefaultsStore& store, QWidget* parent)
    : RailPopUpButton(QStringLiteral("Watermark"), store, parent)
{
    setObjectName(QStringLiteral("rail.watermark.picker"));
    // Low priority both ways: the button takes the width the rail gives it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Tip::attach(this, TipContent::exempt(QStringLiteral("the menu shows the watermark's name under the WATERMARK heading")),
                store);
    setRows(rows, title, std::move(onPick), std::move(onNew));
}

void WatermarkPopupButton::setRows(const QList<WatermarkMenuRow>& rows, const QString& title, Pick onPick,
                            std::function<void()> onNew)
{
    m_rows = rows;
    m_onPick = std::move(onPick);
    m_onNew = std::move(onNew);
    setTitle(title);
    rebuild();
}

void WatermarkPopupButton::rebuild()
{
    WatermarkPopupMenu plan = WatermarkPopupMenu::make(m_rows, title());
    // The same items: the menu stays, with its ticks put back to the model's selection (a click
    // may have toggled one). The rail updates it with every snapshot of a running batch.
    if (menu() && plan == m_plan) {
        showSelection(*menu());
        return;
    }
    m_plan = std::move(plan);
    auto* menu = new QMenu;
    for (int i = 0; i < m_plan.items.size(); ++i) {
        const WatermarkPopupItem& item = m_plan.items.at(i);
        if (item.kind == WatermarkPopupItem::Kind::separator) {
            menu->addSeparator();
            continue;
        }
        const QString text = MenuEntryText::forMenu(item.text, *menu);
        QAction* action = item.kind == WatermarkPopupItem::Kind::heading ? MenuHeading::add(*menu, text)
                                                                         : menu->addAction(text);
        action->setEnabled(item.enabled);
        // Only what can be in use (None, a watermark, the title's own item) carries the tick;
        // "New watermark…" is a command, and a checkable action would tick itself when chosen.
        action->setCheckable(item.kind == WatermarkPopupItem::Kind::pick || item.kind == WatermarkPopupItem::Kind::title);
        action->setChecked(m_plan.selected == i);
        action->setData(i);
        // The callbacks are read when chosen, so a menu always calls those of the latest update.
        switch (item.kind) {
        case WatermarkPopupItem::Kind::pick: {
            const std::optional<QUuid> id = item.id;
            connect(action, &QAction::triggered, this, [this, id] {
                if (m_onPick)
                    m_onPick(id);
            });
            break;
        }
        case WatermarkPopupItem::Kind::newMark:
            connect(action, &QAction::triggered, this, [this] {
                if (m_onNew)
                    m_onNew();
            });
            break;
        default:
            break;
        }
    }
    // Choosing the watermark already in use toggles its action off, and choosing the same one
    // changes no row, so nothing rebuilds the menu: the ticks are put back each time it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { showSelection(*menu); });
    setMenu(menu);
}

void WatermarkPopupButton::showSelection(QMenu& menu) const
{
    for (QAction* action : menu.actions()) {
        if (action->isCheckable())
            action->setChecked(m_plan.selected == action->data().toInt());
    }
}
