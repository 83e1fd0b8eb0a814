// Where the menu dump (MenuProof) finds the application's menus.
#pragma once

class QMenuBar;

namespace MenuProofSource {

// Builds the application's main window with its menus and answers its menu bar, or null when the
// application has none. Called once, on the main thread, after the QApplication exists and before
// its event loop runs. What it builds is never shown (no window, no tray icon), runs on the
// process's preferences and crash-reports folder (the dump has already made both throw-away, so
// the crash catcher it installs files no report of the user's), never registers the
// application's name on the session bus, and lives until the process ends.
QMenuBar* mainMenuBar();

}
