#pragma once
// Background workers yield the processor to the window's thread: a thread marked here is
// scheduled behind the main thread, so that the window keeps answering while every core
// compresses. Qt's own thread priorities do nothing under Linux's normal scheduling policy
// (its range there is a single level), so the thread's nice value is raised instead. Where the
// kernel groups a session's or an application's threads (autogroups, the desktop's cgroups),
// that weighs only our threads against each other; where it does not, the batch's workers also
// give way to other programs, as a job started with `nice` would. (The idle policy was tried for
// the batch: it did not answer the window measurably sooner, and any other program's thread
// takes a core from an idle-policy thread on waking, whatever group it is in, which slowed the
// batch on a busy machine.)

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
// fails loudly: a system that refuses leaves the thread as it was. Batch work is lowered only
// while the process serves a window (below).
void lowerCurrentThread(Step step);

// Whether batch work gives way to the window's thread (the default). A process without a window
// (the command line) turns it off before its first worker starts: there nothing waits on the
// main thread, and a lowered batch would only lose the cores to the machine's other programs.
void setBatchYields(bool yields);

// A thread's standing with the scheduler: its policy (one of the normal ones, as the process was
// started with) and nice value.
struct Standing
{
    int policy = 0;
    int nice = 0;
};

// The calling thread's standing.
Standing standingOfThisThread();

// Puts the calling thread at `standing` where that is lower than its own (never higher): a
// helper that works for a lowered thread works at its priority.
void standLike(Standing standing);

// The window's answering threads take short turns on a core: the calling thread (the window's) and
// the toolkit's reader of display events, which wakes it for every event and reply. Their share
// of the processor stays as it was; what changes is when it comes. The scheduler lets a waking
// thread with a shorter turn than the one running on at once, where otherwise it waits out that
// turn (about 3 ms), and, where a busy machine's other programs hold the cores, a whole group's
// turn: a fifth to a half of the window's long replies on a loaded machine were its thread, or
// the reader holding the display's reply for it, woken and waiting for a core. A kernel without
// turns of a chosen length leaves the threads as they were.
void takeShortTurnsForTheWindow();

// The turn a window thread asks for. takeShortTurns gives it to one thread of this process (by
// its kernel id) and says whether the thread has it now; a thread of a lowered policy is left.
constexpr int windowTurnMicroseconds = 1000;
bool takeShortTurns(int threadID);
// A thread's turn as the scheduler keeps it, in microseconds; 0 where it tells none.
int turnMicrosecondsOf(int threadID);
// The calling thread's kernel id.
int currentThreadID();

// Starts every thread of Qt's global thread pool from the calling thread (the window's, at
// launch) and keeps them. The toolkit hands large fills, image draws and smooth scalings of the
// window's paints to that pool and waits for them, and a thread inherits its creator's nice
// value: a pool thread first started by a batch worker (whose watermarks and conversions use
// the same pool) would make the window wait behind the batch.
void startToolkitPoolHere();

} // namespace WorkerPriority
