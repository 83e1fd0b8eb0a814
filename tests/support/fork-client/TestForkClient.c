/* Runs one test case of a test executable the way CTest would run the executable itself
   (`tessary_test_fork_client <executable> <arguments>...`), but forked from a server copy of the
   executable that has already done its start-up (see tests/support/TestForkServer.h). The case
   gets this process's standard streams, environment and working folder; this process ends with the
   case's exit status, or by the signal that ended the case; when this process is killed (CTest's
   timeout), the server kills the case.

   One server serves one build of one executable in one environment: its socket's name is made
   from the executable's path and identity (device, inode, size, modification time) and from the
   environment, so a rebuilt executable or a changed environment is never served by an old server.
   The first client to find no server starts one, under a lock file beside the executable, so that
   clients that arrive together start one server between them. Whatever goes wrong on the way, the
   client runs the executable itself, as if it were not there.

   Plain C and no sanitizers: it starts in about a millisecond. */
#define _GNU_SOURCE
#include "TestForkProtocol.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

static char** caseArguments; /* the executable and its arguments */

static void runDirectly(void)
{
    execv(caseArguments[0], caseArguments);
    fprintf(stderr, "tessary_test_fork_client: cannot run %s: %s\n", caseArguments[0], strerror(errno));
    _exit(127);
}

static uint64_t hashBytes(uint64_t hash, const void* bytes, size_t size)
{
    const unsigned char* at = bytes;
    for (size_t i = 0; i < size; ++i) {
        hash ^= at[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

static int connectTo(const char* name)
{
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    struct sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    size_t length = strlen(name);
    memcpy(address.sun_path + 1, name, length);
    if (connect(fd, (struct sockaddr*)&address, (socklen_t)(offsetof(struct sockaddr_un, sun_path) + 1 + length)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/* Starts the server, detached from this process (its own session, its parent gone) so that CTest
   neither waits for it nor kills it with a case; returns whether it listens. */
static int startServer(const char* executable, const char* name)
{
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return 0;
    pid_t middle = fork();
    if (middle < 0) {
        close(ready[0]);
        close(ready[1]);
        return 0;
    }
    if (middle == 0) {
        setsid();
        if (fork() != 0)
            _exit(0);
        int nothing = open("/dev/null", O_RDWR);
        if (nothing >= 0) {
            dup2(nothing, 0);
            dup2(nothing, 1);
            dup2(nothing, 2);
            if (nothing > 2)
                close(nothing);
        }
        if (chdir("/") != 0)
            _exit(127);
        /* Nothing CTest gave this process may stay open in the server, which outlives the case. */
        syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
        int readyFd = fcntl(ready[1], F_DUPFD, 3); /* without close-on-exec */
        char value[160];
        snprintf(value, sizeof value, "%s %d", name, readyFd);
        setenv(TESSARY_FORK_SERVE_VARIABLE, value, 1);
        char* arguments[] = {(char*)executable, NULL};
        execv(executable, arguments);
        _exit(127);
    }
    close(ready[1]);
    waitpid(middle, NULL, 0);
    char byte = 0;
    ssize_t got;
    do
        got = read(ready[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    close(ready[0]);
    return got == 1;
}

static int sendRequest(int connection, int argc, char** argv)
{
    static char payload[TESSARY_FORK_MAX_REQUEST];
    size_t used = 0;
    if (!getcwd(payload, sizeof payload))
        return 0;
    used = strlen(payload) + 1;
    for (int i = 0; i < argc; ++i) {
        size_t length = strlen(argv[i]) + 1;
        if (used + length > sizeof payload)
            return 0;
        memcpy(payload + used, argv[i], length);
        used += length;
    }
    int streams[3] = {0, 1, 2};
    union {
        struct cmsghdr header;
        char space[CMSG_SPACE(sizeof streams)];
    } control;
    memset(&control, 0, sizeof control);
    struct iovec io = {payload, used};
    struct msghdr message;
    memset(&message, 0, sizeof message);
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control.space;
    message.msg_controllen = sizeof control.space;
    struct cmsghdr* part = CMSG_FIRSTHDR(&message);
    part->cmsg_level = SOL_SOCKET;
    part->cmsg_type = SCM_RIGHTS;
    part->cmsg_len = CMSG_LEN(sizeof streams);
    memcpy(CMSG_DATA(part), streams, sizeof streams);
    return sendmsg(connection, &message, MSG_NOSIGNAL) == (ssize_t)used;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: tessary_test_fork_client <test executable> [arguments...]\n");
        return 2;
    }
    caseArguments = argv + 1;
    /* Listing the tests (CTest's discovery at build time) needs no server. */
    for (int i = 2; i < argc; ++i)
        if (strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            runDirectly();
    if (getenv(TESSARY_FORK_OFF_VARIABLE))
        runDirectly();

    char executable[PATH_MAX];
    struct stat identity;
    if (!realpath(argv[1], executable) || stat(executable, &identity) != 0)
        runDirectly();
    uint64_t hash = 14695981039346656037ull;
    hash = hashBytes(hash, executable, strlen(executable) + 1);
    uint64_t facts[] = {(uint64_t)identity.st_dev, (uint64_t)identity.st_ino, (uint64_t)identity.st_size,
        (uint64_t)identity.st_mtim.tv_sec, (uint64_t)identity.st_mtim.tv_nsec, (uint64_t)getuid()};
    hash = hashBytes(hash, facts, sizeof facts);
    for (char** variable = environ; *variable; ++variable)
        hash = hashBytes(hash, *variable, strlen(*variable) + 1);
    char name[64];
    snprintf(name, sizeof name, "tessary-test-server-%016llx", (unsigned long long)hash);

    int connection = connectTo(name);
    if (connection < 0) {
        char lockPath[PATH_MAX + 16];
        snprintf(lockPath, sizeof lockPath, "%s.server-lock", executable);
        int lock = open(lockPath, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock >= 0)
            flock(lock, LOCK_EX);
        connection = connectTo(name);
        if (connection < 0 && startServer(executable, name))
            connection = connectTo(name);
        if (lock >= 0)
            close(lock); /* releases the lock */
        if (connection < 0)
            runDirectly();
    }
    if (!sendRequest(connection, argc - 1, argv + 1)) {
        close(connection);
        runDirectly();
    }
    struct TestForkReply reply;
    ssize_t got;
    do
        got = recv(connection, &reply, sizeof reply, 0);
    while (got < 0 && errno == EINTR);
    if (got != (ssize_t)sizeof reply) {
        fprintf(stderr, "tessary_test_fork_client: the test server of %s ended before the test did\n", executable);
        return 1;
    }
    if (reply.kind != TessaryForkRan) {
        close(connection);
        runDirectly();
    }
    if (WIFEXITED(reply.waitStatus))
        return WEXITSTATUS(reply.waitStatus);
    if (WIFSIGNALED(reply.waitStatus)) {
        int ending = WTERMSIG(reply.waitStatus);
        signal(ending, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, ending);
        sigprocmask(SIG_UNBLOCK, &only, NULL);
        raise(ending);
        return 128 + ending;
    }
    return 1;
}
