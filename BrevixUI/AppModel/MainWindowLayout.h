#pragma once
// How the main window shows the queue: as the grid of tiles or as the list of rows. The window
// keeps the choice as its "layout" preference and tells the model whenever it changes.

enum class MainWindowLayout { grid, list };
