// The save-trouble banners and the fail blocks, registered where the run places them: after the
// contact sheets and before the rename bars, in the selection, sheets and trouble group.
#pragma once

#include "BrevixUI/Snapshot/ProofScene.h"

namespace Snapshotter::SceneGroups {

void addTroubleScenes(SceneRegistry& registry);

}
