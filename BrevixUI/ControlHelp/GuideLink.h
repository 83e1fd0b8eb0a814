// Where an info panel's "Open the Guide" goes: one replaceable opener that takes a section's
// anchor. The features window puts its own opener here (its Guide tab, scrolled to the section);
// until one is set, following a link does nothing. Main thread.
#pragma once

#include <QString>

#include <functional>

namespace GuideLink {

using Opener = std::function<void(const QString& anchor)>;

// None removes the opener.
void setOpener(Opener opener);
// Opens the guide at `anchor` through the opener, when there is one.
void open(const QString& anchor);

}
