#pragma once
// Background workers yield the processor to the window's thread: a thread marked here is
// scheduled behind the main thread, so that the window keeps answering while every core
// compresses. Qt's own thread priorities do nothing under Linux's normal scheduling policy
// (its range there is a single level), so the thread's nice value is raised instead. Where the
// kernel groups a session's threads, that weighs only our threads against each other; where it
// does not, the workers also weigh a little less against other programs' work, which is why the
// step is small.

namespace WorkerPriority {

// How much nicer than the main thread a worker runs: at 2 a worker weighs about two thirds of
// the main thread, enough for the window to be scheduled first when it wakes, and workers still
// share the cores evenly among themselves.
constexpr int niceStep = 2;

// Lowers the calling thread (once per thread; later calls on it do nothing). Never fails loudly:
// a system that refuses leaves the thread as it was.
void lowerCurrentThread();

} // namespace WorkerPriority
