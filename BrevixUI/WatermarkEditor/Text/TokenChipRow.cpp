#include "BrevixUI/WatermarkEditor/Text/TokenChipRow.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/SettingsRail/MenuEntryText.h"
#include "BrevixUI/WatermarkEditor/Text/TokenMenu.h"
#include "DesignKit/MainThread.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

QPushButton* chip(const QString& title, bool large, std::function<void()> action, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("large", large);
    QObject::connect(button, &QPushButton::clicked, parent, std::move(action));
    return button;
}

}

TokenChipRow::TokenChipRow(AppModel& model, Insert insert, QWidget* parent)
    : QWidget(parent), m_model(model), m_insert(std::move(insert))
{
    DesignKit::requireMainThread("TokenChipRow");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (const QString& symbol : TokenMenu::symbols())
        row->addWidget(chip(symbol, true, [this, symbol] { m_insert(TokenMenu::insertedSymbol(symbol)); }, this));
    row->addWidget(chip(title(Watermark::Token::year), false,
                        [this] { m_insert(TokenMenu::inserted(Watermark::Token::year)); }, this));

    auto* add = new QPushButton(QStringLiteral("Add"), this);
    m_add = add;
    m_add->setObjectName(QStringLiteral("editor.watermark.add"));
    m_add->setAccessibleName(QStringLiteral("Add"));
    m_add->setFocusPolicy(Qt::TabFocus);
    m_menu = new QMenu(m_add);
    add->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &TokenChipRow::fillMenu);
    Tip::attach(m_add, TipContent::exempt(QStringLiteral("the chip says what it does, and the menu shows each value")),
                model.defaults());
    row->addWidget(m_add);
    row->addStretch(1);
}

void TokenChipRow::fillMenu()
{
    m_menu->clear();
    for (const TokenMenu::Entry& entry : TokenMenu::entries(m_model.editingWatermarkTokens())) {
        if (entry.kind == TokenMenu::Entry::Kind::separator) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(MenuEntryText::forMenu(entry.title, *m_menu));
        action->setEnabled(entry.enabled);
        if (const std::optional<Watermark::Token> token = entry.token)
            connect(action, &QAction::triggered, this, [this, token = *token] { m_insert(TokenMenu::inserted(token)); });
    }
}
