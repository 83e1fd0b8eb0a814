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
// The folder to save into without asking: fixed mode and a folder still there. A file that took the
// folder's place, a link that leads nowhere (or round in a loop) or a folder that cannot be listed
// does not count, so the save asks instead of failing picture by picture.
std::optional<QString> fixedFolder(DefaultsStore& store);
// A folder one can save into: it exists after links are followed, is a folder and can be listed.
bool isUsableFolder(const QString& path);

} // namespace SaveLocation
