/*
 * Reads and writes the watch preferences directly in the defaults store, keeping no copy, so a
 * changed setting counts from the next call.
 */
#include "BrevixUI/WatchCenter/WatchDefaults.h"

#include "BrevixUI/Signals/Notifier.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

bool WatchDefaults::isPaused() const
{
    return m_defaults->boolValue(DefaultsKeys::automaticPaused);
}

void WatchDefaults::setPaused(bool paused) const
{
    m_defaults->setBool(DefaultsKeys::automaticPaused, paused);
}

bool WatchDefaults::notifiesOnRun() const
{
    return Notifier::boolValue(DefaultsKeys::notifyOnWatchRun, true, *m_defaults);
}

bool WatchDefaults::waitsUntilStable() const
{
    return Notifier::boolValue(DefaultsKeys::watchWaitUntilStable, true, *m_defaults);
}

bool WatchDefaults::movesToDone() const
{
    // The match is case-sensitive: "MoveToDone" gives false, and apply() then leaves originals in
    // place.
    return m_defaults->stringValue(DefaultsKeys::watchAfterwards) == QStringLiteral("moveToDone");
}

WatchFolder WatchDefaults::apply(WatchFolder folder) const
{
    // Overwrites both fields whatever the folder carried; the folder came by value, so the
    // caller's own stays unchanged.
    folder.waitUntilStable = waitsUntilStable();
    folder.afterwards = movesToDone() ? WatchFolder::Afterwards::moveToDone : WatchFolder::Afterwards::leaveInPlace;
    return folder;
}
