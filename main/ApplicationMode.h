// Starts the application itself: what a plain `tessary` (or `tessary --open FILE...`) runs once
// the command line has been read and no other mode applies. The whole application lifecycle lives
// behind this call; it answers the process's exit status.
#pragma once

int runApplication(int argc, char** argv);
