/*
 * Ends a comparison through the model's preview part, making the same three calls whether or not
 * one is open.
 */
#include "BrevixUI/App/ModelCalls.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"

namespace ModelCalls {

void leaveCompare(AppModel& model)
{
    model.preview().setPreviewComparing(false);
    model.preview().setPreviewZoom(PreviewZoom());
    model.preview().setPreviewSegment(ViewSegment::split);
}

}
