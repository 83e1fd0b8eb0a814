// The end of a run of the window whose lasting state is already on disk (the preferences, with the
// history and the watch folders' records in them). What is left comes down in order as usual
// (owners join their threads, the clipboard goes to the desktop's clipboard manager), but within a
// bound: work that would keep the process past it is not waited for. An encoder cannot be stopped
// halfway, and its owner's destructor waits for it; a quit discards its result anyway. At the
// bound the process ends as a signal ends it: the hidden temporary files it is writing
// (TemporaryRecord) and the work folders it holds (WorkFolders::HeldFolder) are removed first, and
// the status is the one the run ended with.
#pragma once

#include <chrono>
#include <memory>

class ProcessEnd
{
public:
    // How long an orderly end may take once armed: an idle window comes down in a tenth of that.
    static constexpr std::chrono::milliseconds orderlyBound{300};

    ProcessEnd() = default;
    // Disarms: reached, the end was orderly. Declare the object before everything whose end it
    // bounds, so that it goes after them.
    ~ProcessEnd();
    ProcessEnd(const ProcessEnd&) = delete;
    ProcessEnd& operator=(const ProcessEnd&) = delete;

    // From now on the process ends at the latest `bound` from now, with `status`. Once; later
    // calls do nothing.
    void arm(int status, std::chrono::milliseconds bound = orderlyBound);

    struct State;

private:
    std::shared_ptr<State> m_state;
};
