/*
 * Checks that the stage's icon lookup consults the theme only when told the application is
 * installed, then tries two names in a fixed order and takes the one that gives a non-null icon,
 * or reports nothing so that callers can fall back.
 */
#include "BrevixUI/Stage/AppIcon.h"

#include <QPixmap>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QIcon someIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

TEST(AppIcon, OnlyAnInstalledApplicationTakesTheThemesIcon)
{
    QStringList asked;
    // Logs the names in the order asked and answers just the second, so reaching an icon proves
    // that a null first answer does not end the search.
    const auto theme = [&asked](const QString& name) {
        asked.append(name);
        return name == QStringLiteral("tessary") ? someIcon() : QIcon();
    };
    EXPECT_EQ(Stage::appIcon(false, theme), std::nullopt);
    EXPECT_TRUE(asked.isEmpty()) << "a build folder never asks the theme";

    const std::optional<QIcon> installed = Stage::appIcon(true, theme);
    ASSERT_TRUE(installed);
    EXPECT_FALSE(installed->isNull());
    EXPECT_EQ(asked, (QStringList{QStringLiteral("org.tessary.Tessary"), QStringLiteral("tessary")}));

    // Installed, but the theme has no icon of ours: the callers' fallbacks.
    EXPECT_EQ(Stage::appIcon(true, [](const QString&) { return QIcon(); }), std::nullopt);
}
