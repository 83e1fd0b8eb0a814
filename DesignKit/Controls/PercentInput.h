// DKPercentInput: a percentage of at most 100 with at most one decimal, typed before a fixed "%",
// bound to the caller's optional fraction (0.125 is 12.5 %; see Money). Like the currency input,
// the text starts from the bound fraction once and is the user's after that: each edit writes the
// parsed fraction (fractionWritten, none while invalid). A bound fraction that cannot be shown
// (not finite, or beyond 64-bit tenths) leaves the entry empty, showing the placeholder "0".
#pragma once

#include "DesignKit/Controls/FieldFrame.h"

class QLabel;
class QLineEdit;

class DKPercentInput : public DKFieldFrame {
    Q_OBJECT

public:
    DKPercentInput(const QString& label, std::optional<double> fraction, std::optional<QString> hint = std::nullopt,
                   std::optional<QString> error = std::nullopt, QWidget* parent = nullptr);

    std::optional<double> fraction() const { return m_fraction; }
    // The caller's fraction: kept, never written into the text.
    void setFraction(std::optional<double> fraction) { m_fraction = fraction; }

    QLineEdit* entry() const { return m_entry; }

signals:
    void fractionWritten(std::optional<double> fraction);

protected:
    void applyEnvironment(const EnvironmentValues& env) override;

private:
    std::optional<double> m_fraction;
    QLineEdit* m_entry;
    QLabel* m_sign;
};
