// "--snapshot DIR": renders the interface's proof scenes into DIR as PNG files, offscreen, and
// ends with the run's status. Decided before any application object exists.
#pragma once

#include <QString>

namespace SnapshotMode {

// Runs it into `folder`, as given: 0 when every scene was written, 1 otherwise (or for an empty
// folder name).
int run(int argc, char** argv, const QString& folder);

}
