// The display copy: loaded off the main thread, turned, kept small, and only the newest load kept.

#include "BrevixUI/CropStage/CropPictureLoader.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

}

TEST(CropPictureLoader, TurnsTheDisplayCopyAndGivesTheFullTurnedSize)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("wide.png"), PictureFixtures::png(PictureFixtures::quadrants(80, 40)));
    const CropPicture upright = CropPictureLoader::decodeFile(path, Orientation::upright());
    EXPECT_EQ(upright.display.size(), QSize(80, 40));
    EXPECT_EQ(upright.fullSize, QSizeF(80, 40));

    const CropPicture turned = CropPictureLoader::decodeFile(path, Orientation(1, false));
    EXPECT_EQ(turned.display.size(), QSize(40, 80));
    EXPECT_EQ(turned.fullSize, QSizeF(40, 80));
    // A quarter turn right brings the bottom-left quadrant to the top left.
    EXPECT_EQ(PictureFixtures::quadrantColour(turned.display, 0), PictureFixtures::quadrantColour(upright.display, 2));
}

TEST(CropPictureLoader, DisplayCopyIsCappedButTheSizeIsTheFile)
{
    QTemporaryDir dir;
    QImage long_(5000, 50, QImage::Format_RGB32);
    long_.fill(Qt::darkCyan);
    const QString path = write(dir, QStringLiteral("long.png"), PictureFixtures::png(long_));
    const CropPicture picture = CropPictureLoader::decodeFile(path, Orientation::upright());
    EXPECT_EQ(picture.display.width(), CropPictureLoader::displayLongEdge);
    EXPECT_EQ(picture.fullSize, QSizeF(5000, 50));
}

TEST(CropPictureLoader, UnreadableFilesGiveNoPicture)
{
    QTemporaryDir dir;
    const QString text = write(dir, QStringLiteral("note.jpg"), QByteArray("not a picture at all"));
    for (const QString& path : {text, dir.filePath(QStringLiteral("missing.png"))}) {
        const CropPicture picture = CropPictureLoader::decodeFile(path, Orientation(1, false));
        EXPECT_TRUE(picture.display.isNull());
        EXPECT_FALSE(picture.fullSize);
    }
}

TEST(CropPictureLoader, OnlyTheNewestLoadIsDelivered)
{
    // The first load (one turn) is held back until the second (two turns) has been delivered.
    QSemaphore releaseFirst;
    CropPictureLoader loader([&](const QString&, const Orientation& orientation) {
        if (orientation.turns == 1)
            releaseFirst.tryAcquire(1, 10000);
        CropPicture picture;
        picture.display = QImage(orientation.turns == 1 ? QSize(2, 4) : QSize(4, 2), QImage::Format_RGB32);
        picture.fullSize = QSizeF(picture.display.size());
        return picture;
    });
    QList<QSize> delivered;
    QObject::connect(&loader, &CropPictureLoader::loaded,
                     [&](const CropPicture& picture) { delivered << picture.display.size(); });
    loader.load(QStringLiteral("x"), Orientation(1, false));
    loader.load(QStringLiteral("x"), Orientation(2, false));
    ASSERT_TRUE(waitFor([&] { return !delivered.isEmpty(); }));
    QSignalSpy dropped(&loader, &CropPictureLoader::superseded);
    releaseFirst.release();
    ASSERT_TRUE(waitFor([&] { return dropped.count() == 1; }));
    EXPECT_EQ(delivered, QList<QSize>{QSize(4, 2)});
}
