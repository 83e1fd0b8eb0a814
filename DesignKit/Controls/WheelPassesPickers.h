// The wheel over a closed picker (a pop-up of choices, a spin box, a slider, a tab bar) scrolls
// whatever holds it and chooses nothing. The toolkit's own pickers step to their next choice on
// every wheel event, and a settings pane taller than its window is scrolled with the pointer
// right over them: each notch (or each of a touchpad's many small steps) that passed over one
// stored a choice nobody made. A click and the keys still choose; an open pop-up list still
// scrolls its own entries (the wheel then goes to the list, never to the picker).
//
// One filter on the application holds the rule for every picker, those made later included: a
// wheel event that reaches a picker is left unaccepted, so the toolkit offers it to the picker's
// parents in turn, up to the scroll area that holds it. Scroll bars keep the wheel. Main thread.
#pragma once

class QObject;
class QWidget;

namespace WheelPassesPickers {

// Installs the rule on the application once; later calls do nothing.
void install();
// Whether the rule passes the wheel over `widget` on to its parents.
bool passesOver(const QObject* widget);

}
