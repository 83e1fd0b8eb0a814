#pragma once
// One value on its way from where it was towards where it now rests, eased out over a number of
// milliseconds on its owner's clock: the plain stuff of views that keep one clock for many moving
// parts instead of an animation object each. A change may set off later than it is made (a
// stagger): until then the value stays where it was. Main thread.

#include <QtGlobal>

struct EasedValue
{
    double from = 0;
    double to = 0;
    qint64 start = 0;
    int ms = 0;

    double at(qint64 now) const;
    bool arrived(qint64 now) const { return ms <= 0 || now - start >= ms; }
    // Heads for `target` from where it is at `now`, setting off `delay` ms later and taking
    // `duration`; at once when it is already there or `duration` is 0.
    void head(double target, qint64 now, int duration, int delay = 0);
    // Stands at `value` at once.
    void stand(double value) { *this = {value, value, 0, 0}; }
};
