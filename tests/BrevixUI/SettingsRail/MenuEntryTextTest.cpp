// Names typed by the user as menu entries: one line, ampersands shown as typed, long ones cut.
#include "BrevixUI/SettingsRail/MenuEntryText.h"

#include <QFontMetrics>
#include <QMenu>

#include <gtest/gtest.h>

TEST(MenuEntryText, NamesShowOnOneLineWithTheirAmpersands)
{
    QMenu menu;
    struct Case {
        const char* name;
        const char* entry;
    };
    const Case cases[] = {
        {"Portfolio JPEG", "Portfolio JPEG"},
        {"Tovin & Alsek", "Tovin && Alsek"},
        {"&&", "&&&&"},
        // A tab would start a shortcut column; line breaks would make the entry two lines.
        {"web\tlarge", "web large"},
        {"two\nlines\r\nthree\u2028four", "two lines  three four"},
        {" padded / as typed ", " padded / as typed "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuEntryText::forMenu(QString::fromUtf8(c.name), menu), QString::fromUtf8(c.entry)) << c.name;
}

TEST(MenuEntryText, ALongNameIsCutAt320PixelsOfTheMenusFont)
{
    QMenu menu;
    const QString name = QStringLiteral("Client proofs for the spring catalogue & the autumn lookbook, large");
    const QFontMetrics metrics(menu.font());
    ASSERT_GT(metrics.horizontalAdvance(name), MenuEntryText::widest);
    QString entry = MenuEntryText::forMenu(name, menu);
    EXPECT_TRUE(entry.endsWith(QChar(0x2026))) << entry.toStdString();
    entry.replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_LE(metrics.horizontalAdvance(entry), MenuEntryText::widest);
    // As the menu lays it out, the entry is no wider than the cut name.
    menu.addAction(MenuEntryText::forMenu(name, menu));
    EXPECT_LE(menu.sizeHint().width(), MenuEntryText::widest + 80);
}
