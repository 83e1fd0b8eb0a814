#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Snapshot/Scenes/TroubleScenes.h"

// The selection bar, the contact sheets and the rename bars are filled when those views land;
// the trouble banners and fail blocks sit between the sheets and the rename bars.
void Snapshotter::SceneGroups::addSheetsBarsTroubleScenes(SceneRegistry& registry)
{
    addTroubleScenes(registry);
}
