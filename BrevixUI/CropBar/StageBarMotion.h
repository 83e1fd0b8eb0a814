// How the bars over the stage come and go: the spring a crop opens and closes with (response
// 0.32 s, damping fraction 0.82) as an easing curve Qt can run, and the opacity fade a docked bar
// enters and leaves with, at once while motion is reduced. Main thread.
#pragma once

#include <QEasingCurve>

#include <functional>

class QWidget;

namespace StageBarMotion {

inline constexpr double springResponse = 0.32;
inline constexpr double springDamping = 0.82;

// A spring released from 0 towards 1: where it is `seconds` later. `response` is the period of
// the undamped swing; a damping fraction below 1 overshoots a little before it settles.
double springPosition(double seconds, double response, double damping);
// When the swing stays within a thousandth of the distance.
double springSettleSeconds(double response, double damping);

// The crop's spring over its settling time, and that time.
QEasingCurve spring();
int springMs();

// Shows or hides `widget` with an opacity fade along the spring; at once when `reduceMotion`.
// A fade out hides the widget when it ends; a new fade takes over from where the last one is, and
// the one it replaced never finishes. `finished` runs once the widget stands at its end state.
void fade(QWidget* widget, bool shown, bool reduceMotion, std::function<void()> finished = {});
bool isFading(const QWidget* widget);
// The widget's opacity as the fade has it now (1 for a widget that never faded).
double opacity(const QWidget* widget);

}
