/*
 * Builds a percentage field from a line edit and a fixed sign placed in the frame's row. The
 * starting fraction is formatted into the entry once; after that data flows from the text to the
 * stored fraction, and each edit is parsed, stored and announced, even when the result is none.
 */
#include "DesignKit/Controls/PercentInput.h"

#include "DesignKit/Controls/Money.h"
#include "DesignKit/MainThread.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

DKPercentInput::DKPercentInput(const QString& label, std::optional<double> fraction, std::optional<QString> hint,
                               std::optional<QString> error, QWidget* parent)
    : DKFieldFrame(label, false, parent), m_fraction(fraction), m_entry(new QLineEdit), m_sign(new QLabel(tr("%")))
{
    DesignKit::requireMainThread("DKPercentInput");
    m_entry->setFrame(false);
    m_entry->setPlaceholderText(tr("0"));
    m_entry->setText(fraction ? Money::fractionToPercentEditable(*fraction) : QString());
    m_sign->setTextFormat(Qt::PlainText);
    row()->addWidget(m_entry, 1);
    row()->addWidget(m_sign);
    setHint(std::move(hint));
    setError(std::move(error));
    // textEdited fires for the user's edits but not for setText, so filling in the starting text
    // announces nothing.
    connect(m_entry, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_fraction = Money::parsePercentToFraction(text);
        emit fractionWritten(m_fraction);
    });
    // Comes after both widgets exist and are in the row, because it registers the callback that
    // runs applyEnvironment, which styles the two.
    setEditor(m_entry);
}

void DKPercentInput::applyEnvironment(const EnvironmentValues& env)
{
    const ThemedColor colors = env.colors();
    const Tokens::TextStyle money = env.metrics().money();
    const QFont font = UIFont(money.size, money.weight, true).widgetFont();
    m_entry->setFont(font);
    m_sign->setFont(font);
    tint(m_entry, colors(QStringLiteral("text1")), colors(QStringLiteral("text3")));
    tint(m_sign, colors(QStringLiteral("text3")), colors(QStringLiteral("text3")));
}
