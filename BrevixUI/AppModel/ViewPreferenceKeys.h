#pragma once
// The four preferences of the main window's view, which the app model reads at launch and writes
// whenever the user changes one. Absent or unreadable values read as: live sizes on, grid sizes
// off, sorted as added, not reversed.

#include "Platform/Defaults/DefaultsKeys.h"

namespace ViewPreferenceKeys {

inline constexpr QLatin1String liveSizesWhenOpened = DefaultsKeys::liveSizesWhenOpened;
inline constexpr QLatin1String gridSizes = DefaultsKeys::gridSizes;
inline constexpr QLatin1String sortKey = DefaultsKeys::sortKey;
inline constexpr QLatin1String sortReversed = DefaultsKeys::sortReversed;

}
