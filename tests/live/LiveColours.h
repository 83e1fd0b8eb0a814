// Colours of the window's own controls that the live tests look for on the screen.
#pragma once

#include <QColor>

namespace LiveColours {

// The crop bar's Apply: the confirm green it is filled with.
inline const QColor confirmGreen(52, 199, 89);
// The focus ring's ink on the dark scheme with the pink accent (the preferences that choose it),
// which the photographs never show.
inline const QColor pinkRing(0xFF, 0x65, 0xB8);
// The pink accent's fill (a control filled with it takes its ring in white).
inline const QColor pinkFill(0xD9, 0x0A, 0x8F);
inline const char* const pinkAccentPreferences = R"("useSystemAccent": false, "accent": "pink")";

}
