/*
 * Stores a tag and its text on the widget itself, then walks a widget tree to collect them, with
 * no separate registry.
 */
#include "DesignKit/ViewPattern/SpecProbe.h"

#include "DesignKit/MainThread.h"

#include <QVariant>
#include <QWidget>

namespace SpecProbe {

void tag(QWidget* view, const QString& tag, const QString& text)
{
    DesignKit::requireMainThread("SpecProbe::tag");
    view->setObjectName(tag);
    view->setProperty(textProperty, text);
}

QList<Fact> facts(const QWidget* root)
{
    DesignKit::requireMainThread("SpecProbe::facts");
    QList<Fact> found;
    if (!root)
        return found;
    QList<const QWidget*> widgets{root};
    for (QWidget* child : root->findChildren<QWidget*>())
        widgets.append(child);
    for (const QWidget* widget : widgets) {
        const QVariant text = widget->property(textProperty);
        // An untagged widget has no such property; an empty text is still valid and is reported.
        if (!text.isValid())
            continue;
        const QRectF frame(widget->mapTo(root, QPoint(0, 0)), QSizeF(widget->size()));
        // The root counts as shown even when hidden, and the others are judged relative to it.
        found.append({widget->objectName(), widget->isVisibleTo(root) || widget == root, text.toString(), frame});
    }
    return found;
}

}
