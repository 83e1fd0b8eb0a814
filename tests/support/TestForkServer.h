// A test executable started as a fork server: CTest runs every test case in a process of its
// own, and under the sanitizers nearly all of a typical case's time is the program's start-up
// (loading Qt and the codec libraries, the sanitizers' set-up, registering every global). Started
// by the small client tests/support/fork-client (see there), the program stops after its static
// initialisation, before any test's state exists and while it has one thread, and forks one
// process per case from there: each case still runs alone, in a fresh copy of a program that has
// run no test.
#pragma once

namespace TestForkServer {

// The first call in a test executable's main. In a process not started as a server it returns at
// once. In a server it returns only in a forked case, whose arguments, standard streams and
// working folder are then the client's; the server itself ends in here when idle.
void serveIfAsked(int& argc, char**& argv);

}
