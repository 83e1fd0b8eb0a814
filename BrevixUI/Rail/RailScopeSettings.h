// The settings a rail section shows for its scope: in the batch scope the edited output's (the
// selected extra output laid over the batch, else the batch itself); in the picture scope the
// picture's own settings laid over the batch's, and those own settings. Main thread.
#pragma once

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/PictureSettings.h"
#include "BrevixUI/AppModel/RailScope.h"

class AppModel;

namespace RailScopeSettings {

// While a picture section outlives its picture for a turn it shows the edited output's.
CompressionSettings inEffect(const AppModel& model, RailScope scope);
// None set in the batch scope.
PictureSettings own(const AppModel& model, RailScope scope);

}
