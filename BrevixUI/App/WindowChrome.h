#pragma once
// The main window's frame is the desktop's own: its window manager draws the title bar and owns the
// close, minimise and maximise buttons, so nothing here moves or restyles them. A title bar hidden
// under the content with buttons placed 26 points below the top edge cannot be had on Linux: under
// Wayland the buttons belong to the compositor, and a frame drawn by the application would lose the
// desktop's own window controls, snapping and keyboard moves. The top bar is the first row under
// the menu bar instead.

class QWidget;

namespace WindowChrome {

// Keeps the desktop's decorations on the window: clears any request for a frameless or
// customised frame. Places nothing.
void apply(QWidget& window);

}
