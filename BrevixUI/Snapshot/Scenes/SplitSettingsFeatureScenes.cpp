#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Preferences/RecentDestinations.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace Snapshotter::SceneGroups {

namespace {

// The recent save folders the Files pane lists: three folders that exist, newest first, an hour
// apart. They live in a fresh private folder of their own (a fixed name in the shared temporary
// folder, deleted with its contents afterwards, would let someone else's link there aim that
// deletion at their choice of folder).
class RecentSample {
public:
    void create(DefaultsStore& store)
    {
        QTemporaryDir made(QDir::temp().filePath(QStringLiteral("brevix-proof-recents-XXXXXX")));
        made.setAutoRemove(false);
        m_root = made.isValid() ? made.path() : QString();
        const QDateTime newest = QDateTime::fromSecsSinceEpoch(1754352000, Qt::UTC);
        QList<RecentDestinations::Entry> entries;
        int position = 0;
        for (const QString& name : {QStringLiteral("Client delivery"), QStringLiteral("Web exports"),
                                   QStringLiteral("Compressed")}) {
            const QString path = QDir(m_root).filePath(name);
            if (!m_root.isEmpty())
                QDir().mkpath(path); // a failure only leaves the entry out of the pane
            entries.append({path, std::nullopt, newest.addSecs(-3600 * position++)});
        }
        RecentDestinations::save(entries, store);
    }

    void remove(DefaultsStore& store)
    {
        store.remove(RecentDestinations::key);
        if (!m_root.isEmpty())
            QDir(m_root).removeRecursively();
        m_root.clear();
    }

private:
    QString m_root;
};

Scene settingsScene(const QString& name, std::function<void(SceneContext&)> setUp,
                    std::function<void(SceneContext&)> undo = nullptr)
{
    Scene scene{name, ColorScheme::dark,
                [](SceneContext& context) {
                    return std::make_unique<SettingsWindow>(context.store, QList<CustomPreset>{}, nullptr);
                },
                QSizeF(760, 580)};
    scene.setUp = std::move(setUp);
    scene.undo = std::move(undo);
    return scene;
}

void setPane(SceneContext& context, const QString& pane)
{
    context.store.setString(QStringLiteral("settingsPane"), pane);
}

} // namespace

// Filled as the views land: the split canvas and the feature window have their own scenes to come.
void addSplitSettingsFeatureScenes(SceneRegistry& registry)
{
    auto recents = std::make_shared<RecentSample>();
    // The Settings window, in the group's order: "prefs-files" (the recent-folder sample is made
    // here and lasts until "prefs-files-original"), "prefs-compression", "prefs-files-fixed",
    // "prefs-files-prefix", "prefs-files-original"; the other panes' scenes go between them.
    registry.add(SceneGroup::settingsWindow, settingsScene(QStringLiteral("prefs-files"), [recents](SceneContext& context) {
                     recents->create(context.store);
                     setPane(context, QStringLiteral("files"));
                 }));
    registry.add(SceneGroup::settingsWindow,
                 settingsScene(QStringLiteral("prefs-compression"),
                               [](SceneContext& context) { setPane(context, QStringLiteral("compression")); }));
    registry.add(SceneGroup::settingsWindow,
                 settingsScene(
                     QStringLiteral("prefs-files-fixed"),
                     [](SceneContext& context) {
                         setPane(context, QStringLiteral("files"));
                         context.store.setString(QStringLiteral("saveLocationMode"), QStringLiteral("fixed"));
                         context.store.setString(QStringLiteral("saveLocationPath"),
                                                 QDir::home().filePath(QStringLiteral("Pictures/Compressed")));
                     },
                     [](SceneContext& context) {
                         context.store.remove(QStringLiteral("saveLocationMode"));
                         context.store.remove(QStringLiteral("saveLocationPath"));
                     }));
    registry.add(SceneGroup::settingsWindow, settingsScene(QStringLiteral("prefs-files-prefix"), [](SceneContext& context) {
                     setPane(context, QStringLiteral("files"));
                     context.store.setString(QStringLiteral("naming"), QStringLiteral("prefix"));
                 }));
    registry.add(SceneGroup::settingsWindow,
                 settingsScene(
                     QStringLiteral("prefs-files-original"),
                     [](SceneContext& context) {
                         context.store.setString(QStringLiteral("naming"), QStringLiteral("original"));
                     },
                     [recents](SceneContext& context) {
                         context.store.remove(QStringLiteral("naming"));
                         recents->remove(context.store);
                     }));
}

} // namespace Snapshotter::SceneGroups
