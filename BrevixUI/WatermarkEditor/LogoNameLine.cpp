#include "BrevixUI/WatermarkEditor/LogoNameLine.h"

#include <QPainter>

LogoNameLine::LogoNameLine(const QString& name, DefaultsStore& store, QWidget* parent)
    : RailTextLine(name, {textSize}, Ink::text1, store, parent)
{
    setAccessibleName(name);
    // The name gives way to the badge and the button beside it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString LogoNameLine::shown() const
{
    return font().elided(text(), Qt::ElideMiddle, width());
}

void LogoNameLine::paintEvent(QPaintEvent*)
{
    if (text().isEmpty())
        return;
    const UIFont f = font();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(inkColor());
    f.draw(painter, QPointF(0, baseline(f, height())), shown());
}
