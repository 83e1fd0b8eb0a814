// The keyboard focus of a view that takes the keys as a whole (a picture's stage, a list's rows):
// the design's focus ring along the inside of the view's edge, drawn over its children by a child
// of its own that takes no input. It shows while Tab or Backtab gave the view the keyboard and
// goes when the keyboard leaves (a menu opened from the view keeps it); the keyboard handed back
// to the view by its window, or taken by a click, shows none, so the ring marks where Tab went.
// Main thread.
#pragma once

class QWidget;

namespace FocusRingOverlay {

// Follows `view` for as long as it lives; the ring's corners are `radius` round.
void attach(QWidget* view, double radius = 4);
// Whether the ring shows on `view` now.
bool shows(const QWidget* view);

}
