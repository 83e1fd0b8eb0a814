#pragma once
// `tessary compress`: compresses picture files with one built-in preset from the command line,
// without a display, a running instance or the user's settings, and writes the results into a
// folder without ever replacing a file.

#include <QStringList>
#include <QTextStream>

namespace CompressCommand {

enum ExitStatus : int {
    allHandled = 0,  // every file was compressed or left as it was
    someFailed = 1,  // some files could not be read, or their results not written
    usageError = 2,  // bad options, no preset or file, an unknown preset
    nothingDone = 3, // no file could be handled, or the output folder cannot be made
};

// `arguments` are those after "compress". Results go to `out`, problems to `err`.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The process entry for `tessary compress ...` (argv[1] is "compress").
int main(int argc, char** argv);

}
