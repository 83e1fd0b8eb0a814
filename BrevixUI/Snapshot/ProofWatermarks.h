// The sample watermark library of the proofs: the rail's watermark chooser and the watermark
// editor's scenes show the same three saved marks of a made-up studio. Each call makes the rows
// anew, with new random ids.
#pragma once

#include "BrevixCore/Watermark/SavedWatermark.h"

#include <QList>

namespace Snapshotter {

// `mark` saved as `name`, with a new random id and this version's stamp.
SavedWatermark savedWatermark(const QString& name, const Watermark& mark);

// A text mark with the year token, a QR code to the studio's site and an image mark whose data
// is a two-byte placeholder, not a picture (nothing that shows the library may decode it). Every
// field not named keeps the text starter's value.
QList<SavedWatermark> sampleWatermarkLibrary();

// A text mark "© Studio" in white ink saved as "Studio", for a batch that wears a mark.
SavedWatermark studioWatermark();

}
