#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Snapshot/Scenes/ContactSheetScenes.h"
#include "BrevixUI/Snapshot/Scenes/SelectionBarScenes.h"
#include "BrevixUI/Snapshot/Scenes/TroubleScenes.h"

// The numbered contact sheets follow the selection bars; the trouble banners and fail blocks sit
// between the sheets and the rename bars, which have a group of their own later in the run.
void Snapshotter::SceneGroups::addSheetsBarsTroubleScenes(SceneRegistry& registry)
{
    addSelectionBarScenes(registry);
    addNumberedSheetScenes(registry);
    addTroubleScenes(registry);
    addRenameBarScenes(registry);
}
