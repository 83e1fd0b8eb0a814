/*
 * Wraps one stock editor, single-line or multi-line, in the field frame. The choice is made at
 * construction and exactly one of the two editor pointers is set, which the other methods test to
 * pick their branch. User edits go out through textWritten, while the caller's text comes in
 * through FieldEcho.
 */
#include "DesignKit/Controls/TextField.h"

#include "DesignKit/MainThread.h"
#include "DesignKit/ViewPattern/FieldEcho.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

DKTextField::DKTextField(const QString& label, const QString& text, const QString& placeholder,
                         std::optional<QString> hint, std::optional<QString> error, bool multiline, QWidget* parent)
    : DKFieldFrame(label, multiline, parent)
{
    DesignKit::requireMainThread("DKTextField");
    if (multiline) {
        m_lines = new QPlainTextEdit;
        m_lines->setFrameShape(QFrame::NoFrame);
        m_lines->viewport()->setAutoFillBackground(false);
        // Qt's default document margin would push the text in from the frame's own padding.
        m_lines->document()->setDocumentMargin(0);
        // Set before the connection below, so the initial text is not reported as an edit.
        m_lines->setPlainText(text);
        // Tab moves on to the next control, as in every other field.
        m_lines->setTabChangesFocus(true);
        connect(m_lines, &QPlainTextEdit::textChanged, this, [this] {
            // textChanged also follows the caller's own writes; only edits are written back.
            if (FieldEcho::isBeingEdited(m_lines))
                emit textWritten(m_lines->toPlainText());
        });
        row()->addWidget(m_lines, 1);
    } else {
        m_line = new QLineEdit;
        m_line->setFrame(false);
        m_line->setPlaceholderText(placeholder);
        m_line->setText(text);
        // Unlike textChanged, textEdited is not emitted for setText, so no filter is needed here.
        connect(m_line, &QLineEdit::textEdited, this, &DKTextField::textWritten);
        row()->addWidget(m_line, 1);
    }
    setHint(std::move(hint));
    setError(std::move(error));
    // The cast gives both branches of the conditional one common type.
    setEditor(multiline ? static_cast<QWidget*>(m_lines) : m_line);
}

QString DKTextField::text() const
{
    return m_lines ? m_lines->toPlainText() : m_line->text();
}

void DKTextField::setText(const QString& text)
{
    if (m_lines)
        FieldEcho::setPlainText(m_lines, text);
    else
        FieldEcho::setText(m_line, text);
}

void DKTextField::applyEnvironment(const EnvironmentValues& env)
{
    const ThemedColor colors = env.colors();
    QWidget* editor = m_lines ? static_cast<QWidget*>(m_lines) : m_line;
    // A stock editor takes whole pixel sizes: 11.5 px (chrome) is drawn at 12.
    editor->setFont(UIFont(env.metrics().body().size).widgetFont());
    tint(editor, colors(QStringLiteral("text1")), colors(QStringLiteral("text3")));
    // The text area is painted by the viewport, a widget of its own, so it is tinted as well.
    if (m_lines)
        tint(m_lines->viewport(), colors(QStringLiteral("text1")), colors(QStringLiteral("text3")));
}
