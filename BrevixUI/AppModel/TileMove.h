#pragma once
// A step of the keyboard cursor across the queue's tiles.

enum class TileMove { left, right, up, down };
