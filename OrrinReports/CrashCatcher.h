// The process-wide catcher of fatal signals. When one of the seven fatal signals (CrashSignals.h)
// ends the process, the catcher writes a plain-text report into "crash.txt" of the crash-reports
// folder and lets the process die of the same signal. Installed once per process, on the main
// thread at start-up, before any window: a non-empty "crash.txt" of the run before is moved into
// "pending" for the crash offer to find, and everything the handler needs (the open file, the
// formatted header, the frame buffer, an alternate stack) is made ready, because the handler may
// only make calls that are safe inside a signal handler. SIGTERM, SIGINT and SIGHUP are not its
// business: those end the application in order.
#pragma once

#include <QString>

#include <optional>

namespace CrashCatcher {

// Prepares the folder, files the report left by a crashed run, opens "crash.txt" (0600) and
// installs the handlers. `header` is the report's opening lines (CrashHeader.h); the image lines
// are added here. Returns where the left-over report went, if one was moved. Never fails
// outwardly: when "crash.txt" cannot be opened the run goes on without a catcher.
std::optional<QString> install(const QString& directory, const QString& header);

// Closes the report file, so that a crash from here on writes nothing. For tests that install
// the catcher in their own process; they put back the signal actions themselves.
void resetForTesting();

}
