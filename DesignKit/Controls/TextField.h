// DKTextField: the caller's text edited in place, on one line (with a placeholder, at least
// `controlHeight` tall) or on several (the editor's own ground hidden, at least 68 px tall with 8
// px above and below, no placeholder), at the density's body size. Each edit writes the text
// (textWritten); the caller's text is written into the editor only while it is not being edited.
#pragma once

#include "DesignKit/Controls/FieldFrame.h"

class QLineEdit;
class QPlainTextEdit;

class DKTextField : public DKFieldFrame {
    Q_OBJECT

public:
    DKTextField(const QString& label, const QString& text, const QString& placeholder,
                std::optional<QString> hint = std::nullopt, std::optional<QString> error = std::nullopt,
                bool multiline = false, QWidget* parent = nullptr);

    QString text() const;
    // The caller's text; skipped while the user is typing in the field (see FieldEcho).
    void setText(const QString& text);

    QLineEdit* lineEntry() const { return m_line; }          // single-line form, else null
    QPlainTextEdit* textEntry() const { return m_lines; }    // multi-line form, else null

signals:
    void textWritten(const QString& text);

protected:
    void applyEnvironment(const EnvironmentValues& env) override;

private:
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_lines = nullptr;
};
