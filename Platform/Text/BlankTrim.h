// Trimming by the caller's own idea of white space. QString::trimmed() also takes line breaks and
// other control characters off the ends, which names and texts typed by the user must keep.
#pragma once

#include <QChar>
#include <QString>

namespace BlankTrim {

// A tab or any space separator (the no-break and thin spaces among them); never a line break.
inline bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// `text` without the characters at either end that `blank` holds to be blank.
inline QString trimmed(const QString& text, bool (*blank)(QChar) = isSpaceOrTab)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

}
