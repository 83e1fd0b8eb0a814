/*
 * Lays out the insert chips and the "Add" menu, and turns every click into text given to the one
 * insert callback. The row doesn't know where the text goes. TokenMenu decides both the wording
 * and which entries are enabled; this code only builds widgets and actions from it.
 */
#include "BrevixUI/WatermarkEditor/Text/TokenChipRow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"
#include "BrevixUI/WatermarkEditor/Chip.h"
#include "BrevixUI/WatermarkEditor/Text/AddMenuChip.h"
#include "BrevixUI/WatermarkEditor/Text/TokenMenu.h"
#include "DesignKit/MainThread.h"

#include <QHBoxLayout>
#include <QMenu>

TokenChipRow::TokenChipRow(AppModel& model, Insert insert, QWidget* parent)
    : QWidget(parent), m_model(model), m_insert(std::move(insert))
{
    DesignKit::requireMainThread("TokenChipRow");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    DefaultsStore& store = model.defaults();
    // The symbol is captured by value, since the loop's reference is gone by the time the chip is
    // clicked.
    for (const QString& symbol : TokenMenu::symbols())
        row->addWidget(new Chip(symbol, true, [this, symbol] { m_insert(TokenMenu::insertedSymbol(symbol)); }, store, this));
    row->addWidget(new Chip(title(Watermark::Token::year), false,
                            [this] { m_insert(TokenMenu::inserted(Watermark::Token::year)); }, store, this));

    m_menu = new QMenu(this);
    // The menu has to exist first, because the chip keeps the pointer it is given here.
    m_add = new AddMenuChip(m_menu, store, this);
    m_add->setObjectName(QStringLiteral("editor.watermark.add"));
    // aboutToShow comes before the menu is displayed, so the entries are replaced in time to show
    // the current values.
    connect(m_menu, &QMenu::aboutToShow, this, &TokenChipRow::fillMenu);
    row->addWidget(m_add);
    row->addStretch(1);
}

void TokenChipRow::fillMenu()
{
    // Clearing also deletes the old actions the menu owns, and their connections with them, so
    // reopening doesn't pile up entries.
    m_menu->clear();
    for (const TokenMenu::Entry& entry : TokenMenu::entries(m_model.watermarkEditing().editingWatermarkTokens())) {
        if (entry.kind == TokenMenu::Entry::Kind::separator) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(MenuEntryText::forMenu(entry.title, *m_menu));
        action->setEnabled(entry.enabled);
        // The heading has no token, so it gets no handler besides being disabled.
        if (const std::optional<Watermark::Token> token = entry.token)
            connect(action, &QAction::triggered, this, [this, token = *token] { m_insert(TokenMenu::inserted(token)); });
    }
}
