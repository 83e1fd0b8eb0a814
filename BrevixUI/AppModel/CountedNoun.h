#pragma once
// "1 image", "3 images": a count and its noun as the notices write them.

#include <QString>

inline QString countedNoun(qsizetype count, const QString& noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(noun, count == 1 ? QString() : QStringLiteral("s"));
}
