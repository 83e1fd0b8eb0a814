/*
 * Picks the settings a rail section reads: in the picture scope the picture's, falling back to the
 * edited output's when the model has none to give, and in the batch scope always the edited
 * output's.
 */
#include "BrevixUI/Rail/RailScopeSettings.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"

namespace RailScopeSettings {

CompressionSettings inEffect(const AppModel& model, RailScope scope)
{
    if (scope == RailScope::picture) {
        if (const std::optional<CompressionSettings> picture = model.ownSettings().pictureScopeSettings())
            return *picture;
    }
    return model.outputRows().outputView();
}

PictureSettings own(const AppModel& model, RailScope scope)
{
    return scope == RailScope::picture ? model.ownSettings().focusedOwnSettings() : PictureSettings();
}

}
