#pragma once
// What the split preview is given to keep showing a picture's last result while the picture is
// compressed again: the look of the result (framing, box, turns, straightening, watermark) and
// whether a new result is on its way. A held result stays on screen only while the look it was
// recorded under still equals the hold's, so a new quality keeps it and a new crop does not.

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <optional>

namespace PreviewImages {

// Compared exactly, field by field: two crops that both leave the whole picture still differ when
// one of their fields does, and a mark differs from no mark.
struct HoldKey
{
    CropChoice crop;
    int boxWidth = 0; // 0 and 0: no box
    int boxHeight = 0;
    Orientation orientation;
    double straighten = 0; // degrees, clamped by whoever builds the key
    std::optional<Watermark> mark;

    bool operator==(const HoldKey&) const = default;
};

}

struct ResultHold
{
    PreviewImages::HoldKey key;
    bool isActive = false; // the picture is being compressed, or waits to be

    bool operator==(const ResultHold&) const = default;
};
