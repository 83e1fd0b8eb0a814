/*
 * Fills the scenes of the selection bar and of the rename bar, both with callbacks that do
 * nothing, so no action leads anywhere. The selection bar sits on a ground painted here, while the
 * rename bar gets a bare widget with margins and is driven by a table with one row per scene. As
 * with the other scenes, the widgets are made in the build callback, from the preferences in its
 * context.
 */
#include "BrevixUI/Snapshot/Scenes/SelectionBarScenes.h"

#include "BrevixUI/SelectionBars/RenameBar.h"
#include "BrevixUI/SelectionBars/SelectionBar.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Theme/Theme.h"

#include <QBoxLayout>
#include <QPainter>

namespace {

// The bar 12 in from every edge of a "panel" ground, centred like any view in a larger frame.
class SelectionBarOnPanel : public QWidget {
public:
    SelectionBarOnPanel(bool dark, DefaultsStore& store) : m_dark(dark)
    {
        // One empty callback serves all six actions of the bar.
        const auto nothing = [] {};
        auto* bar = new SelectionBar(3, 2, false, {nothing, nothing, nothing, nothing, nothing, nothing}, store, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(padding, padding, padding, padding);
        // Aligned, the bar keeps its preferred size instead of stretching. In the 620 x 56 scene
        // the margins leave it 596 x 32.
        layout->addWidget(bar, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour comes from the run's theme and the flag given at construction, not from the
        // widget's environment, so the flag has to agree with the scene's scheme.
        painter.fillRect(rect(), Snapshotter::proofTheme().color(QStringLiteral("panel"), m_dark));
    }

private:
    static constexpr int padding = 12;
    bool m_dark;
};

Snapshotter::Scene selectionBarScene(const QString& name, ColorScheme scheme)
{
    return {name, scheme,
            [scheme](Snapshotter::SceneContext& context) {
                // The same scheme goes to the scene and to the ground, which keeps the two in
                // step.
                return std::make_unique<SelectionBarOnPanel>(scheme == ColorScheme::dark, context.store);
            },
            QSizeF(620, 56), {}, {}};
}

struct RenameRow
{
    QString name;
    ColorScheme scheme;
    // Independent of the names listed: a row may say 6 and name only two or three files.
    qint64 count;
    QStringList sourceNames;
    RenameBar::Preview preview;
    NamingRule::Style style;
    QString affix;
    // Width of the whole scene, margins included: 1360 leaves the bar 1312, and 920 leaves it 872.
    // The height is the same for every row.
    double width;
};

Snapshotter::Scene renameBarScene(const RenameRow& row)
{
    // The row is captured as a copy, since the table it comes from is a local of
    // addRenameBarScenes.
    return {row.name, row.scheme,
            [row](Snapshotter::SceneContext& context) {
                auto view = std::make_unique<QWidget>();
                auto* layout = new QVBoxLayout(view.get());
                layout->setContentsMargins(24, 24, 24, 24);
                layout->addWidget(new RenameBar(row.count, row.sourceNames, row.preview, [](const NamingRule&) {},
                                                row.style, row.affix, context.store, view.get()));
                return view;
            },
            QSizeF(row.width, 108), {}, {}};
}

}

namespace Snapshotter::SceneGroups {

void addSelectionBarScenes(SceneRegistry& registry)
{
    registry.add(SceneGroup::selectionSheetsTrouble, selectionBarScene(QStringLiteral("selbar-dark"), ColorScheme::dark));
    registry.add(SceneGroup::selectionSheetsTrouble,
                 selectionBarScene(QStringLiteral("selbar-light"), ColorScheme::light));
}

void addRenameBarScenes(SceneRegistry& registry)
{
    using S = NamingRule::Style;
    const QStringList three{QStringLiteral("hero-shot.png"), QStringLiteral("team-photo.png"),
                            QStringLiteral("studio-wide.png")};
    const QStringList two = three.mid(0, 2);
    const QString web = QStringLiteral("-web");
    // Names and preview are chosen together: three names go with renamePreviewThree, two with
    // renamePreviewTwo, one with renamePreviewOne. Change them as a pair. The long prefix and the
    // 920 width are the tight cases for the bar's layout.
    const QList<RenameRow> rows{
        {QStringLiteral("renamebar-dark"), ColorScheme::dark, 6, three, renamePreviewThree, S::suffix, web, 1360},
        {QStringLiteral("renamebar-light"), ColorScheme::light, 6, three, renamePreviewThree, S::suffix, web, 1360},
        {QStringLiteral("renamebar-long-dark"), ColorScheme::dark, 6, two, renamePreviewTwo, S::prefix,
         QStringLiteral("2026-client-delivery-final-approved-retouched-"), 1360},
        {QStringLiteral("renamebar-original-dark"), ColorScheme::dark, 6, two, renamePreviewTwo, S::original,
         QString(), 1360},
        {QStringLiteral("renamebar-narrow-dark"), ColorScheme::dark, 6, two, renamePreviewTwo, S::suffix, web, 920},
        {QStringLiteral("renamebar-renamed-dark"), ColorScheme::dark, 1, {QStringLiteral("New name.jpg")},
         renamePreviewOne, S::suffix, web, 1360},
    };
    for (const RenameRow& row : rows)
        registry.add(SceneGroup::renameBar, renameBarScene(row));
}

}
