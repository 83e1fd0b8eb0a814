// The logo kind's and the QR kind's sections of the side panel.
#include "BrevixUI/WatermarkEditor/EditorSlots.h"

#include "BrevixUI/WatermarkEditor/ImageSection.h"
#include "BrevixUI/WatermarkEditor/QRSection.h"

namespace EditorSlots {

QWidget* imageSection(AppModel& model, QWidget* parent)
{
    return new ImageSection(model, parent);
}

QWidget* qrSection(AppModel& model, QWidget* parent)
{
    return new QRSection(model, parent);
}

}
