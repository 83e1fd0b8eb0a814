/*
 * Pairs a currency symbol with a line edit inside the field frame and turns what the user types
 * into minor units. Data flows from the amount to the text once, in the constructor; after that it
 * flows from the text to the stored amount and out through the signal.
 */
#include "DesignKit/Controls/CurrencyInput.h"

#include "DesignKit/Controls/Money.h"
#include "DesignKit/MainThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

DKCurrencyInput::DKCurrencyInput(const QString& label, const QString& currency, std::optional<std::int64_t> minor,
                                 const QString& placeholder, std::optional<QString> error, QWidget* parent)
    : DKFieldFrame(label, false, parent), m_currency(currency), m_minor(minor),
      m_symbol(new QLabel(Money::symbol(currency))), m_entry(new QLineEdit)
{
    DesignKit::requireMainThread("DKCurrencyInput");
    m_entry->setFrame(false);
    m_entry->setPlaceholderText(placeholder);
    // No amount leaves the entry empty, which lets the placeholder show.
    m_entry->setText(minor ? Money::minorToEditable(*minor, currency) : QString());
    m_symbol->setTextFormat(Qt::PlainText);
    row()->addWidget(m_symbol);
    // The stretch gives the entry the width the symbol does not need.
    row()->addWidget(m_entry, 1);
    setError(std::move(error));
    // textEdited fires for the user's edits but not for setText, so filling the entry from code
    // reports no amount. The member is set before the signal, so a slot that calls minor() reads
    // the new value.
    connect(m_entry, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_minor = Money::parseMajorToMinor(text, m_currency);
        emit amountWritten(m_minor);
    });
    setEditor(m_entry);
}

void DKCurrencyInput::applyEnvironment(const EnvironmentValues& env)
{
    const ThemedColor colors = env.colors();
    // Only the size is taken from this style; the weight is semibold whatever the style says.
    const Tokens::TextStyle money = env.metrics().money();
    // The amount always has equal-width digits; the symbol is the same size and weight.
    m_entry->setFont(UIFont(money.size, Tokens::FontWeight::semibold, true).widgetFont());
    m_symbol->setFont(UIFont(money.size, Tokens::FontWeight::semibold).widgetFont());
    tint(m_entry, colors(QStringLiteral("text1")), colors(QStringLiteral("text3")));
    tint(m_symbol, colors(QStringLiteral("text3")), colors(QStringLiteral("text3")));
}
