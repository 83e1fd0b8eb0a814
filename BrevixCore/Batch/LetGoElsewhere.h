#pragma once
// Letting go of a list of pictures costs every picture's fields. A batch of thousands is copied
// with every snapshot and every refresh of a view, so the list that was replaced, when this was
// its last holder, is let go of on a thread of its own instead of the window's thread.

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>

namespace BatchItems {

// Takes the list; one still held elsewhere (or empty) is simply dropped here, cheaply.
void letGoElsewhere(QList<BatchItem> items);

// Makes the thread that lets go of the lists now, if it is not there yet, rather than with the
// first list handed over: making a thread maps its stack, and while a batch runs that waits for
// every page fault the workers take (60 ms on the window's thread at the start of a batch). The
// thread stays for the life of the process and runs at the caller's priority.
void startLettingGo();

}
