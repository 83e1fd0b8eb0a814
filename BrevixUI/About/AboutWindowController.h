#pragma once
// The About window: one window for the whole run, made on the first request and shown again on
// every later one (closing only hides it). Titled "About Tessary", closable, not resizable and
// without a minimise button, centred on the screen when made. Its theme is read once, when it is
// made: the application's palette with the accent that "useSystemAccent" and "accent" choose;
// later changes of those preferences are not followed. Main thread.

#include <QColor>

#include <optional>

class DefaultsStore;
class QWidget;

namespace AboutWindowController {

inline constexpr const char* windowTitle = "About Tessary";

// Brings the window to the front as the active window, making it first when needed.
// `systemAccent` is the desktop's accent (none when it offers none).
void show(DefaultsStore& store, std::optional<QColor> systemAccent = std::nullopt);

// The window, once made; none before the first show.
QWidget* window();

}
