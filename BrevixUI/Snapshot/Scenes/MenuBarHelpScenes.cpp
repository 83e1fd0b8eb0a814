#include "BrevixUI/Snapshot/SceneGroups.h"

// Filled when these views land.
void Snapshotter::SceneGroups::addMenuBarHelpScenes(SceneRegistry&)
{
}
