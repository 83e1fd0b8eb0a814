#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Snapshot/Scenes/ContactSheetScenes.h"

// The contact sheet alone through the batch's moments; the hero scenes are filled when it lands.
void Snapshotter::SceneGroups::addHeroContactSheetScenes(SceneRegistry& registry)
{
    addContactSheetScenes(registry);
}
