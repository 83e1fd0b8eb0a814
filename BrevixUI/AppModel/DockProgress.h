#pragma once
// The batch's progress outside the window (the launcher's badge and bar): the model hands over the
// pictures done, the total and whether work is running after each snapshot, while a run goes on
// at most once per `runIntervalMs` (the latest); the desktop side decides how to show it. Called
// on the main thread.

class DockProgress
{
public:
    // A launcher shows a few changes a second at most; each costs the model a pass over the batch.
    static constexpr int runIntervalMs = 250;

    virtual ~DockProgress() = default;

    // While working with a total above 0: show total − done (never below 0) and done ÷ total;
    // otherwise clear what is shown.
    virtual void show(int done, int total, bool working) = 0;
};
