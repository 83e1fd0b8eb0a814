/*
 * Turns a name into menu text in three steps whose order matters: flatten to one line, elide by
 * the menu's font, then escape the ampersands.
 */
#include "BrevixUI/SettingsRail/MenuEntryText.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>

namespace MenuEntryText {

QString oneLine(const QString& name)
{
    QString line = name;
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0x85)
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return line;
}

int widestIn(const QMenu& menu)
{
    const int pixels = QFontInfo(menu.font()).pixelSize();
    // Multiplying before dividing keeps the fraction: at 14 px this gives 344, where 14 / 13 first
    // would give 1 and so 320.
    return pixels > 13 ? widest * pixels / 13 : widest;
}

QString forMenu(const QString& name, const QMenu& menu)
{
    // Measured before the ampersands are doubled: the menu draws each doubled one as one.
    const QString elided = QFontMetrics(menu.font()).elidedText(oneLine(name), Qt::ElideRight, widestIn(menu));
    QString entry = elided;
    entry.replace(QLatin1Char('&'), QLatin1String("&&"));
    return entry;
}

}
