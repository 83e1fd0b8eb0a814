// The selection bar on the panel colour (first in the selection, sheets and trouble group) and the
// rename bars (their own group, after the watch-folder rows).
#pragma once

#include "BrevixUI/Snapshot/ProofScene.h"

namespace Snapshotter::SceneGroups {

void addSelectionBarScenes(SceneRegistry& registry);
void addRenameBarScenes(SceneRegistry& registry);

}
