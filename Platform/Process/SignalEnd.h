// For a process without a window (the command line): SIGINT, SIGTERM and SIGHUP (Ctrl+C, `kill`,
// the terminal closing) first remove the temporary files it is writing (TemporaryRecord), then
// end it by the same signal, so that its parent sees the usual status (130 for Ctrl+C in a shell,
// 143 for SIGTERM). A signal the process was started with ignored (nohup) stays ignored.
//
// The signals are blocked in every thread and taken by one thread of their own (sigwait), where
// removing files may take locks and allocate: nothing runs in a signal handler. Install it first
// thing in main, before any other thread exists, so that every thread inherits the blocked set.
#pragma once

namespace SignalEnd {

// Once per process; later calls do nothing.
void install();

}
