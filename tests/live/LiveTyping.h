// The keys a live test types into a field to write a text (a path in a file panel), as the live
// helper names them.
#pragma once

#include <QString>
#include <QStringList>

namespace LiveTyping {

inline QStringList typing(const QString& text)
{
    QStringList combos;
    for (const QChar c : text) {
        if (c == QLatin1Char('/'))
            combos << QStringLiteral("slash");
        else if (c == QLatin1Char('.'))
            combos << QStringLiteral("period");
        else if (c == QLatin1Char('-'))
            combos << QStringLiteral("minus");
        else if (c == QLatin1Char('_'))
            combos << QStringLiteral("shift+minus");
        else if (c.isUpper())
            combos << QStringLiteral("shift+") + c.toLower();
        else
            combos << QString(c);
    }
    return combos;
}

}
