#pragma once
// What the main window's hero and captions count of a batch. Failed pictures without any
// compressed size are left out of every count ("dead failures"); a picture is measured once it is
// ready or saved with a known result size.

#include "BrevixCore/Batch/BatchItem.h"

#include <QList>

namespace MainWindowTallies {

bool isDeadFailure(const BatchItem& item);
bool isMeasured(const BatchItem& item);
// False when no picture counts; otherwise whether every counted picture is measured. The app model
// records the batch totals exactly when this holds.
bool countMatching(const QList<BatchItem>& items);

}
