#pragma once
// What the application object needs of the long-lived objects that other parts of the interface
// build: the watch centre, the crash-report offer and the updater. Each is optional: the
// application runs without it, and the part that builds it supplies an implementation through the
// application's assembly (AppAssembly.h).

#include "OrrinUpdates/AppUpdater.h"

#include <QString>

// The watch centre, as the application drives it: reload the folders after Settings closes and at
// launch; at quit, ask what is in hand and turn out what waits.
class AppWatch
{
public:
    virtual ~AppWatch() = default;
    // Recounts the enabled folders and starts or stops watching each, unless watching is paused.
    virtual void refresh() = 0;
    // Watched pictures being compressed now.
    virtual int inFlight() const { return 0; }
    // Watched pictures a quit now leaves for the next start: those in hand that no work has begun
    // on (the one in progress is finished on the way out). Read afresh, not at the panel's pace.
    virtual int leftByQuit() const { return 0; }
    // Every pending notification and history entry, now.
    virtual void flushPending() {}
};

// Reports left by earlier runs that crashed, and the question whether to send them.
class AppCrashOffer
{
public:
    virtual ~AppCrashOffer() = default;
    virtual int pendingCount() const = 0;
    // Asks whether to send the pending reports (and sends or discards them); nothing when none.
    virtual void offerIfNeeded() = 0;
};

// The software updater (OrrinUpdates/AppUpdater.h), made only for an installed application whose
// build names a feed.
