#pragma once
// The titles of a picture menu's entries that act on several pictures: "Rename 3 Pictures…".

#include <QString>

// With a count of 2 or more the title, the count and " Pictures"; otherwise the title alone; then
// "…" when the entry opens something further.
inline QString pictureCountTitle(const QString& title, int count, bool ellipsis)
{
    QString text = count >= 2 ? QStringLiteral("%1 %2 Pictures").arg(title).arg(count) : title;
    if (ellipsis)
        text += QChar(0x2026);
    return text;
}
