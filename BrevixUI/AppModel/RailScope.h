#pragma once
// What the settings rail edits: the batch settings, or the own settings of the picture in view.

enum class RailScope { batch, picture };
