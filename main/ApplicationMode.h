#pragma once
// The application itself, as a bare start (or one that names files with "--open") runs it.

// Starts Tessary and runs it until it quits; answers the exit status. When another Tessary
// already runs in this session, hands it the "--open" files (or asks it to bring up its window)
// and ends instead. Call it before any application object exists.
int runApplication(int argc, char** argv);
