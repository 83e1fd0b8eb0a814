#pragma once
// A model around batch items made by hand for the queue's tests (HandMadeItems.h); it keeps them
// until a test gives it another snapshot.

#include "AppModelFixture.h"
#include "HandMadeItems.h"

// A model around hand-made pictures that does not follow its engine.
class QueueFixture : public AppModelFixture
{
protected:
    std::unique_ptr<AppModel> modelOf(const QList<BatchItem>& items)
    {
        return std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), watchStore,
                                          QList<SavedWatermark>(), false, services());
    }
};
