#pragma once
// Background workers yield the processor to the window's thread: a thread marked here is
// scheduled behind the main thread, so that the window keeps answering while every core
// compresses. Qt's own thread priorities do nothing under Linux's normal scheduling policy
// (its range there is a single level), so the thread's nice value is raised instead; the
// kernel weighs nice values between the threads of one process (and its session's group), so
// the batch gives up nothing to other programs by it.

namespace WorkerPriority {

// How much nicer than the main thread a worker runs: at 4 a worker weighs about a third of the
// main thread, enough for the window to take its turn at once and little enough that workers
// still share the cores evenly among themselves.
constexpr int niceStep = 4;

// Lowers the calling thread (once per thread; later calls on it do nothing). Never fails loudly:
// a system that refuses leaves the thread as it was.
void lowerCurrentThread();

} // namespace WorkerPriority
