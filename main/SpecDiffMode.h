// "--spec-diff": the check of the interface against the design mockup in the current folder.
#pragma once

#include <QString>

#include <optional>

namespace SpecDiffMode {

// `mockup` and `exceptions` are the design files' paths; `facts` filters the facts printed by tag
// name. Answers the exit status: 0 without findings, 1 with findings or when the check cannot run.
int run(const QString& mockup, const QString& exceptions, const std::optional<QString>& facts);

}
