// The watch-folder row's pair of proofs: the row opened, padded 16 on every side, 560 wide and as
// tall as the open row with its padding, over
// a sample folder that takes "Client work/Inbox" into "Client work/Compressed" under a sample
// home with the suffix "-final". Dark files originals into "Done", light leaves them in place.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;

constexpr int sceneWidth = 560;
constexpr int padding = 16;

WatchFolder sampleFolder(WatchFolder::Afterwards afterwards)
{
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = QStringLiteral("/home/sample/Client work/Inbox");
    folder.destination = QStringLiteral("/home/sample/Client work/Compressed");
    folder.settings.naming = NamingRule{NamingRule::Style::suffix, QStringLiteral("-final"), {}, {}};
    folder.waitUntilStable = true;
    folder.isEnabled = true;
    folder.afterwards = afterwards;
    return folder;
}

// The row on the Settings window's surface, at the top of the scene, in the run's proof theme.
class RowStage : public QWidget {
public:
    RowStage()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(padding, padding, padding, padding);
        m_column = column;
    }
    void add(QWidget* row)
    {
        m_column->addWidget(row);
        m_row = row;
    }
    // The scene's width, and the whole open row below and above its padding.
    QSize sizeHint() const override
    {
        const int inner = sceneWidth - 2 * padding;
        const int row = m_row->hasHeightForWidth() ? m_row->heightForWidth(inner) : m_row->sizeHint().height();
        return {sceneWidth, row + 2 * padding};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
    }

private:
    QVBoxLayout* m_column;
    QWidget* m_row = nullptr;
};

Scene rowScene(const QString& name, ColorScheme scheme, WatchFolder::Afterwards afterwards)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    // No size: the scene is as tall as its row.
    scene.build = [afterwards](SceneContext& context) -> std::unique_ptr<QWidget> {
        auto stage = std::make_unique<RowStage>();
        // A constant folder: the row's writes and its remove button go nowhere.
        auto* row = new WatchFolderRow(sampleFolder(afterwards), {}, context.store, [](const WatchFolder&) {}, [] {});
        row->setOpen(true);
        stage->add(row);
        return stage;
    };
    return scene;
}

}

void Snapshotter::SceneGroups::addWatchFolderRowScenes(SceneRegistry& registry)
{
    registry.add(SceneGroup::watchFolderRow,
                 rowScene(QStringLiteral("watchrow-dark"), ColorScheme::dark, WatchFolder::Afterwards::moveToDone));
    registry.add(SceneGroup::watchFolderRow,
                 rowScene(QStringLiteral("watchrow-light"), ColorScheme::light, WatchFolder::Afterwards::leaveInPlace));
    // At twice the text: the glyphs grow with the words.
    registry.add(SceneGroup::watchFolderRow,
                 atTextScale(rowScene(QStringLiteral("watchrow-dark"), ColorScheme::dark, WatchFolder::Afterwards::moveToDone),
                             200));
}
