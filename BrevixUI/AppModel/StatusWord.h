#pragma once
// The one word the queue shows for where a picture stands ("Queued", "Compressing", "Ready", ...),
// shared by the grid, the list rows and the status order of the queue.

#include "BrevixCore/Batch/BatchItem.h"

#include <QString>

QString statusWord(const BatchItem& item);
