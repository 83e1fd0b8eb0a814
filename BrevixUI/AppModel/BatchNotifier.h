#pragma once
// The end-of-batch notification: the model reports a finished batch and the notifier decides from
// the user's preferences, the count and the desktop whether to post one. Called on the main thread.

#include <QtGlobal>

#include <optional>

class BatchNotifier
{
public:
    virtual ~BatchNotifier() = default;

    // `compressed`: the pictures of the batch that have a result; `savedPercent`: none when
    // nothing was saved. Returns whether a notification was posted.
    virtual bool notifyIfWanted(int compressed, qint64 savedBytes, std::optional<int> savedPercent) = 0;
};
