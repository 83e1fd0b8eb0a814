#pragma once
// Letting go of a list of pictures costs every picture's fields. A batch of thousands is copied
// with every snapshot and every refresh of a view, so the list that was replaced, when this was
// its last holder, is let go of on a worker of its own instead of the window's thread.

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>

namespace BatchItems {

// Takes the list; one still held elsewhere (or empty) is simply dropped here, cheaply.
void letGoElsewhere(QList<BatchItem> items);

}
