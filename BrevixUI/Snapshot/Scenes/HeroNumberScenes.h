#pragma once
// The summary block's proofs: the hero proof once per sample mode, dark, at its own 980 x 420.

#include "BrevixUI/Snapshot/ProofScene.h"

#include <QStringList>

namespace Snapshotter {

// The scene names in the order they run: "hero-saved" … "hero-batch-line".
const QStringList& heroNumberSceneNames();
void addHeroNumberScenes(SceneRegistry& registry);

}
