// The failed tile of the proofs: the striped sample picture with a picture's fail block laid over
// its bottom, at the height the block needs at the tile's width. Main thread.
#pragma once

#include "BrevixCore/Troubles/ItemTrouble.h"

#include <QWidget>

#include <memory>

namespace Snapshotter {

std::unique_ptr<QWidget> failedTile(const ItemTrouble& trouble);

}
