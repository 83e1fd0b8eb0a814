/*
 * Turns a signal number into fixed words by returning views of string literals, with no allocation
 * or formatting, and gives general words for a number outside its cases.
 */
#include "OrrinReports/CrashSignals.h"

namespace CrashCatcher {

std::string_view signalName(int signal)
{
    switch (signal) {
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGTRAP:
        return "SIGTRAP (a failed check)";
    case SIGABRT:
        return "SIGABRT (abort)";
    case SIGFPE:
        return "SIGFPE (arithmetic)";
    case SIGBUS:
        return "SIGBUS (bad memory access)";
    case SIGSEGV:
        return "SIGSEGV (bad memory access)";
    case SIGSYS:
        return "SIGSYS (bad system call)";
    default:
        return "a fatal signal";
    }
}

}
