#pragma once
// The watch preferences as the watch centre, the activity panel and the watch-folder list read
// them, and the choices a newly added watch folder starts with.

#include "BrevixCore/WatchFolders/WatchFolder.h"

#include <QString>

class DefaultsStore;

class WatchDefaults
{
public:
    // Its keys are DefaultsKeys::automaticPaused, notifyOnWatchRun, watchWaitUntilStable and
    // watchAfterwards.
    // The store must outlive this value.
    explicit WatchDefaults(DefaultsStore& defaults) : m_defaults(&defaults) {}

    DefaultsStore& defaults() const { return *m_defaults; }

    // Pauses watch folders and clipboard watching together; read exactly as the clipboard centre
    // reads it, so that one press never pauses one and not the other.
    bool isPaused() const;
    void setPaused(bool paused) const;
    // True unless a Boolean false is stored.
    bool notifiesOnRun() const;
    bool waitsUntilStable() const;
    // Only the exact text "moveToDone" files originals away.
    bool movesToDone() const;

    // `folder` with the stored waiting and afterwards choices; every other field unchanged.
    WatchFolder apply(WatchFolder folder) const;

private:
    DefaultsStore* m_defaults;
};
