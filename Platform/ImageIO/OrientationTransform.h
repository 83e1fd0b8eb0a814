#pragma once
// The file's own orientation (EXIF numbering 1...8) applied to decoded pixels, and the orientation
// that a container's rotation and mirroring amount to.

#include "Platform/ImageIO/Picture.h"

#include <optional>

namespace OrientationTransform {
enum Mirror { MirrorLeftRight, MirrorTopBottom };

// True for 5...8, the orientations that turn the picture by a quarter.
inline bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
// The upright picture; orientation 1 or a value outside 1...8 gives the picture unchanged.
Picture apply(const Picture& picture, int orientation);
// A rotation by turnsAnticlockwise quarter turns followed by an optional mirroring (the order that
// HEIF's irot and imir are applied in), as an EXIF orientation.
int fromContainer(int turnsAnticlockwise, std::optional<int> mirror);
}
