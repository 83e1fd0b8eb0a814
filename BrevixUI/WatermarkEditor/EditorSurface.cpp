/*
 * Looks its colour up by token at each paint, so a repaint uses the theme then in force.
 */
#include "BrevixUI/WatermarkEditor/EditorSurface.h"

#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

EditorSurface::EditorSurface(const QString& token, QWidget* parent) : QWidget(parent), m_token(token) {}

void EditorSurface::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(m_token));
}
