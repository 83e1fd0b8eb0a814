#pragma once
// A mark ready to be placed on a picture: its size in picture pixels and how to draw it. Text,
// logo and QR marks are all prepared into this one shape, so placing, patterns and shadows never
// need to know which kind they hold.

#include <QPainter>

#include <functional>

struct PreparedMark
{
    double width = 0;
    double height = 0;
    // Draws the mark filling its box (0, 0, width, height). The painter's origin is the box's
    // top-left corner and y grows downwards; callers translate, turn and fade around it.
    std::function<void(QPainter&)> draw;
};
