// DKCurrencyInput: an amount of money typed after the currency's symbol, bound to the caller's
// optional amount in minor units (see Money). The text starts from the bound amount once; after
// that it is the user's: every edit writes the parsed amount (amountWritten, none while the text
// is not a valid amount), a later amount from the caller does not rewrite the text, and nothing
// is reformatted when focus leaves.
#pragma once

#include "DesignKit/Controls/FieldFrame.h"

#include <cstdint>

class QLabel;
class QLineEdit;

class DKCurrencyInput : public DKFieldFrame {
    Q_OBJECT

public:
    DKCurrencyInput(const QString& label, const QString& currency, std::optional<std::int64_t> minor,
                    const QString& placeholder, std::optional<QString> error = std::nullopt, QWidget* parent = nullptr);

    QString currency() const { return m_currency; }
    std::optional<std::int64_t> minor() const { return m_minor; }
    // The caller's amount: kept, never written into the text the user is editing.
    void setMinor(std::optional<std::int64_t> minor) { m_minor = minor; }

    QLineEdit* entry() const { return m_entry; }
    QLabel* symbolLabel() const { return m_symbol; }

signals:
    void amountWritten(std::optional<std::int64_t> minor);

protected:
    void applyEnvironment(const EnvironmentValues& env) override;

private:
    QString m_currency;
    std::optional<std::int64_t> m_minor;
    QLabel* m_symbol;
    QLineEdit* m_entry;
};
