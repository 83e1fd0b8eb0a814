#pragma once
// Where saved pictures go without asking: "saveLocationMode" ("fixed", or anything else: ask each
// time), "saveLocationPath" and "saveLocationBookmark". Read afresh on every call; only a stale
// bookmark is ever rewritten here.

#include <QString>

#include <optional>

class DefaultsStore;

namespace SaveLocation {

enum class Mode { ask, fixed };

Mode mode(const DefaultsStore& store);
// The stored folder, by its bookmark (renewed when stale) or else its path; whatever the mode and
// whether or not it still exists.
std::optional<QString> refreshedURL(DefaultsStore& store);
// The folder to save into without asking: fixed mode and something still there.
std::optional<QString> fixedFolder(DefaultsStore& store);

} // namespace SaveLocation
