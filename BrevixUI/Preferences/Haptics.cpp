/*
 * Keeps one process-wide performer and calls it from snapped() when the preference allows.
 */
#include "BrevixUI/Preferences/Haptics.h"

#include "BrevixUI/Preferences/HapticPrefs.h"

namespace Haptics {

namespace {

const Performer doesNothing = [](Pattern) {};

Performer& current()
{
    static Performer stored = doesNothing;
    return stored;
}

bool& replaced()
{
    static bool stored = false;
    return stored;
}

}

const Performer& performer()
{
    return current();
}

void setPerformer(Performer replacement)
{
    // Read before the move below, which may empty the argument. The separate flag is needed
    // because doesNothing is itself a callable function, so testing current() could not tell the
    // default from a replacement.
    replaced() = bool(replacement);
    current() = replacement ? std::move(replacement) : doesNothing;
}

bool hasPerformer()
{
    return replaced();
}

bool isEnabled(const DefaultsStore& store)
{
    return HapticPrefs::isEnabled(store);
}

void snapped(const DefaultsStore& store)
{
    if (isEnabled(store))
        current()(Pattern::alignment);
}

}
