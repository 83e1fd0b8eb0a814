#include "BrevixUI/WatermarkEditor/EditorSlots.h"

#include "BrevixUI/WatermarkEditor/StageFeed.h"
#include "BrevixUI/WatermarkEditor/WatermarkStage.h"

namespace EditorSlots {

QWidget* stage(AppModel& model, bool interactive, QWidget* parent)
{
    // A proof's stage decodes and draws on the spot; the live one on workers.
    auto* stage = new WatermarkStage(!interactive, parent);
    new StageFeed(model, *stage, interactive);
    return stage;
}

}
