// "--snapshot DIR": renders the interface's proof scenes into DIR as PNG files, offscreen, and
// ends with the run's status. Decided before any application object exists.
#pragma once

namespace SnapshotMode {

// True when the command line asks for the snapshot run.
bool isAsked(int argc, char** argv);
// Runs it: 0 when every scene was written, 1 otherwise (or without a folder).
int main(int argc, char** argv);

}
