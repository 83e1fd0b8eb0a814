#pragma once
// The modes that draw, show a window or talk to the desktop: the window itself, the proofs, the
// menu dump, the self test, the design check, the bundle report and the test host. They live in
// the window module (tessary-window.so, WindowModule.cpp) with the widget and network
// libraries they need, so that the command line, the usage text and the version start without
// loading any of them.
#include "main/EntryMode.h"

namespace WindowModes {

// Runs `mode` (none of compress, usage or version) until it ends; answers the exit status. Call
// it before any application object exists.
int run(const EntryMode& mode, int argc, char** argv);

}
