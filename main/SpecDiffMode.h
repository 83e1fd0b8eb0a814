// "--spec-diff": the check of the main window against the design mockup in the current folder,
// offscreen, with the mockup's facts read in a headless browser.
#pragma once

#include <QString>

#include <optional>

namespace SpecDiffMode {

// `mockup` and `exceptions` are the design files' paths; `facts` filters the facts printed by tag
// name. Makes its own offscreen application. Answers the exit status: 0 without findings, 1 with
// findings or when the check cannot run.
int run(int argc, char** argv, const QString& mockup, const QString& exceptions, const std::optional<QString>& facts);

}
