// The display copy: loaded off the main thread, turned, kept small, and only the newest load kept.

#include "BrevixUI/CropStage/CropPictureLoader.h"

#include "BrevixUI/PreviewPictures/DisplayPicture.h"
#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"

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

// The pixels alone: the copy carries no colour space, the pictures it is compared with may.
QByteArray pixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    for (int y = 0; y < argb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(argb.constScanLine(y)), argb.width() * 4);
    return bytes;
}

// The file's picture upright, then turned by the item's orientation, the long way round.
QImage expectedCopy(const QString& path, const Orientation& orientation)
{
    const std::optional<QImage> upright = DisplayPicture::read(path);
    if (!upright || orientation.isIdentity())
        return upright.value_or(QImage());
    const std::optional<Picture> turned = OrientationDrawing::apply(orientation, DisplayPicture::toPicture(*upright));
    return turned ? DisplayPicture::fromPicture(*turned).value_or(QImage()) : QImage();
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

TEST(CropPictureLoader, JpegCopyIsThePictureUprightThenTurnedByTheItem)
{
    // The file's orientation and the item's are one pass over the copy here; the long way round
    // turns the picture upright first and then by the item.
    QTemporaryDir dir;
    const QImage upright = PictureFixtures::quadrants(80, 40);
    const Orientation items[] = { Orientation(), Orientation(1, false), Orientation(2, false), Orientation(3, true),
                                  Orientation(0, true) };
    for (const int exif : { 1, 3, 5, 6, 8 }) {
        PictureFixtures::Metadata metadata;
        metadata.orientation = exif;
        const QString path = write(dir, QStringLiteral("o%1.jpg").arg(exif),
            PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::storedForOrientation(upright, exif)), metadata));
        for (const Orientation& item : items) {
            const CropPicture picture = CropPictureLoader::decodeFile(path, item);
            const QImage expected = expectedCopy(path, item);
            ASSERT_FALSE(expected.isNull());
            EXPECT_EQ(picture.display.size(), expected.size()) << exif << " " << item.turns << item.mirrored;
            EXPECT_EQ(pixels(picture.display), pixels(expected)) << exif << " " << item.turns << item.mirrored;
            EXPECT_EQ(picture.fullSize, QSizeF(item.size(80, 40))) << exif << " " << item.turns << item.mirrored;
        }
    }
}

TEST(CropPictureLoader, JpegColoursAreShownInSRGBLikeEveryPreview)
{
    QTemporaryDir dir;
    const QString path = write(dir, QStringLiteral("p3.jpg"),
        PictureFixtures::jpeg(PictureFixtures::quadrants(48, 32), 95, PictureFixtures::displayP3Profile()));
    const CropPicture picture = CropPictureLoader::decodeFile(path, Orientation::upright());
    EXPECT_EQ(pixels(picture.display), pixels(expectedCopy(path, Orientation::upright())));
}

TEST(CropPictureLoader, DisplayCopyIsCappedButTheSizeIsTheFile)
{
    QTemporaryDir dir;
    QImage long_(5000, 50, QImage::Format_RGB32);
    long_.fill(Qt::darkCyan);
    QImage panorama(40000, 16, QImage::Format_RGB32);
    panorama.fill(Qt::darkCyan);
    const struct {
        QString name;
        QByteArray bytes;
        int width; // of the copy
    } cases[] = {
        { QStringLiteral("long.png"), PictureFixtures::png(long_), CropPictureLoader::displayLongEdge },
        // A JPEG is made small in its inverse DCT, by the largest eighth within the cap: 6/8.
        { QStringLiteral("long.jpg"), PictureFixtures::jpeg(long_), 3750 },
        // Even an eighth of this one is beyond the cap: brought down to it.
        { QStringLiteral("panorama.jpg"), PictureFixtures::jpeg(panorama), CropPictureLoader::displayLongEdge },
    };
    for (const auto& c : cases) {
        const QString path = write(dir, c.name, c.bytes);
        const CropPicture picture = CropPictureLoader::decodeFile(path, Orientation(1, false));
        EXPECT_EQ(picture.display.height(), c.width) << c.name.toStdString(); // turned on its side
        const QImage upright = c.name.startsWith(QStringLiteral("panorama")) ? panorama : long_;
        EXPECT_EQ(picture.fullSize, QSizeF(upright.height(), upright.width())) << c.name.toStdString();
    }
}

TEST(CropPictureLoader, UnreadableFilesGiveNoPicture)
{
    QTemporaryDir dir;
    const QString text = write(dir, QStringLiteral("note.jpg"), QByteArray("not a picture at all"));
    const QByteArray whole = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    const QString cut = write(dir, QStringLiteral("cut.jpg"), whole.left(whole.size() * 3 / 5));
    // A small JPEG whose frame header claims 16000 x 16000: its copy would be invented grey.
    QByteArray claiming = PictureFixtures::jpeg(PictureFixtures::quadrants(16, 16));
    const qsizetype frame = claiming.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    for (const int at : { 5, 7 }) {
        claiming[frame + at] = char(16000 >> 8);
        claiming[frame + at + 1] = char(16000 & 0xff);
    }
    const QString vast = write(dir, QStringLiteral("vast.jpg"), claiming);
    for (const QString& path : {text, dir.filePath(QStringLiteral("missing.png")), cut, vast}) {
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
