#include "BrevixUI/Quit/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A log-out or shut-down (SIGTERM, or SIGHUP when the terminal or session goes), `kill` and
// Ctrl+C in a terminal.
constexpr int handled[] = {SIGTERM, SIGINT, SIGHUP};

int pairFds[2] = {-1, -1};
TerminationSignals* owner = nullptr;

extern "C" void onTerminationSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(pairFds[0], &byte, 1);
    errno = saved;
}

}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    if (owner)
        return;
    if (pairFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pairFds) != 0)
        return;
    owner = this;
    m_notifier = new QSocketNotifier(pairFds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : handled)
        sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (owner != this)
        return;
    // Back to the default: with no one to answer them, the signals end the process as usual.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : handled)
        sigaction(number, &action, nullptr);
    owner = nullptr;
}

void TerminationSignals::readPending()
{
    unsigned char byte = 0;
    while (::read(pairFds[1], &byte, 1) == 1)
        emit requested(byte);
}
