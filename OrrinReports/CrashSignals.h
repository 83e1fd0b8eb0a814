// The fatal signals the crash catcher takes, and the words a report names each by. Names go by
// signal, not by number, since numbers differ between systems; each is a constant with a known
// length, so that the signal handler writes it without formatting.
#pragma once

#include <array>
#include <csignal>
#include <string_view>

namespace CrashCatcher {

inline constexpr std::array<int, 7> fatalSignals{SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGTRAP, SIGSYS};

// Safe inside a signal handler.
std::string_view signalName(int signal);

}
