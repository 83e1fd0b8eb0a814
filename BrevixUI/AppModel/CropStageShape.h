#pragma once
// One row of the crop stage's output switcher, as the model fills it: which output row, its name,
// its exact size as text ("1080 × 1350") or "Auto", whether the picture keeps a crop of its own
// for that row, and whether it is the row being edited. A plain value the stage only shows; the
// crop stage names it CropStage::Shape once it exists.

#include <QString>

struct CropStageShape
{
    QString id;
    QString name;
    QString ratio;
    bool isTouched = false;
    bool isSelected = false;

    bool operator==(const CropStageShape&) const = default;
};
