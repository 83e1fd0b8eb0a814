// Sample pictures drawn in code for the proof scenes: the noise gradient put on the clipboard,
// the striped gradient of the split canvas and tinted thumbnails. Drawn anew on every call.
#pragma once

#include <QByteArray>
#include <QImage>

namespace Snapshotter {

// 900 x 900 opaque pixels of a diagonal gradient with a fixed noise, as PNG; empty on failure.
QByteArray clipboardSamplePNG();
// 720 x 360 pixels: a blue-to-cyan gradient under 20 white stripes, wide and faint when dark.
QImage stripedPicture(bool dark);
// 320 x 213 (213 x 320 when portrait), a vertical gradient in the index's hue (7 around the wheel).
QImage thumbnail(int index, bool portrait);

}
