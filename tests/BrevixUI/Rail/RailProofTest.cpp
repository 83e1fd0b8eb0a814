// The rail over a small batch with a picture open, rendered at 2x into the build folder's
// "proofs" in both appearances, to be looked at, and measured where the numbers matter.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/RailScopeSwitch.h"
#include "BrevixUI/SettingsRail/RailFoot.h"
#include "BrevixUI/SettingsRail/SaveButton.h"

#include <QVBoxLayout>

#include "../SettingsRail/RailProof.h"

using namespace DesignKitProof;

class RailProofTest : public QueueFixture
{
};

TEST_F(RailProofTest, PaddingsFootAndTrackInset)
{
    const auto model = modelOf({QueueItems::item(1, "harbour at dusk.jpg"), QueueItems::item(2, "b.jpg")});
    model->setPreviewItemID(1);
    for (RailScope scope : {RailScope::batch, RailScope::picture}) {
        model->setRailScope(scope);
        for (bool dark : {false, true}) {
            QWidget host;
            DesignEnvironment::setDesignKitTheme(&host, RailProof::appTheme());
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* rail = new RailContent(*model, *defaults, false, std::nullopt);
            layout->addWidget(rail);
            host.ensurePolished();
            const QString name = QStringLiteral("rail-%1-%2").arg(scope == RailScope::batch ? "batch" : "picture",
                                                                  dark ? "dark" : "light");
            const std::optional<QByteArray> png = Snapshotter::render(host, dark, 300, 900);
            ASSERT_TRUE(png);
            QDir().mkpath(TESSARY_PROOF_FOLDER);
            QFile file(QDir(TESSARY_PROOF_FOLDER).filePath(name + ".png"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*png);
            const QImage image = QImage::fromData(*png, "PNG");
            ASSERT_EQ(image.width(), 600);

            const ThemedColor colours(RailProof::appTheme(), dark);
            const QColor panel = colours(QStringLiteral("panel"));
            // The foot: 108 high at the bottom, under its 1-pt rule.
            EXPECT_EQ(rail->foot()->geometry().top(), 900 - 108);
            EXPECT_FALSE(near(image.pixelColor(300, 2 * (900 - 108)), panel));
            // Just above it the rail's panel, seen in the side padding: the groups may run down
            // to the foot and be cut there.
            EXPECT_TRUE(near(image.pixelColor(2 * 10, 2 * (900 - 108) - 2), panel));

            // The switch: 20 in from the sides, 16 from the top; segments 2 inside the track.
            auto* scopeSwitch = rail->findChild<RailScopeSwitch*>();
            ASSERT_NE(scopeSwitch, nullptr);
            const QRect track(scopeSwitch->track()->mapTo(rail, QPoint(0, 0)), scopeSwitch->track()->size());
            const QRect first(scopeSwitch->allSegment()->mapTo(rail, QPoint(0, 0)), scopeSwitch->allSegment()->size());
            const QRect second(scopeSwitch->pictureSegment()->mapTo(rail, QPoint(0, 0)),
                               scopeSwitch->pictureSegment()->size());
            EXPECT_EQ(track.left(), 20);
            EXPECT_EQ(track.right(), 300 - 20 - 1);
            EXPECT_EQ(scopeSwitch->mapTo(rail, QPoint(0, 0)).y(), 16);
            EXPECT_EQ(first.left() - track.left(), 2);
            EXPECT_EQ(first.top() - track.top(), 2);
            EXPECT_EQ(track.right() - second.right(), 2);
            EXPECT_EQ(second.left() - first.right() - 1, 2);
            EXPECT_GE(first.height(), 30);
            // The chosen segment's tile: "panel" for all pictures, the brand colour for this one.
            const QRect chosen = scope == RailScope::batch ? first : second;
            const QColor tile = image.pixelColor(2 * chosen.left() + 6, 2 * chosen.center().y());
            EXPECT_TRUE(near(tile, scope == RailScope::batch ? panel : colours.brand()));
        }
    }
}

TEST_F(RailProofTest, TheScrollingColumnShowsTheRailsPanel)
{
    const auto model = modelOf({QueueItems::item(1, "a.jpg")});
    for (bool dark : {false, true}) {
        QWidget host;
        DesignEnvironment::setDesignKitTheme(&host, RailProof::appTheme());
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new RailContent(*model, *defaults, true, std::nullopt));
        host.ensurePolished();
        const std::optional<QByteArray> png = Snapshotter::render(host, dark, 300, 500);
        ASSERT_TRUE(png);
        const QImage image = QImage::fromData(*png, "PNG");
        const QColor panel = ThemedColor(RailProof::appTheme(), dark)(QStringLiteral("panel"));
        // In the side padding of the column, and in the foot.
        EXPECT_TRUE(near(image.pixelColor(20, 200), panel)) << dark;
        EXPECT_TRUE(near(image.pixelColor(20, 2 * 500 - 10), panel)) << dark;
    }
}
