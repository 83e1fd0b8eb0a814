// The save-trouble banners and the fail blocks of single pictures.
#include "BrevixUI/Snapshot/Scenes/TroubleScenes.h"

#include "BrevixUI/Notices/TroubleBanner.h"
#include "BrevixUI/Snapshot/FailedTile.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

namespace {

// A banner on the scheme's photo mat, where the window lays it over the pictures (the card is the
// same dark red in both schemes), 20 pt in from the top-left.
class BannerOnMat : public QWidget
{
public:
    explicit BannerOnMat(const Trouble& trouble)
    {
        // Both callbacks do nothing, so a press in a proof has no effect. Passing `this` as parent
        // lets the page own the banner.
        auto* banner = new TroubleBanner(trouble, [](Trouble::Action) {}, [] {}, nullptr, this);
        // The banner widget is larger than its card by the shadow's room. Taking that room off the
        // offset puts the card's own corner at 20, 20, with the shadow spilling into the padding.
        banner->move(padding - TroubleBanner::shadowRoom.left(), padding - TroubleBanner::shadowRoom.top());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is looked up at each paint, not in the constructor, because the run sets the
        // theme on the view only after it is built.
        painter.fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("photoMat")));
    }

private:
    static constexpr int padding = 20;
};

Snapshotter::Scene bannerScene(const QString& name, ColorScheme scheme, const Trouble& trouble)
{
    // The trouble is captured by value: the view is built long after the caller's temporary has
    // gone. No set-up or undo is given, so the run skips both steps.
    return {name, scheme, [trouble](Snapshotter::SceneContext&) { return std::make_unique<BannerOnMat>(trouble); },
            QSizeF(520, 150)};
}

Snapshotter::Scene failScene(const QString& name, const ItemTrouble& trouble)
{
    // Captured by value for the same reason as in the banner scenes, since the tile is made only
    // when the scene runs.
    return {name, ColorScheme::dark,
            [trouble](Snapshotter::SceneContext&) { return Snapshotter::failedTile(trouble); }, QSizeF(900, 420)};
}

}

namespace Snapshotter::SceneGroups {

void addTroubleScenes(SceneRegistry& registry)
{
    const QString dest = QStringLiteral("Client work / Compressed");
    const QString shoot = QStringLiteral("Shoot 04");
    // Registration follows this list's order. The plain refused pair passes 0 and 12, the partial
    // one 7 and 12, so the two wordings of one trouble can be compared.
    const QList<Scene> banners{
        bannerScene(QStringLiteral("trouble-dest-dark"), ColorScheme::dark, Trouble::destinationUnwritable(dest)),
        bannerScene(QStringLiteral("trouble-disk-dark"), ColorScheme::dark,
                    Trouble::diskFull(7, 12, QStringLiteral("40 MB"))),
        bannerScene(QStringLiteral("trouble-dest-light"), ColorScheme::light, Trouble::destinationUnwritable(dest)),
        bannerScene(QStringLiteral("trouble-refused-dark"), ColorScheme::dark, Trouble::saveRefused(shoot, 0, 12)),
        bannerScene(QStringLiteral("trouble-refused-light"), ColorScheme::light, Trouble::saveRefused(shoot, 0, 12)),
        bannerScene(QStringLiteral("trouble-refused-partial-dark"), ColorScheme::dark,
                    Trouble::saveRefused(shoot, 7, 12)),
    };
    for (const Scene& scene : banners)
        registry.add(SceneGroup::selectionSheetsTrouble, scene);
    registry.add(SceneGroup::selectionSheetsTrouble,
                 failScene(QStringLiteral("failblock-unreadable-dark"),
                           {ItemTrouble::Kind::unreadable, QStringLiteral("broken.tiff"),
                            QStringLiteral("It isn’t a decodable image.")}));
    registry.add(SceneGroup::selectionSheetsTrouble,
                 failScene(QStringLiteral("failblock-missing-dark"),
                           {ItemTrouble::Kind::missing, QStringLiteral("studio-wide.jpg"), QString()}));
}

}
