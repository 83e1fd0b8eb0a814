// The selection and rename bars' proof scenes rendered at 2x into the build folder's "proofs",
// measured against their numbers.
#include "BrevixUI/AffixField/AffixField.h"
#include "BrevixUI/SelectionBars/RenameBar.h"
#include "BrevixUI/SelectionBars/SelectionBar.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Theme/Theme.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <iostream>

#include "../Snapshot/DesignKitProof.h"

namespace {

using DesignKitProof::near;

// The first and last pixel of row `y` that differ from `ground`; (-1, -1) when none does.
std::pair<int, int> inkSpan(const QImage& picture, int y, const QColor& ground)
{
    // Starting at -1 lets the loop tell "no ink yet" from ink at column 0, and makes a blank row
    // return (-1, -1).
    int first = -1, last = -1;
    // A pixel counts as ink when it lies outside a tolerance of 6 from the ground. The first hit
    // fixes the left end and each later one moves the right end, so gaps inside the span don't
    // matter.
    for (int x = 0; x < picture.width(); ++x)
        if (!near(picture.pixelColor(x, y), ground, 6)) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

// Appends to the caller's list one name for each scene returned, in the same order, so with a list
// that starts empty an index into the names is also an index into the scenes.
QList<Snapshotter::Scene> barScenes(QStringList& names)
{
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    QList<Snapshotter::Scene> ours;
    for (Snapshotter::SceneGroup group : {Snapshotter::SceneGroup::selectionSheetsTrouble, Snapshotter::SceneGroup::renameBar})
        for (const Snapshotter::Scene& scene : registry.group(group))
            if (scene.name.startsWith(QLatin1String("selbar-")) || scene.name.startsWith(QLatin1String("renamebar-"))) {
                names << scene.name;
                ours << scene;
            }
    return ours;
}

}

// Renders the scenes to files, reads the pictures back and samples pixels. Pictures are at 2x, so
// each position in points is doubled before it is looked up.
TEST(SelectionBarScenes, RenderAtTheirSizesWithTheBarsWhereTheNumbersPutThem)
{
    QStringList names;
    const QList<Snapshotter::Scene> ours = barScenes(names);
    // The order is relied on below: the first two names are measured as selection bars and the
    // rest as rename bars.
    EXPECT_EQ(names, (QStringList{"selbar-dark", "selbar-light", "renamebar-dark", "renamebar-light",
                                  "renamebar-long-dark", "renamebar-original-dark", "renamebar-narrow-dark",
                                  "renamebar-renamed-dark"}));
    // Gives the run a preferences file in a folder that is removed when the test ends; the
    // pictures go to the proofs folder and stay.
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    // Stops the test on failure, because everything after it reads the files this run writes.
    ASSERT_EQ(Snapshotter::run(folder, ours, config.filePath("preferences.json"), out, err), 0) << errText.toStdString();
    const Theme& theme = Snapshotter::proofTheme();

    for (const QString& name : names.mid(0, 2)) {
        const bool dark = name.endsWith("dark");
        const QImage picture(folder + "/" + name + ".png");
        // 1240 by 112 pixels is 620 by 56 pt, which makes row 56 the middle line sampled below.
        ASSERT_EQ(picture.size(), QSize(1240, 112)) << name.toStdString();
        const QColor panel = theme.color("panel", dark);
        EXPECT_TRUE(near(picture.pixelColor(2, 2), panel)) << name.toStdString();
        // The whole bar lies within the 12 pt padding on both sides and centred on the middle line.
        const auto [first, last] = inkSpan(picture, 56, panel);
        // Fails if the row is blank, since a span of (-1, -1) would otherwise satisfy the
        // right-hand limit.
        ASSERT_GE(first, 0);
        std::cout << name.toStdString() << ": ink from " << first / 2.0 << " to " << (last + 1) / 2.0 << " pt\n";
        // 12 pt of padding is 24 pixels.
        EXPECT_GE(first, 24) << name.toStdString();
        EXPECT_LE(last, 1240 - 24) << name.toStdString();
        // The first divider: 1 pt of "borderStrong" over the panel, 16 pt tall.
        MemoryDefaultsStore store;
        // A second bar with the expected numbers supplies the layout, since a picture alone can't
        // say where the divider lies.
        SelectionBar bar(3, 2, false, {[] {}, [] {}, [] {}, [] {}, [] {}, [] {}}, store);
        const double left = (620 - bar.sizeHint().width()) / 2.0;
        std::cout << name.toStdString() << ": the bar is " << bar.sizeHint().width() << " pt wide of 596\n";
        // Index 1 is the item right after the count.
        const QRectF divider = bar.plan()[1].frame;
        int tall = 0;
        // The divider's frame is wider than its line, so each column in the frame is counted and
        // the tallest wins. A 16 pt line gives 32 pixels, with 1 allowed for edge rounding.
        for (int x = int(2 * (left + divider.left())); x < int(2 * (left + divider.right())); ++x) {
            int column = 0;
            for (int y = 0; y < picture.height(); ++y)
                column += !near(picture.pixelColor(x, y), panel, 2);
            tall = std::max(tall, column);
        }
        EXPECT_NEAR(tall, 32, 1) << name.toStdString();
    }

    for (const QString& name : names.mid(2)) {
        const double width = name.contains("narrow") ? 920 : 1360;
        const QImage picture(folder + "/" + name + ".png");
        // 108 pt of height doubled is 216; the widths become 1840 for the narrow scene and 2720
        // for the others.
        ASSERT_EQ(picture.size(), QSize(int(2 * width), 216)) << name.toStdString();
        const QColor well = theme.color("well", !name.endsWith("light"));
        // The card: 24 pt in from the sides, 58 pt tall (12, the segmented control's 34, 12) and
        // centred in the 108, so 25 to 83 pt; measured clear of the corners.
        EXPECT_TRUE(near(picture.pixelColor(2 * 26, 2 * 54), well)) << name.toStdString();
        // Pairs of samples bracket each edge. The sides lie 24 pt in, so 26 must show the card and
        // 23 must not; the top at 25 is tested at 26 and 24, the bottom at 83 at 82 and 84.
        EXPECT_TRUE(near(picture.pixelColor(int(2 * (width - 26)), 2 * 54), well)) << name.toStdString();
        EXPECT_FALSE(near(picture.pixelColor(2 * 23, 2 * 54), well)) << name.toStdString();
        EXPECT_FALSE(near(picture.pixelColor(int(2 * (width - 23)), 2 * 54), well)) << name.toStdString();
        EXPECT_TRUE(near(picture.pixelColor(2 * 60, 2 * 26), well)) << name.toStdString();
        EXPECT_TRUE(near(picture.pixelColor(2 * 60, 2 * 82), well)) << name.toStdString();
        EXPECT_FALSE(near(picture.pixelColor(2 * 60, 2 * 24), well)) << name.toStdString();
        EXPECT_FALSE(near(picture.pixelColor(2 * 60, 2 * 84), well)) << name.toStdString();
    }
}

TEST(SelectionBarScenes, TheFirstRenameBarShowsTheFirstPicturesExampleAndTheCount)
{
    QStringList names;
    const QList<Snapshotter::Scene> ours = barScenes(names);
    MemoryDefaultsStore store;
    Snapshotter::SceneContext context{store, QString()};
    // Builds the scene's widget directly, without rendering. The view must stay alive while the
    // bar found inside it is used.
    const std::unique_ptr<QWidget> view = ours[names.indexOf("renamebar-dark")].build(context);
    const RenameBar* bar = view->findChild<RenameBar*>();
    ASSERT_TRUE(bar);
    // Asks for the plan at a stated 760, so the texts compared don't hang on whatever size the
    // field has in a view that isn't shown here.
    const AffixFieldPlan plan = bar->affixField()->planFor(760);
    EXPECT_EQ(plan.sourceText + plan.resultText, "hero-shot.png → hero-shot-web.jpg");
    EXPECT_EQ(plan.countText, "6 files");
}
