/* What the fork client and a test executable serving as fork server say to each other (C and
   C++). The client connects to the server's abstract Unix socket (SOCK_SEQPACKET) and sends one
   message: its working folder and the case's arguments (the executable's path first), each ended
   by a zero byte, with its standard input, output and error attached (SCM_RIGHTS). The server
   answers with one TestForkReply once the case's process has ended, or at once if it cannot start
   it, in which case the client runs the program itself. */
#ifndef TESSARY_TEST_FORK_PROTOCOL_H
#define TESSARY_TEST_FORK_PROTOCOL_H

#include <stdint.h>

/* The variable that asks a test executable to serve: "<socket name> <descriptor>", the
   descriptor being a pipe on which the server writes one byte once it listens. */
#define TESSARY_FORK_SERVE_VARIABLE "TESSARY_FORK_SERVE"
/* Set (to anything) to run every case in a program started afresh, as without the client. */
#define TESSARY_FORK_OFF_VARIABLE "TESSARY_NO_FORK_SERVER"

#define TESSARY_FORK_MAX_REQUEST 65536

enum { TessaryForkRan = 1, TessaryForkNotStarted = 2 };

struct TestForkReply {
    int32_t kind;
    int32_t waitStatus; /* as waitpid gives it, when kind is TessaryForkRan */
};

#endif
