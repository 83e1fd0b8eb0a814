// The badge picture and what applying it leaves in the folder.
#include "BrevixUI/WatchFoldersList/WatchFolderBadge.h"

#include "BrevixUI/AppIcon/AppIconArt.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the badge in two stages: `badgeSquare` and `image` are judged in memory by numbers and
// sampled pixels, then `apply` is run on temporary folders and judged by the files it leaves
// there. The pixel tests depend on the square's position at side 512, so a change of its
// proportions moves their sample points too.
TEST(WatchFolderBadgeTest, TheIconStandsInTheLowerMiddleSquare)
{
    const QRectF square = WatchFolderBadge::badgeSquare(512);
    // The square's side is 0.42 of the picture's (512 × 0.42 = 215.04) and it is centred across:
    // 148.48 + 107.52 = 256.
    EXPECT_NEAR(square.x(), 148.48, 1e-9);
    EXPECT_NEAR(square.y(), 215.04, 1e-9);
    EXPECT_NEAR(square.width(), 215.04, 1e-9);
    EXPECT_NEAR(square.height(), 215.04, 1e-9);

    QPixmap red(64, 64);
    red.fill(Qt::red);
    const std::optional<QImage> badge = WatchFolderBadge::image(QIcon(red), 512, Theme::defaultTheme());
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->size(), QSize(512, 512));
    const auto isRed = [&](int x, int y) { return badge->pixelColor(x, y) == QColor(Qt::red); };
    // The square runs from 148.48 to 363.52 across and from 215.04 to 430.08 down. The red samples
    // sit just inside two opposite corners, the other four about 2 to 3 pixels beyond each side,
    // clear of blended edge pixels.
    EXPECT_TRUE(isRed(150, 217));
    EXPECT_TRUE(isRed(362, 428));
    EXPECT_FALSE(isRed(146, 320));
    EXPECT_FALSE(isRed(256, 212));
    EXPECT_FALSE(isRed(256, 432));
    EXPECT_FALSE(isRed(366, 320));
}

TEST(WatchFolderBadgeTest, WithoutAnInstalledIconTheDrawnIconIsUsed)
{
    const Theme theme = Theme::defaultTheme();
    const std::optional<QImage> badge = WatchFolderBadge::image(std::nullopt, 512, theme);
    ASSERT_TRUE(badge);
    const QImage drawn = AppIconArt::render(215, theme);
    // The middle of the drawn tile is its gradient, not the folder beneath.
    const QColor expected = drawn.pixelColor(107, 40);
    // Adding the square's origin maps a pixel of the drawing onto the badge: (107, 40) lands on
    // (255, 255) once the fractions are dropped.
    const QColor got = badge->pixelColor(int(148.48 + 107), int(215.04 + 40));
    // The square starts between whole pixels, so the colours need not match exactly; 8 per channel
    // allows for that.
    EXPECT_NEAR(got.red(), expected.red(), 8);
    EXPECT_NEAR(got.green(), expected.green(), 8);
    EXPECT_NEAR(got.blue(), expected.blue(), 8);
}

TEST(WatchFolderBadgeTest, ApplyingWritesOurPictureAndMakesADirectoryEntryOnlyWhenThereIsNone)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("Fresh"));
    const QString owned = dir.filePath(QStringLiteral("Owned"));
    QDir().mkpath(fresh);
    QDir().mkpath(owned);
    const QByteArray usersEntry = "[Desktop Entry]\nIcon=folder-blue\n";
    {
        QFile entry(QDir(owned).filePath(WatchFolderBadge::kdeDirectoryName));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(usersEntry);
    }

    // `fresh` comes twice, so the second pass meets the picture and the entry made by the first.
    for (const QString& folder : {fresh, owned, fresh}) {
        WatchFolderBadge::apply(folder, Theme::defaultTheme());
        const QString picture = QDir(folder).filePath(WatchFolderBadge::pictureName);
        EXPECT_EQ(QImage(picture).size(), QSize(512, 512));
    }
    QFile made(QDir(fresh).filePath(WatchFolderBadge::kdeDirectoryName));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(),
              "[Desktop Entry]\nIcon=" + QDir(fresh).filePath(WatchFolderBadge::pictureName).toUtf8() + "\n");
    QFile kept(QDir(owned).filePath(WatchFolderBadge::kdeDirectoryName));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), usersEntry);
}

TEST(WatchFolderBadgeTest, SomethingElseUnderOurPicturesNameIsLeftAlone)
{
    QTemporaryDir dir;
    // A directory holds the picture's name, so no picture can be written there. The desktop entry
    // must then be left out as well, or its Icon would point at a directory.
    QDir().mkpath(dir.filePath(WatchFolderBadge::pictureName));
    WatchFolderBadge::apply(dir.path(), Theme::defaultTheme());
    EXPECT_TRUE(QFileInfo(dir.filePath(WatchFolderBadge::pictureName)).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(WatchFolderBadge::kdeDirectoryName)));
}

}
