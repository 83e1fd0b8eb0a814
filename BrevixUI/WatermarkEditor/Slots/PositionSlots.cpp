// Stand-ins that keep their place empty until the piece itself is drawn.
#include "BrevixUI/WatermarkEditor/EditorSlots.h"

#include <QWidget>

namespace EditorSlots {

QWidget* position(AppModel&, QWidget* parent)
{
    return new QWidget(parent);
}

QWidget* colourRow(AppModel&, QWidget* parent)
{
    return new QWidget(parent);
}

}
