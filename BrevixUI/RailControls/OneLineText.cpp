/*
 * Filters control characters out of a string and applies the same filter to a line edit. keep()
 * filters the whole text, then the part before the cursor to learn where the cursor belongs.
 */
#include "BrevixUI/RailControls/OneLineText.h"

#include <QLineEdit>

namespace OneLineText {

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x85) || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

}

QString withoutControls(const QString& text, Breaks breaks)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // With spaces asked for, CR LF followed by a tab gives two spaces: one for the pair and
        // one for the tab.
        if (breaks == Breaks::space && isBreak(c)) {
            if (!(c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')) // CR LF is one break
                kept.append(u' ');
        } else if (!isControl(c)) {
            kept.append(c);
        }
    }
    return kept;
}

bool keep(QLineEdit* field, Breaks breaks)
{
    const QString text = field->text();
    const QString kept = withoutControls(text, breaks);
    if (kept == text)
        return false;
    // The cursor stays after the same kept character.
    const int cursor = int(withoutControls(text.left(field->cursorPosition()), breaks).size());
    // setText() sends the cursor to the end, so its place is worked out beforehand: for "ab", a
    // line feed and "cd" with the cursor at 4, the filtered head is "abc" and the cursor goes to
    // 3.
    field->setText(kept);
    field->setCursorPosition(cursor);
    return true;
}

}
