#pragma once
// Whether a file made of ISO boxes (HEIF, AVIF, the JPEG XL container) ends before what its boxes
// declare. Each top-level box states its own length; a HEIF or AVIF also lists where every
// item's data lies (the item locations of its 'meta' box), which may be beyond a box that runs to
// the end of the file. Read from the bytes alone: nothing is decoded or allocated.

#include <QByteArrayView>

namespace BoxLayout {

// True when a top-level box, or a box header, runs past the end of the bytes. A last box that
// declares no length (it runs to the end) is whole; a few zero bytes after the last box are padding.
bool boxesCutShort(QByteArrayView bytes);

// True when the item locations of the top-level 'meta' box put an item's data (or part of it)
// past the end of the bytes. Items kept inside the 'meta' box itself are not judged here.
bool itemsCutShort(QByteArrayView bytes);

}
