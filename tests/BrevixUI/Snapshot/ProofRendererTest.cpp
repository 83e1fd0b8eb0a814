#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofWidgets.h"

#include <cmath>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QImage decoded(const std::optional<QByteArray>& png)
{
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

struct Captured
{
    QString outText;
    QString errText;
    QTextStream out{&outText};
    QTextStream err{&errText};
};

}

TEST(ProofRenderer, PixelsAreTwiceThePointsTruncated)
{
    struct Case { double width; double height; QSize pixels; };
    for (const Case& c : {Case{300.25, 100, {600, 200}}, Case{300.5, 10.75, {601, 21}}, Case{1, 1, {2, 2}}}) {
        TokenCard card;
        const QImage image = decoded(Snapshotter::render(card, true, c.width, c.height));
        EXPECT_EQ(image.size(), c.pixels) << c.width << " x " << c.height;
    }
}

TEST(ProofRenderer, UnusableSizesGiveNoPicture)
{
    TokenCard card;
    for (double side : {0.0, 0.4, -3.0, std::nan(""), HUGE_VAL, 1e12})
        EXPECT_FALSE(Snapshotter::render(card, false, side, 10)) << side;
}

TEST(ProofRenderer, DrawsTheWidgetNeverShownWithItsLayoutAndScheme)
{
    TokenCard card;
    const QImage dark = decoded(Snapshotter::render(card, true, 200, 80));
    const QImage light = decoded(Snapshotter::render(card, false, 200, 80));
    EXPECT_FALSE(card.isVisible());
    // One layout pass placed the label inside the margins at the render's size.
    EXPECT_EQ(card.label->geometry(), QRect(16, 16, 168, 48));
    const QColor darkCanvas = DesignEnvironment::values(&card).designKitTheme.color("canvas", true);
    const QColor lightCanvas = DesignEnvironment::values(&card).designKitTheme.color("canvas", false);
    EXPECT_EQ(dark.pixelColor(2, 2).rgb(), darkCanvas.rgb());
    EXPECT_EQ(light.pixelColor(2, 2).rgb(), lightCanvas.rgb());
    EXPECT_NE(darkCanvas.rgb(), lightCanvas.rgb());
    // The label's text is drawn: some pixel in its area differs from the canvas.
    bool inked = false;
    for (int y = 40; y < 120 && !inked; ++y)
        for (int x = 40; x < 300 && !inked; ++x)
            inked = light.pixelColor(x, y).rgb() != lightCanvas.rgb();
    EXPECT_TRUE(inked);
}

TEST(ProofRenderer, FittingUsesTheSizeHintAndAtLeastOnePoint)
{
    TokenCard card;
    EXPECT_EQ(decoded(Snapshotter::renderFitting(card, false)).size(), QSize(320, 120));
    EmptyView empty;
    EXPECT_EQ(decoded(Snapshotter::renderFitting(empty, true)).size(), QSize(2, 2));
}

TEST(ProofWriter, WritesReplacesAndReportsEachFile)
{
    QTemporaryDir dir;
    Captured log;
    EXPECT_TRUE(Snapshotter::write(QByteArray("first"), dir.path(), "scene-light", log.out, log.err));
    EXPECT_TRUE(Snapshotter::write(QByteArray("second"), dir.path() + "/", "scene-light", log.out, log.err));
    const QString path = dir.path() + "/scene-light.png";
    EXPECT_EQ(log.outText, "wrote " + path + "\nwrote " + path + "\n");
    EXPECT_EQ(log.errText, "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scene-light.png"});
}

TEST(ProofWriter, NoDataTouchesNoFileAndSaysRenderFailed)
{
    QTemporaryDir dir;
    Captured log;
    EXPECT_FALSE(Snapshotter::write(std::nullopt, dir.path(), "prefs-general-dark", log.out, log.err));
    EXPECT_EQ(log.outText, "");
    EXPECT_EQ(log.errText, "render failed: prefs-general-dark\n");
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST(ProofWriter, FailedWritesSayWhereAndWhyAndLeaveNothing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("locked");
    const QString locked = dir.path() + "/locked";
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    const bool privileged = ::geteuid() == 0;
    struct Case { QString folder; QString name; bool canFail; };
    const QList<Case> cases{
        {dir.path() + "/missing", "scene", true},
        {locked, "scene", !privileged},
        {dir.path(), "../escape", true},
        {dir.path(), "", true},
    };
    for (const Case& c : cases) {
        if (!c.canFail)
            continue;
        Captured log;
        EXPECT_FALSE(Snapshotter::write(QByteArray("png"), c.folder, c.name, log.out, log.err)) << (c.folder + "/" + c.name).toStdString();
        EXPECT_EQ(log.outText, "");
        EXPECT_TRUE(log.errText.startsWith("write failed: " + c.folder)) << log.errText.toStdString();
        EXPECT_GT(log.errText.size(), ("write failed: " + c.folder + "/" + c.name + ".png: ").size());
    }
    EXPECT_FALSE(QFile::exists(dir.path() + "/escape.png"));
    EXPECT_TRUE(QDir(locked).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    ::chmod(QFile::encodeName(locked).constData(), 0700);
}

TEST(ProofPictures, WritePNGAndSlice)
{
    QImage picture(1000, 600, QImage::Format_ARGB32);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixelColor(x, y, QColor(x % 256, y % 256, x / 4 % 256));
    const QImage strip = Snapshotter::slice(picture);
    EXPECT_EQ(strip.size(), QSize(250, 600));
    EXPECT_EQ(strip.pixelColor(0, 7), picture.pixelColor(333, 7));
    EXPECT_EQ(strip.pixelColor(249, 599), picture.pixelColor(582, 599));

    QTemporaryDir dir;
    const QString path = dir.path() + "/strip.png";
    ASSERT_TRUE(Snapshotter::writePNG(strip, path));
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_ARGB32), strip.convertToFormat(QImage::Format_ARGB32));
    EXPECT_FALSE(Snapshotter::writePNG(strip, dir.path() + "/missing/strip.png"));
    EXPECT_FALSE(Snapshotter::writePNG(QImage(), dir.path() + "/empty.png"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/empty.png"));
}
