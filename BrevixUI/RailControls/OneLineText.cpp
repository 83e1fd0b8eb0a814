#include "BrevixUI/RailControls/OneLineText.h"

#include <QLineEdit>

namespace OneLineText {

namespace {

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}

QString withoutControls(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (!isControl(c))
            kept.append(c);
    return kept;
}

bool keep(QLineEdit* field)
{
    const QString text = field->text();
    const QString kept = withoutControls(text);
    if (kept == text)
        return false;
    // The cursor stays after the same kept character.
    const int cursor = int(withoutControls(text.left(field->cursorPosition())).size());
    field->setText(kept);
    field->setCursorPosition(cursor);
    return true;
}

}
