/*
 * Keeps the surface name as a dynamic property on widgets and finds it by walking up the parents,
 * so nothing is copied down to the children.
 */
#include "BrevixUI/SettingsRail/RailInkSurface.h"

#include "BrevixUI/Look/BrevixTokens.h"

#include <QVariant>
#include <QWidget>

namespace RailInkSurface {

QString of(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const QVariant surface = at->property(propertyName);
        if (surface.isValid())
            return surface.toString();
    }
    return defaultSurface;
}

void set(QWidget* widget, std::optional<QString> surface)
{
    if (!widget)
        return;
    const QString before = of(widget);
    // An invalid variant removes the property, and the widget inherits again.
    widget->setProperty(propertyName, surface ? QVariant(*surface) : QVariant());
    // Compares what the widget resolves to, not what was stored: setting "panel" where "panel" was
    // already inherited repaints nothing.
    if (of(widget) == before)
        return;
    widget->update();
    for (QWidget* inside : widget->findChildren<QWidget*>())
        inside->update();
}

QString quietInkToken(const QString& surface)
{
    return BrevixTokens::surfacesText3MayLandOn().contains(surface) ? QStringLiteral("text3") : QStringLiteral("text2");
}

}
