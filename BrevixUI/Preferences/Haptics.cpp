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

}

const Performer& performer()
{
    return current();
}

void setPerformer(Performer replacement)
{
    current() = replacement ? std::move(replacement) : doesNothing;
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
