#include "main/SpecDiffMode.h"

#include <QTextStream>

namespace SpecDiffMode {

// The check itself is not part of this build yet. It says so in one line and fails, so that a
// script never takes its absence for a clean result, and it never starts the application instead.
int run(const QString&, const QString&, const std::optional<QString>&)
{
    QTextStream(stderr) << "tessary: the design-contract check (--spec-diff) is not part of this build\n";
    return 1;
}

}
