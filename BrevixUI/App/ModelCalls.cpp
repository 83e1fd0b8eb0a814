#include "BrevixUI/App/ModelCalls.h"

#include "BrevixUI/AppModel/AppModel.h"

namespace ModelCalls {

void leaveCompare(AppModel& model)
{
    model.setPreviewComparing(false);
    model.setPreviewZoom(PreviewZoom());
    model.setPreviewSegment(ViewSegment::split);
}

}
