#include "BrevixUI/WatermarkEditor/LogoNameLine.h"

LogoNameLine::LogoNameLine(const QString& name, DefaultsStore& store, QWidget* parent)
    : RailTextLine(name, {.size = textSize, .elide = Qt::ElideMiddle}, Ink::text1, store, parent)
{
    setAccessibleName(name);
    // The name gives way to the badge and the button beside it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}
