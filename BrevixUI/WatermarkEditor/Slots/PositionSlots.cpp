/*
 * Makes the side panel's position group and colour row, passing the model and the parent straight
 * through.
 */
#include "BrevixUI/WatermarkEditor/EditorSlots.h"

#include "BrevixUI/WatermarkEditor/ColourRow.h"
#include "BrevixUI/WatermarkEditor/PositionGroup.h"

namespace EditorSlots {

QWidget* position(AppModel& model, QWidget* parent)
{
    return new PositionGroup(model, parent);
}

QWidget* colourRow(AppModel& model, QWidget* parent)
{
    return new ColourRow(model, parent);
}

}
