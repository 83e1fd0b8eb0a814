/*
 * Runs the snapshot renderer on the proof scenes for banners and fail blocks, then loads the
 * written PNGs and measures them pixel by pixel. The scenes are filtered by name prefix and their
 * order is asserted first, since the later loops tell the two sorts apart by position in that
 * list. Pictures are at 2x, so a measure in points is doubled to find its pixel.
 */
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The first and last column of a row whose pixel is the banner red.
std::pair<int, int> redSpan(const QImage& picture, int y)
{
    // Both stay -1 when no pixel in the row matches. A match moves last forward each time, so text
    // or other gaps inside the card do not end the span.
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (std::abs(c.red() - 168) <= 2 && std::abs(c.green() - 46) <= 2 && std::abs(c.blue() - 38) <= 2) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

}

TEST(NoticeProof, RendersTheBannersAndFailBlocksAtTheirMeasures)
{
    QStringList names;
    QList<Snapshotter::Scene> ours;
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::selectionSheetsTrouble))
        if (scene.name.startsWith(QLatin1String("trouble-")) || scene.name.startsWith(QLatin1String("failblock-"))) {
            names << scene.name;
            ours << scene;
        }
    // The loops below take the first six names as banners and the rest as fail blocks, so a scene
    // added or moved must be reflected in both splits.
    EXPECT_EQ(names, (QStringList{"trouble-dest-dark", "trouble-disk-dark", "trouble-dest-light", "trouble-refused-dark",
                                  "trouble-refused-light", "trouble-refused-partial-dark", "failblock-unreadable-dark",
                                  "failblock-missing-dark"}));
    // The run's preferences path lies in a temporary folder that is deleted at the end of the
    // test; the pictures go to the proof folder and stay there.
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    ASSERT_EQ(Snapshotter::run(folder, ours, config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();

    for (const QString& name : names.mid(0, 6)) {
        // An image that fails to load has size 0 x 0, so the size check also catches a picture
        // that was not written.
        const QImage picture(folder + "/" + name + ".png");
        ASSERT_EQ(picture.size(), QSize(1040, 300)) << name.toStdString();
        // Between the text and the buttons (clear of the rounded corners): the card is 480 pt
        // (960 px) from 20 pt in, in both schemes, on the scheme's photo mat as over the window's
        // pictures.
        const auto [first, last] = redSpan(picture, 2 * (20 + 52));
        EXPECT_EQ(first, 40) << name.toStdString();
        EXPECT_EQ(last, 40 + 960 - 1) << name.toStdString();
        EXPECT_EQ(picture.pixelColor(4, 4).name(),
                  name.endsWith(QLatin1String("-light")) ? QStringLiteral("#dedede") : QStringLiteral("#0e0e10"))
            << name.toStdString();
    }
    for (const QString& name : names.mid(6)) {
        const QImage picture(folder + "/" + name + ".png");
        ASSERT_EQ(picture.size(), QSize(1800, 840)) << name.toStdString();
        // The dot: 12 pt (24 px) of #FF453A at 24 pt from the left edge.
        int dotRow = -1;
        // Column 60 runs through the middle of the dot, which spans 48 to 72, so the first match
        // from the top is the dot's upper edge.
        for (int y = 0; y < picture.height() && dotRow < 0; ++y)
            if (picture.pixelColor(2 * 24 + 12, y).name() == QStringLiteral("#ff453a"))
                dotRow = y;
        ASSERT_GE(dotRow, 0) << name.toStdString();
        int width = 0;
        // Twelve rows below the top is the dot's widest row. Each match adds 1, and the tolerance
        // of 2 allows for smoothed pixels at both ends.
        for (int x = 0; x < 200; ++x)
            width += picture.pixelColor(x, dotRow + 12).name() == QStringLiteral("#ff453a");
        EXPECT_NEAR(width, 24, 2) << name.toStdString();
    }
}
