/*
 * Gathers the scenes that the views' functions register and flattens the groups into one list for
 * the run.
 */
#include "BrevixUI/Snapshot/ProofScene.h"

#include "BrevixUI/Snapshot/SceneGroups.h"

namespace Snapshotter {

QList<Scene> SceneRegistry::scenes() const
{
    QList<Scene> all;
    for (const QList<Scene>& group : m_groups)
        all.append(group);
    return all;
}

SceneRegistry proofScenes()
{
    // The order of these calls matters only between scenes of the same group, which keep the order
    // they were added in; across groups scenes() follows the enum, whichever function runs first.
    SceneRegistry registry;
    using namespace SceneGroups;
    addSplitSettingsFeatureScenes(registry);
    addFeatureWindowScenes(registry);
    addMenuBarHelpScenes(registry);
    addRailScenes(registry);
    addWatermarkEditorScenes(registry);
    addSplitPreviewScenes(registry);
    addCropScenes(registry);
    addHelpHistoryAboutScenes(registry);
    addHeroContactSheetScenes(registry);
    addSheetsBarsTroubleScenes(registry);
    addQueueListFilmstripScenes(registry);
    addMainWindowScenes(registry);
    addWatchFolderRowScenes(registry);
    addTopBarScenes(registry);
    addTextScaleScenes(registry);
    addAlertScenes(registry);
    return registry;
}

}
