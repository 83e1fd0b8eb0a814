/*
 * Puts a chip's text into the field at the caret, or answers false so that the caller can place it
 * elsewhere.
 */
#include "BrevixUI/WatermarkEditor/Text/TokenInserter.h"

#include "BrevixUI/WatermarkEditor/Text/TokenTextField.h"

#include <QTextDocument>

bool TokenInserter::insert(const QString& text)
{
    if (!m_field || !m_field->isEditing())
        return false;
    const QTextCursor cursor = m_field->textCursor();
    const QString whole = m_field->document()->toPlainText();
    const int start = cursor.selectionStart();
    // Positions match between cursor and plain text because each chip is one character in both.
    const QString insertion = spaced(text, whole, start, cursor.selectionEnd() - start);
    m_field->insertPieces(TokenTextField::pieces(insertion, false));
    m_field->push();
    return true;
}

QString TokenInserter::spaced(const QString& text, const QString& whole, int selectionStart, int selectionLength)
{
    // The text's own outer blanks go first, so spacing depends only on the neighbours: " ©"
    // becomes "©" in an empty field, " ©" after "Jane" and "© " before "Jane".
    QString result = TokenTextField::trimmedBlanks(text);
    const int end = selectionStart + selectionLength;
    if (selectionStart > 0 && selectionStart <= whole.size() && !whole.at(selectionStart - 1).isSpace())
        result.prepend(QLatin1Char(' '));
    if (end >= 0 && end < whole.size() && !whole.at(end).isSpace())
        result.append(QLatin1Char(' '));
    return result;
}
