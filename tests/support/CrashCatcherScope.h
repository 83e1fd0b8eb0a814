#pragma once
// For tests that install the crash catcher in their own process: while the scope lives the
// catcher may be installed; when it ends the report file is closed and the signal actions and
// alternate stack the process had before (the test runner's or the sanitizer's) are put back, so
// that a later fault in the same test executable is reported as it would have been.

#include "OrrinReports/CrashCatcher.h"
#include "OrrinReports/CrashSignals.h"

#include <array>
#include <csignal>

class CrashCatcherScope
{
public:
    CrashCatcherScope()
    {
        for (size_t i = 0; i < CrashCatcher::fatalSignals.size(); ++i)
            ::sigaction(CrashCatcher::fatalSignals[i], nullptr, &m_actions[i]);
        ::sigaltstack(nullptr, &m_stack);
    }
    ~CrashCatcherScope()
    {
        CrashCatcher::resetForTesting();
        for (size_t i = 0; i < CrashCatcher::fatalSignals.size(); ++i)
            ::sigaction(CrashCatcher::fatalSignals[i], &m_actions[i], nullptr);
        ::sigaltstack(&m_stack, nullptr);
    }
    CrashCatcherScope(const CrashCatcherScope&) = delete;
    CrashCatcherScope& operator=(const CrashCatcherScope&) = delete;

private:
    std::array<struct sigaction, CrashCatcher::fatalSignals.size()> m_actions {};
    stack_t m_stack {};
};
