#include "support/TestForkServer.h"
#include "support/fork-client/TestForkProtocol.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Every argument of a forked case; not static, so that no optimiser drops the stores into it.
char** forkedCaseArguments = nullptr;

namespace TestForkServer {

namespace {

// A server nobody asked for a while ends; the executable's next case starts another.
constexpr int IdleMilliseconds = 20000;

int threadCount()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(tasks);
    return count;
}

void reply(int connection, int kind, int waitStatus)
{
    TestForkReply message{kind, waitStatus};
    // The client may be gone (killed by a timeout): nothing to tell then.
    (void)send(connection, &message, sizeof message, MSG_NOSIGNAL);
}

struct Request {
    std::string workingFolder;
    std::vector<std::string> arguments;
    int streams[3] = {-1, -1, -1};
};

void closeStreams(Request& request)
{
    for (int& fd : request.streams)
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
}

bool readRequest(int connection, Request& request)
{
    std::vector<char> payload(TESSARY_FORK_MAX_REQUEST);
    iovec io{payload.data(), payload.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))];
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = recvmsg(connection, &message, MSG_CMSG_CLOEXEC);
    if (size <= 0)
        return false;
    for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part))
        if (part->cmsg_level == SOL_SOCKET && part->cmsg_type == SCM_RIGHTS
            && part->cmsg_len == CMSG_LEN(3 * sizeof(int)))
            std::memcpy(request.streams, CMSG_DATA(part), 3 * sizeof(int));
    if (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC) || request.streams[2] < 0 || payload[size - 1] != '\0')
        return false;
    for (const char* at = payload.data(); at < payload.data() + size; at += std::strlen(at) + 1) {
        if (request.workingFolder.empty() && request.arguments.empty() && at == payload.data())
            request.workingFolder = at;
        else
            request.arguments.emplace_back(at);
    }
    return !request.workingFolder.empty() && !request.arguments.empty();
}

// In the forked case: takes on the client's streams, folder and arguments, and leaves nothing of
// the server behind but its address space.
void becomeCase(Request& request, const sigset_t& originalMask, int& argc, char**& argv)
{
    setpgid(0, 0); // the server ends the case's whole group when its client is killed
    for (int i = 0; i < 3; ++i)
        if (request.streams[i] != i)
            dup2(request.streams[i], i);
    for (int fd : request.streams)
        if (fd > 2)
            close(fd);
    signal(SIGCHLD, SIG_DFL);
    sigprocmask(SIG_SETMASK, &originalMask, nullptr);
    if (chdir(request.workingFolder.c_str()) != 0) {
        std::fprintf(stderr, "The test could not enter its folder %s: %s\n", request.workingFolder.c_str(),
            std::strerror(errno));
        _exit(127);
    }
    // The arguments live as long as the process, as main's own do. The test framework takes its
    // own flags out of argv, so one block, held where the leak checker looks, keeps every one in
    // its first half and is argv in its second.
    argc = static_cast<int>(request.arguments.size());
    const std::size_t places = request.arguments.size() + 1;
    forkedCaseArguments = new char*[2 * places];
    argv = forkedCaseArguments + places;
    for (std::size_t i = 0; i < request.arguments.size(); ++i)
        argv[i] = forkedCaseArguments[i] = strdup(request.arguments[i].c_str());
    argv[argc] = forkedCaseArguments[argc] = nullptr;
}

} // namespace

void serveIfAsked(int& argc, char**& argv)
{
    const char* asked = std::getenv(TESSARY_FORK_SERVE_VARIABLE);
    if (!asked)
        return;
    char name[100] = {};
    int readyFd = -1;
    const bool understood = std::sscanf(asked, "%99s %d", name, &readyFd) == 2;
    // The cases must see the environment the client had, which is the server's without this.
    unsetenv(TESSARY_FORK_SERVE_VARIABLE);
    if (!understood)
        _exit(2);
    // fork copies only the calling thread: a second thread (none is known to start before main)
    // could leave a lock held in every case. The client then runs its case itself.
    if (threadCount() != 1)
        _exit(3);

    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t nameLength = std::strlen(name);
    std::memcpy(address.sun_path + 1, name, nameLength); // abstract: no file to leave behind
    const socklen_t addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + nameLength);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), addressLength) != 0
        || listen(listener, 64) != 0)
        _exit(4);

    sigset_t childSignal, originalMask;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &originalMask);
    const int childEnded = signalfd(-1, &childSignal, SFD_CLOEXEC | SFD_NONBLOCK);
    if (childEnded < 0)
        _exit(5);
    if (write(readyFd, "r", 1) != 1)
        _exit(6);
    close(readyFd);

    std::map<pid_t, int> running; // each case's process and its client's connection (-1 once gone)
    for (;;) {
        std::vector<pollfd> watched{{listener, POLLIN, 0}, {childEnded, POLLIN, 0}};
        std::vector<pid_t> watchedCases;
        for (const auto& [pid, connection] : running)
            if (connection >= 0) {
                watched.push_back({connection, POLLIN, 0});
                watchedCases.push_back(pid);
            }
        const int ready = poll(watched.data(), watched.size(), running.empty() ? IdleMilliseconds : -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            _exit(0); // idle

        if (watched[1].revents) {
            signalfd_siginfo info;
            while (read(childEnded, &info, sizeof info) > 0) {
            }
            int status = 0;
            pid_t pid;
            while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
                const auto found = running.find(pid);
                if (found == running.end())
                    continue;
                if (found->second >= 0) {
                    reply(found->second, TessaryForkRan, status);
                    close(found->second);
                }
                running.erase(found);
            }
        }

        // A client that hangs up before its case ended was killed (CTest's timeout, an interrupt):
        // its case and whatever the case started go with it.
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents)
                continue;
            const auto found = running.find(watchedCases[i - 2]);
            if (found == running.end())
                continue;
            kill(-found->first, SIGKILL);
            kill(found->first, SIGKILL);
            close(found->second);
            found->second = -1;
        }

        if (!(watched[0].revents & POLLIN))
            continue;
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        ucred peer{};
        socklen_t peerLength = sizeof peer;
        if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 || peer.uid != getuid()) {
            close(connection);
            continue;
        }
        timeval patience{5, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        Request request;
        if (!readRequest(connection, request)) {
            closeStreams(request);
            reply(connection, TessaryForkNotStarted, 0);
            close(connection);
            continue;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(listener);
            close(childEnded);
            close(connection);
            for (const auto& [otherPid, otherConnection] : running)
                if (otherConnection >= 0)
                    close(otherConnection);
            becomeCase(request, originalMask, argc, argv);
            return;
        }
        closeStreams(request);
        if (pid < 0) {
            reply(connection, TessaryForkNotStarted, 0);
            close(connection);
            continue;
        }
        running[pid] = connection;
    }
}

} // namespace TestForkServer
