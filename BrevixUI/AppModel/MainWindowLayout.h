#pragma once
// How the main window shows the queue: as the grid of tiles or as the list of rows. Its stored
// names are the case names; anything else reads as the grid.

enum class MainWindowLayout { grid, list };
