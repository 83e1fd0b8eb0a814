#pragma once
// Background workers yield the processor to the window's thread: a thread marked here is
// scheduled behind the main thread, so that the window keeps answering while every core
// compresses. Qt's own thread priorities do nothing under Linux's normal scheduling policy
// (its range there is a single level), so the thread's nice value is raised instead. Where the
// kernel groups a session's or an application's threads (autogroups, the desktop's cgroups),
// that weighs only our threads against each other; where it does not, the batch's workers also
// give way to other programs, as a job started with `nice` would.

namespace WorkerPriority {

// How much nicer than the main thread a worker runs.
enum class Step {
    // Work the window is waiting to show (thumbnails): just behind the window's thread, about two
    // thirds of its weight, and ahead of the batch.
    viewWork = 2,
    // The batch itself (compressing, reading a drop): the bottom of the normal range. It still
    // takes every core nothing else wants, but whatever the window waits for (its own thread, the
    // toolkit's painting helpers, the display server in the same session, the thumbnails) finds
    // a core at once: at a step of 2 they waited for a core often enough to stall the window by
    // tens of milliseconds while a batch ran.
    batchWork = 19,
};

// Lowers the calling thread by `step` (once per thread; later calls on it do nothing). Never
// fails loudly: a system that refuses leaves the thread as it was.
void lowerCurrentThread(Step step);

// Starts every thread of Qt's global thread pool from the calling thread (the window's, at
// launch) and keeps them. The toolkit hands large fills, image draws and smooth scalings of the
// window's paints to that pool and waits for them, and a thread inherits its creator's nice
// value: a pool thread first started by a batch worker (whose watermarks and conversions use
// the same pool) would make the window wait behind the batch.
void startToolkitPoolHere();

} // namespace WorkerPriority
