// The offscreen walk: a view built and laid out in a hidden window of a given size, scheme and
// chrome, and the facts its probes report once it has laid out. Synchronous: it turns the main
// event loop 10 ms at a time until the first facts arrive or a second has passed, so timers and
// queued work of the hosted views run meanwhile. Walks do not nest. Main thread only.
#pragma once

#include "SpecDiffKit/SpecFact.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace SpecWalk {

// The host window's chrome. On this desktop the window manager draws decorations outside the
// content, so both hosts give the view exactly the size asked for; they differ in the window's
// kind and in the fit check.
enum class HostChrome {
    borderless,     // a frameless window
    hiddenTitleBar, // an ordinary titled window
};

// On exactly while a walk builds and measures its view; probes read it when they are placed.
// Settable from outside (tests); only the walk changes it otherwise.
bool isWalking();
void setWalking(bool walking);

// Builds the view to measure; called once, while the walk flag is on.
using Builder = std::function<std::unique_ptr<QWidget>()>;

struct Walked
{
    SpecFacts facts;
    std::optional<QString> warning; // the fit warning, when the view did not fit
};

// The walk itself; `facts` below is this with the warning written to standard error.
Walked walk(const Builder& build, bool dark, HostChrome chrome, double width, double height);

// The facts the view reported, empty when it reported none within a second. With hiddenTitleBar,
// a view that needs more height than the host has gets one warning line on standard error.
SpecFacts facts(const Builder& build, bool dark, HostChrome chrome, double width, double height);

// The warning for a hiddenTitleBar host of height `host` whose content needs `needed` (its size
// hint's height), or none when it fits (needed at most host + 0.5). `inset` is the title bar's
// height inside the content, 0 here.
std::optional<QString> fitWarning(double needed, double host, double inset);

}
