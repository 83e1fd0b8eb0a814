#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/Snapshot/Scenes/ContactSheetScenes.h"
#include "BrevixUI/Snapshot/Scenes/HeroNumberScenes.h"

// The hero numbers, then the contact sheet alone through the batch's moments.
void Snapshotter::SceneGroups::addHeroContactSheetScenes(SceneRegistry& registry)
{
    addHeroNumberScenes(registry);
    addContactSheetScenes(registry);
}
