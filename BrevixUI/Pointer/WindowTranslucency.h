#pragma once
// Whether the window system blends translucent windows over what is behind them. Wayland always
// does; on X11 only while a compositing manager runs. Without one, a translucent window's clear
// pixels show black, so the tip window then cuts itself to the bubble's outline (and goes
// without its shadow).

namespace WindowTranslucency {
bool available();
}
