#pragma once

// The small crop edits the keyboard makes: a move of a fiftieth of the picture, a scale step a
// tenth tighter or looser, and the settling that keeps the result storable and inside the
// picture. The crop stage's accessibility actions and the crop menu's commands use these, so
// both move a crop by the same amounts.
//
// Sizes: `straightened` is the picture's size after orientation and straightening (zero when it
// is not known); `box` is the output box the crop takes its proportions from.

#include "BrevixCore/Settings/CropChoice.h"

#include <QSize>
#include <QSizeF>

namespace CropSteps {

// A move's share of the picture per step.
constexpr double moveStep = 0.02;
// The scale is divided by this for a tighter crop, and multiplied by it for a looser one.
constexpr double scaleStep = 1.1;

// A proposed crop made storable: scale and anchors held to their ranges, and each anchor kept at
// least half the crop's share of its side away from the picture's edges, so a crop pushed
// against an edge keeps the anchor of where it stands. A NaN scale holds to the smallest, a NaN
// anchor to the left or top edge. Without a known picture only the ranges hold.
CropChoice settled(const CropChoice& proposed, QSizeF straightened, QSize box);

// Moved by (dx, dy) steps and settled; a fit crop stays as it is.
CropChoice moved(const CropChoice& crop, int dx, int dy, QSizeF straightened, QSize box);

// One scale step tighter (÷ 1.1) or looser (× 1.1), held to 0.05 … 1 and settled; a fit crop
// stays as it is.
CropChoice stepped(const CropChoice& crop, bool tighter, QSizeF straightened, QSize box);

}
